-- The internal inpatient exchange file: the sheets of one hospital in clear, with the
-- doctors, the hospital and its wards, for another installation's import. It holds
-- personal codes and names in clear, so it is created readable by its owner only.
-- Columns in the order the export writes them. A sheet's rows name it by CazID; each
-- table numbers its own rows, and the import reads the rows in that order.

-- The version tag that the import requires; the export rewrites the first row.
CREATE TABLE App (
    App TEXT(50) COLLATE NOCASE
);
INSERT INTO App (App) VALUES ('01222008');

CREATE TABLE Lista_Medici (
    DenMedic TEXT(50) COLLATE NOCASE,
    CodParafa TEXT(10) COLLATE NOCASE,
    IdSpecialitate LONG
);

CREATE TABLE Lista_Spitale___Filtrat (
    CodSpital TEXT(10) COLLATE NOCASE,
    DenSpital TEXT(255) COLLATE NOCASE,
    IdJudet LONG,
    IsPublic YESNO,
    NumarPaturi LONG,
    CUI TEXT(20) COLLATE NOCASE
);

CREATE TABLE Lista_Sectii___Filtrat (
    CodSpital TEXT(10) COLLATE NOCASE,
    CodSectie TEXT(10) COLLATE NOCASE,
    NumarSectie LONG,
    IdTipFinantareSectie LONG,
    DenSectie TEXT(255) COLLATE NOCASE
);

CREATE TABLE Pacient_Fisa (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodSpital TEXT(10) COLLATE NOCASE,
    NFO LONG,
    DataInternare DATETIME,
    IdTipInternare SHORT,
    IdCriteriuInternare SHORT,
    CodSectieInternare TEXT(10) COLLATE NOCASE,
    NrSectieInternare LONG,
    DataExternare DATETIME,
    IdTipExternare SHORT,
    IdStareExternare SHORT,
    CodSectieExternare TEXT(10) COLLATE NOCASE,
    NrSectieExternare LONG,
    CNP TEXT(13) COLLATE NOCASE,
    Nume TEXT(50) COLLATE NOCASE,
    Prenume TEXT(50) COLLATE NOCASE,
    IdLocalitate LONG,
    Strada TEXT(100) COLLATE NOCASE,
    NrStrada TEXT(50) COLLATE NOCASE,
    DataNastere DATETIME,
    Sex YESNO,
    GreutateInternare SHORT,
    IdNivelInstruire SHORT,
    IdOcupatie SHORT,
    IdTipCetatenie LONG,
    IdCetatenie LONG,
    IdStatutAsigurat LONG,
    IdTipAsigurareCNAS LONG,
    IdCAS LONG,
    IdCategorieAsiguratCNAS LONG,
    CodMedicCurant TEXT(10) COLLATE NOCASE,
    CodDI TEXT(10) COLLATE NOCASE,
    CodDP1 TEXT(10) COLLATE NOCASE,
    CodDP2 TEXT(10) COLLATE NOCASE,
    CodICP TEXT(10) COLLATE NOCASE,
    CodMedicOperator TEXT(10) COLLATE NOCASE,
    DataICP DATETIME,
    IdAccident SHORT,
    IdStareValidare SHORT,
    IdStareRecord SHORT,
    IdTipFinantareSectie BYTE,
    SelectieExport YESNO,
    Finalizat YESNO,
    CodDRG TEXT(10) COLLATE NOCASE,
    CodValiditateDRG SHORT,
    CodValiditateICP YESNO,
    CodValiditateDP1 YESNO,
    CodValiditateDP2 YESNO,
    VR CURRENCY,
    DMS DOUBLE,
    LI DOUBLE,
    LS DOUBLE,
    RegulaIncalcata TEXT(255) COLLATE NOCASE,
    SerieBilet TEXT(50) COLLATE NOCASE,
    NumarBilet TEXT(50) COLLATE NOCASE,
    CNPMama TEXT(13) COLLATE NOCASE,
    NFOMama LONG,
    ReinternatTransfer YESNO,
    AvizComisie YESNO,
    Info TEXT(255) COLLATE NOCASE
);
-- The import matches a sheet by CazID, so a sheet travels once in a file: a second copy
-- is refused ("duplicate values") and the export reports sheets given twice.
CREATE UNIQUE INDEX Pacient_Fisa_CazID ON Pacient_Fisa (CazID);

CREATE TABLE Pacient_Proceduri (
    IdPacientProcedura INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodProcedura TEXT(10) COLLATE NOCASE,
    Cantitate LONG,
    Invalid YESNO
);

CREATE TABLE Pacient_DiagnosticeSecundare (
    IdPacientDiagnosticSecundar INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodDiagnosticSecundar TEXT(10) COLLATE NOCASE,
    Invalid YESNO
);

CREATE TABLE Pacient_Sectii (
    IdPacientSectie INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodSpital TEXT(10) COLLATE NOCASE,
    CodSectie TEXT(10) COLLATE NOCASE,
    NumarSectie LONG,
    DataInternare DATETIME,
    DataExternare DATETIME
);
