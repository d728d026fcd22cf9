-- Connection and shared services: the report definitions, and the columns of the case
-- tables that the schema upgrade indexes and that the deletion checks of doctors and
-- wards read. The case-record subsystems complete these tables with their other columns.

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

-- Inpatient sheets. Doctors and wards are stored as the sheet holds them, -1 for none.
-- The schema upgrade adds the index ix_CNP over CNP.
CREATE TABLE Pacient_Fisa (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
    IdSectieInternare LONG,
    IdSectieExternare LONG,
    CNP TEXT(13) COLLATE NOCASE,
    IdMedicCurant LONG,
    IdMedicOperator LONG
);

-- Ward stays of the inpatient sheets.
CREATE TABLE Pacient_Sectii (
    IdPacientSectie INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientFisa LONG,
    IdSectie LONG
);

-- Day-case sheets.
CREATE TABLE Pacient_Fisa___SZ (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
    IdSectie LONG,
    IdMedic LONG
);
