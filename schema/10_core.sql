-- Connection and shared services: the report definitions. The inpatient tables are in
-- 40_inpatient.sql, the day-case tables in 50_daycase.sql.

-- Report definitions, one row per report name, written only by Connection.RaportInsert
-- and read by the report classes (by IdRaport, in its order).
CREATE TABLE Rapoarte (
    IdRaport INTEGER PRIMARY KEY AUTOINCREMENT,
    DenRaport TEXT(255) COLLATE NOCASE,
    IdParinte LONG,
    TipRaport TEXT(50) COLLATE NOCASE,
    Parametrii LONGTEXT COLLATE NOCASE,
    Locatie TEXT(255) COLLATE NOCASE
);
