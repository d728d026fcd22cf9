-- The internal day-case exchange file: the day-case sheets of one hospital as stored,
-- with every doctor, the hospital and its wards, for another installation's import. It
-- holds personal codes and names in clear, so it is created readable by its owner only.
-- Columns in the order the export writes them. A sheet's rows name it by CazID and a
-- visit's rows by CazID and DataVizita; each child table numbers its rows as they
-- arrive, and the import reads them in that order.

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

CREATE TABLE Pacient_Fisa___SZ (
    CazID TEXT(50) COLLATE NOCASE,
    CodSpital TEXT(10) COLLATE NOCASE,
    CodSectie TEXT(10) COLLATE NOCASE,
    NrSectie LONG,
    NFO LONG,
    DataDeschidereFisa DATETIME,
    DataInchidereFisa DATETIME,
    CNP TEXT(13) COLLATE NOCASE,
    Nume TEXT(50) COLLATE NOCASE,
    Prenume TEXT(50) COLLATE NOCASE,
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
    CodMedic TEXT(10) COLLATE NOCASE,
    CodDP1 TEXT(10) COLLATE NOCASE,
    CodDP2 TEXT(10) COLLATE NOCASE,
    IdAccident SHORT,
    IdStareRecord SHORT,
    IdTipFinantare SHORT,
    SelectieExport YESNO,
    Finalizat YESNO
);
-- The import matches a sheet by CazID, so a sheet travels once in a file: a second copy
-- is refused ("duplicate values") and the export reports sheets given twice.
CREATE UNIQUE INDEX Pacient_Fisa___SZ_CazID ON Pacient_Fisa___SZ (CazID);

CREATE TABLE Pacient_DiagnosticeSecundare___SZ (
    IdPacientDiagnosticSecundar INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    CodDiagnosticSecundar TEXT(10) COLLATE NOCASE
);

CREATE TABLE Pacient_Vizite___SZ (
    IdPacientVizita INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    DataVizita DATETIME,
    Descriere TEXT(255) COLLATE NOCASE
);

CREATE TABLE Pacient_Proceduri___SZ (
    IdPacientProcedura INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    DataVizita DATETIME,
    CodProcedura TEXT(10) COLLATE NOCASE,
    Cantitate LONG
);

CREATE TABLE Pacient_AnalizeLaborator___SZ (
    IdPacientAnaliza INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    DataVizita DATETIME,
    CodAnaliza TEXT(50) COLLATE NOCASE,
    Cantitate LONG
);

CREATE TABLE Pacient_TipServicii___SZ (
    IdPacientTipServiciu INTEGER PRIMARY KEY AUTOINCREMENT,
    CazID TEXT(50) COLLATE NOCASE,
    DataVizita DATETIME,
    IdTipServiciu LONG
);
