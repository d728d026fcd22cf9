-- The national inpatient exchange file: the sheets of one hospital with personal codes and
-- stamp codes in cipher text, for the national body. Columns in the order the export
-- writes them. A sheet's rows name it by CazID; each table numbers its own rows.

CREATE TABLE Pacient_Fisa (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodSpital TEXT(10) COLLATE NOCASE,
    NFO LONG,
    AnInternare LONG,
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
    CNP TEXT(50) COLLATE NOCASE,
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
    CodMedicCurant TEXT(50) COLLATE NOCASE,
    IdSpecialitate LONG,
    CodDI TEXT(10) COLLATE NOCASE,
    CodDP1 TEXT(10) COLLATE NOCASE,
    CodDP2 TEXT(10) COLLATE NOCASE,
    CodICP TEXT(10) COLLATE NOCASE,
    CodMedicOperator TEXT(50) COLLATE NOCASE,
    DataICP DATETIME,
    IdStareRecord SHORT,
    IdAccident SHORT,
    IdTipFinantareSectie BYTE,
    CNPMama TEXT(50) COLLATE NOCASE,
    NFOMama LONG,
    ReinternatTransfer YESNO,
    AvizComisie YESNO
);
-- A hospital numbers its sheets anew each year: a number given twice in one year is
-- refused ("duplicate values"), and the export reports sheets with the same number.
CREATE UNIQUE INDEX Pacient_Fisa_NFO ON Pacient_Fisa (CodSpital, AnInternare, NFO);

CREATE TABLE Pacient_Proceduri (
    IdPacientProcedura INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodProcedura TEXT(10) COLLATE NOCASE,
    Cantitate LONG
);

CREATE TABLE Pacient_DiagnosticeSecundare (
    IdPacientDiagnosticSecundar INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodDiagnosticSecundar TEXT(10) COLLATE NOCASE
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

CREATE TABLE Lista_Spitale___Filtrat (
    CodSpital TEXT(10) COLLATE NOCASE,
    IsPublic YESNO,
    CUI TEXT(20) COLLATE NOCASE
);
