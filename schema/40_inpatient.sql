-- Inpatient case records: the observation sheets, their secondary diagnoses, procedures
-- and ward stays, and the change history that finalised sheets (of both kinds) write.
--
-- Identifiers of the lists are stored as the sheet holds them, -1 (or 0) for none, so
-- the links to the lists are no foreign keys. Yes/No columns hold -1 or 0 and never Null.
-- Integer columns (SHORT) are 16-bit, Long columns 32-bit.

-- One row per observation sheet. CazID is given at the first save and matches a sheet
-- across files, so it is unique. The schema upgrade adds the index ix_CNP over CNP.
-- VR, DMS, LI and LS are the grouping result's values; DataOperare is the moment the
-- row was added (an automation date, local time).
CREATE TABLE Pacient_Fisa (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    IdSpital LONG,
    NFO LONG,
    DataInternare DATETIME,
    IdTipInternare SHORT,
    IdCriteriuInternare SHORT,
    IdSectieInternare LONG,
    DataExternare DATETIME,
    IdTipExternare SHORT,
    IdStareExternare SHORT,
    IdSectieExternare LONG,
    CNP TEXT(13) COLLATE NOCASE,
    Nume TEXT(50) COLLATE NOCASE,
    Prenume TEXT(50) COLLATE NOCASE,
    IdLocalitate LONG,
    Strada TEXT(100) COLLATE NOCASE,
    NrStrada TEXT(50) COLLATE NOCASE,
    DataNastere DATETIME,
    Sex YESNO NOT NULL DEFAULT 0,
    GreutateInternare SHORT,
    CNPMama TEXT(13) COLLATE NOCASE,
    NFOMama LONG,
    IdNivelInstruire SHORT,
    IdOcupatie SHORT,
    IdTipCetatenie LONG,
    IdCetatenie LONG,
    IdStatutAsigurat LONG,
    IdTipAsigurareCNAS LONG,
    IdCAS LONG,
    IdCategorieAsiguratCNAS LONG,
    IdMedicCurant LONG,
    SerieBilet TEXT(50) COLLATE NOCASE,
    NumarBilet TEXT(50) COLLATE NOCASE,
    IdDI LONG,
    IdDP1 LONG,
    IdDP2 LONG,
    IdICP LONG,
    IdMedicOperator LONG,
    DataICP DATETIME,
    IdAccident SHORT,
    IdStareRecord SHORT,
    IdStareValidare SHORT,
    IdTipFinantareSectie SHORT,
    SelectieExport YESNO NOT NULL DEFAULT 0,
    Finalizat YESNO NOT NULL DEFAULT 0,
    ReinternatTransfer YESNO NOT NULL DEFAULT 0,
    AvizComisie YESNO NOT NULL DEFAULT 0,
    IdDRG LONG,
    CodValiditateDRG SHORT,
    CodValiditateICP YESNO NOT NULL DEFAULT 0,
    CodValiditateDP1 YESNO NOT NULL DEFAULT 0,
    CodValiditateDP2 YESNO NOT NULL DEFAULT 0,
    VR CURRENCY,
    DMS DOUBLE,
    LI DOUBLE,
    LS DOUBLE,
    RegulaIncalcata TEXT(255) COLLATE NOCASE,
    IdUtilizator LONG,
    DataOperare DATETIME DEFAULT (julianday('now', 'localtime') - 2415018.5)
);
CREATE UNIQUE INDEX Pacient_Fisa_CazID ON Pacient_Fisa (CazID);
CREATE INDEX Pacient_Fisa_NFO ON Pacient_Fisa (IdSpital, NFO);
-- The selections by period (lists, searches, exports, summaries) read a hospital's sheets
-- discharged in a period, or every hospital's; a data layer opening a file made before
-- these two existed adds them (ado::AddPeriodIndexes).
CREATE INDEX Pacient_Fisa_SpitalExternare ON Pacient_Fisa (IdSpital, DataExternare);
CREATE INDEX Pacient_Fisa_DataExternare ON Pacient_Fisa (DataExternare);

-- Secondary diagnoses of a sheet; a sheet names a diagnosis once.
CREATE TABLE Pacient_DiagnosticeSecundare (
    IdPacientDiagnosticSecundar INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientFisa LONG,
    IdDiagnosticSecundar LONG,
    Invalid YESNO NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Pacient_DiagnosticeSecundare_Fisa
    ON Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar);

-- Procedures of a sheet, each with its quantity; a sheet names a procedure once.
CREATE TABLE Pacient_Proceduri (
    IdPacientProcedura INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientFisa LONG,
    IdProcedura LONG,
    Cantitate LONG,
    Invalid YESNO NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Pacient_Proceduri_Fisa ON Pacient_Proceduri (IdPacientFisa, IdProcedura);

-- Ward stays of a sheet: the ward and the days the patient entered and left it.
CREATE TABLE Pacient_Sectii (
    IdPacientSectie INTEGER PRIMARY KEY AUTOINCREMENT,
    IdPacientFisa LONG,
    IdSectie LONG,
    DataInternare DATETIME,
    DataExternare DATETIME
);
CREATE INDEX Pacient_Sectii_Fisa ON Pacient_Sectii (IdPacientFisa);

-- A deleted sheet takes its rows with it, also rows its object never loaded (a row
-- stored without a listed code, say).
CREATE TRIGGER Pacient_Fisa_Rows AFTER DELETE ON Pacient_Fisa
BEGIN
    DELETE FROM Pacient_DiagnosticeSecundare WHERE IdPacientFisa = OLD.IdPacientFisa;
    DELETE FROM Pacient_Proceduri WHERE IdPacientFisa = OLD.IdPacientFisa;
    DELETE FROM Pacient_Sectii WHERE IdPacientFisa = OLD.IdPacientFisa;
END;

-- The change history of finalised sheets and their rows. A row of a day-case visit
-- names the visit and leaves IdPacientFisa empty. No link to the sheets: the entry that
-- records a sheet's deletion stays after the sheet is gone.
CREATE TABLE IstoricModificari (
    IdIstoricModificare INTEGER PRIMARY KEY AUTOINCREMENT,
    Tabela TEXT(50) COLLATE NOCASE,
    IdPacientFisa LONG,
    IdPacientVizita LONG,
    CampModificat TEXT(50) COLLATE NOCASE,
    TipModificare SHORT,
    OldValue LONGTEXT COLLATE NOCASE,
    NewValue LONGTEXT COLLATE NOCASE,
    IdUtilizator LONG,
    DataModificare DATETIME DEFAULT (julianday('now', 'localtime') - 2415018.5)
);
CREATE INDEX IstoricModificari_Fisa ON IstoricModificari (IdPacientFisa);
