-- Connection and shared services: the report definitions, and the columns of the
-- day-case sheets that the deletion checks of doctors and wards read (the day-case
-- subsystem completes that table). The inpatient tables are in 40_inpatient.sql.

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

-- Day-case sheets.
CREATE TABLE Pacient_Fisa___SZ (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
    IdSectie LONG,
    IdMedic LONG
);
