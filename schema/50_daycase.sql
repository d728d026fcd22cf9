-- Day-case records: the day-case sheets, their visits with the procedures, laboratory
-- analyses and services of each visit, the sheets' secondary diagnoses, and the list of
-- laboratory analyses. The deletion checks of doctors and wards (20_nomenclatures.sql)
-- read IdMedic and IdSectie of the sheets.
--
-- Identifiers of the lists are stored as the objects hold them, -1 (or 0) for none, so
-- the links to the lists are no foreign keys. Yes/No columns hold -1 or 0 and never Null.
-- Integer columns (SHORT) are 16-bit, Long columns 32-bit.

-- Laboratory analyses a visit can name.
CREATE TABLE Lista_Analize (
    IdAnaliza INTEGER PRIMARY KEY,
    CodAnaliza TEXT(50) COLLATE NOCASE,
    DenAnaliza LONGTEXT COLLATE NOCASE
);
CREATE INDEX Lista_Analize_CodAnaliza ON Lista_Analize (CodAnaliza);

-- One row per day-case sheet. CazID is given at the first save and matches a sheet
-- across files, so it is unique. Sex is True for a man. IdTipFinantare holds the type
-- of service. DataOperare is the moment the row was added (an automation date, local
-- time).
CREATE TABLE Pacient_Fisa___SZ (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    IdSpital LONG,
    IdSectie LONG,
    IdTipFinantare SHORT,
    IdAccident SHORT,
    DataDeschidereFisa DATETIME,
    DataInchidereFisa DATETIME,
    NFO LONG,
    CNP TEXT(13) COLLATE NOCASE,
    Nume TEXT(50) COLLATE NOCASE,
    Prenume TEXT(50) COLLATE NOCASE,
    IdLocalitate LONG,
    Strada TEXT(100) COLLATE NOCASE,
    NrStrada TEXT(50) COLLATE NOCASE,
    DataNastere DATETIME,
    Sex YESNO NOT NULL DEFAULT 0,
    IdNivelInstruire SHORT,
    IdOcupatie SHORT,
    IdTipCetatenie LONG,
    IdCetatenie LONG,
    IdStatutAsigurat LONG,
    IdTipAsigurareCNAS LONG,
    IdCAS LONG,
    IdCategorieAsiguratCNAS LONG,
    IdMedic LONG,
    IdDP1 LONG,
    IdDP2 LONG,
    IdStareRecord SHORT,
    SelectieExport YESNO NOT NULL DEFAULT 0,
    Finalizat YESNO NOT NULL DEFAULT 0,
    IdUtilizator LONG,
    DataOperare DATETIME DEFAULT (julianday('now', 'localtime') - 2415018.5)
);
CREATE UNIQUE INDEX Pacient_Fisa___SZ_CazID ON Pacient_Fisa___SZ (CazID);
CREATE INDEX Pacient_Fisa___SZ_NFO ON Pacient_Fisa___SZ (IdSpital, NFO);
-- The selections by period read the sheets closed in a period (see 40_inpatient.sql).
CREATE INDEX Pacient_Fisa___SZ_SpitalInchidere ON Pacient_Fisa___SZ (IdSpital, DataInchidereFisa);
CREATE INDEX Pacient_Fisa___SZ_DataInchidereFisa ON Pacient_Fisa___SZ (DataInchidereFisa);

-- Visits of a sheet, one per day.
CREATE TABLE Pacient_Vizite___SZ (
    IdPacientVizita INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientFisa LONG,
    DataVizita DATETIME,
    Descriere TEXT(255) COLLATE NOCASE
);
CREATE UNIQUE INDEX Pacient_Vizite___SZ_Fisa ON Pacient_Vizite___SZ (IdPacientFisa, DataVizita);

-- Procedures of a visit, each with its quantity; a visit names a procedure once.
CREATE TABLE Pacient_Proceduri___SZ (
    IdPacientProcedura INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientVizita LONG,
    IdProcedura LONG,
    Cantitate LONG
);
CREATE UNIQUE INDEX Pacient_Proceduri___SZ_Vizita
    ON Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura);

-- Laboratory analyses of a visit, each with its quantity; a visit names an analysis once.
CREATE TABLE Pacient_AnalizeLaborator___SZ (
    IdPacientAnaliza INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientVizita LONG,
    IdAnaliza LONG,
    Cantitate LONG
);
CREATE UNIQUE INDEX Pacient_AnalizeLaborator___SZ_Vizita
    ON Pacient_AnalizeLaborator___SZ (IdPacientVizita, IdAnaliza);

-- Services of a visit; a visit names a service type once.
CREATE TABLE Pacient_TipServicii___SZ (
    IdPacientTipServiciu INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientVizita LONG,
    IdTipServiciu LONG
);
CREATE UNIQUE INDEX Pacient_TipServicii___SZ_Vizita
    ON Pacient_TipServicii___SZ (IdPacientVizita, IdTipServiciu);

-- Secondary diagnoses of a sheet; a sheet names a diagnosis once.
CREATE TABLE Pacient_DiagnosticeSecundare___SZ (
    IdPacientDiagnosticSecundar INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientFisa LONG,
    IdDiagnosticSecundar LONG
);
CREATE UNIQUE INDEX Pacient_DiagnosticeSecundare___SZ_Fisa
    ON Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, IdDiagnosticSecundar);

-- A deleted visit takes its rows with it, and a deleted sheet its visits and diagnoses,
-- also rows its object never loaded (a row stored without a listed code, say). Rows
-- removed this way write no history.
CREATE TRIGGER Pacient_Vizite___SZ_Rows AFTER DELETE ON Pacient_Vizite___SZ
BEGIN
    DELETE FROM Pacient_Proceduri___SZ WHERE IdPacientVizita = OLD.IdPacientVizita;
    DELETE FROM Pacient_AnalizeLaborator___SZ WHERE IdPacientVizita = OLD.IdPacientVizita;
    DELETE FROM Pacient_TipServicii___SZ WHERE IdPacientVizita = OLD.IdPacientVizita;
END;
CREATE TRIGGER Pacient_Fisa___SZ_Rows AFTER DELETE ON Pacient_Fisa___SZ
BEGIN
    DELETE FROM Pacient_Vizite___SZ WHERE IdPacientFisa = OLD.IdPacientFisa;
    DELETE FROM Pacient_DiagnosticeSecundare___SZ WHERE IdPacientFisa = OLD.IdPacientFisa;
END;
