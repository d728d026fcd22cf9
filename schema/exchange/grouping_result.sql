-- The grouping result file: the database in which the outside DRG grouper returns its
-- results for the cases of a grouping file, read back onto the sheets. One row per case in
-- Pacient_Grouper, and the validity of each secondary diagnosis and procedure the grouper
-- judged; every table names its case by Caz_ID and is read whole, in the order of its rows.

CREATE TABLE Pacient_Grouper (
    Caz_ID TEXT(50) COLLATE NOCASE,
    StareValidare SHORT,
    IdDRG LONG,
    CodValiditateDRG SHORT,
    CodValiditateICP SHORT,
    CodValiditateDP1 SHORT,
    CodValiditateDP2 SHORT,
    VR DOUBLE,
    DMS DOUBLE,
    LI DOUBLE,
    LS DOUBLE,
    RegulaIncalcata TEXT(255) COLLATE NOCASE,
    ReinternatTransferat48 SHORT
);

CREATE TABLE Pacient_DiagnosticeSecundare (
    Caz_ID TEXT(50) COLLATE NOCASE,
    CodDiagnosticSecundar TEXT(10) COLLATE NOCASE,
    CodValiditate SHORT
);

CREATE TABLE Pacient_Proceduri (
    Caz_ID TEXT(50) COLLATE NOCASE,
    CodProcedura TEXT(20) COLLATE NOCASE,
    CodValiditate SHORT
);
