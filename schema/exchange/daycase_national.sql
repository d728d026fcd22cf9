-- The national day-case exchange file: the finalised day-case sheets of one hospital,
-- without names, with personal codes and stamp codes in cipher text, for the national
-- body. Columns in the order the export writes them. A sheet's rows name it by CazID and
-- a visit's rows by CazID and DataVizita.

CREATE TABLE Lista_Spitale___Filtrat (
    CodSpital TEXT(10) COLLATE NOCASE,
    IsPublic YESNO,
    CUI TEXT(20) COLLATE NOCASE
);

-- IdPacientFisa numbers the rows as they arrive, so that the encryption of an export
-- treats only the rows that export wrote.
CREATE TABLE Pacient_Fisa___SZ (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodSpital TEXT(10) COLLATE NOCASE,
    CodSectie TEXT(10) COLLATE NOCASE,
    NrSectie LONG,
    NFO LONG,
    DataDeschidereFisa DATETIME,
    AnDeschidereFisa LONG,
    DataInchidereFisa DATETIME,
    CNP TEXT(50) COLLATE NOCASE,
    IdLocalitate LONG,
    Strada TEXT(100) COLLATE NOCASE,
    NrStrada TEXT(50) COLLATE NOCASE,
    DataNastere DATETIME,
    Sex YESNO,
    IdNivelInstruire SHORT,
    IdOcupatie SHORT,
    IdTipCetatenie LONG,
    IdCetatenie LONG,
    IdStatutAsigurat LONG,
    IdTipAsigurareCNAS LONG,
    IdCAS LONG,
    IdCategorieAsiguratCNAS LONG,
    CodMedic TEXT(50) COLLATE NOCASE,
    IdSpecialitate LONG,
    CodDP1 TEXT(10) COLLATE NOCASE,
    CodDP2 TEXT(10) COLLATE NOCASE,
    IdAccident SHORT,
    IdStareRecord SHORT,
    IdTipFinantare SHORT
);
-- A hospital numbers its sheets anew each year: a number given twice in one year is
-- refused ("duplicate values"), and the export reports sheets with the same number.
CREATE UNIQUE INDEX Pacient_Fisa___SZ_NFO
    ON Pacient_Fisa___SZ (CodSpital, AnDeschidereFisa, NFO);

CREATE TABLE Pacient_DiagnosticeSecundare___SZ (
    CazID TEXT(50) COLLATE NOCASE,
    CodDiagnosticSecundar TEXT(10) COLLATE NOCASE
);

CREATE TABLE Pacient_Vizite___SZ (
    CazID TEXT(50) COLLATE NOCASE,
    DataVizita DATETIME,
    Descriere TEXT(255) COLLATE NOCASE
);

CREATE TABLE Pacient_Proceduri___SZ (
    CazID TEXT(50) COLLATE NOCASE,
    DataVizita DATETIME,
    CodProcedura TEXT(10) COLLATE NOCASE,
    Cantitate LONG
);

CREATE TABLE Pacient_AnalizeLaborator___SZ (
    CazID TEXT(50) COLLATE NOCASE,
    DataVizita DATETIME,
    CodAnaliza TEXT(50) COLLATE NOCASE,
    Cantitate LONG
);

CREATE TABLE Pacient_TipServicii___SZ (
    CazID TEXT(50) COLLATE NOCASE,
    DataVizita DATETIME,
    IdTipServiciu LONG
);
