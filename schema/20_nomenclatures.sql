-- Nomenclatures and administration: the national lists (read-only to the application,
-- except the reference-data upgrades), the installation's hospitals and wards, the
-- national hospitals, the doctors, the users and their login log.
--
-- Identifiers of the national lists are given with the data (INTEGER PRIMARY KEY accepts
-- them); the installation's own lists number their rows (AUTOINCREMENT, never reused).
-- Text columns compare without regard to case, as Jet's do, so that unique indexes
-- refuse a code or a name that differs only in case.

-- Users of the application and the log of their logins. Parola holds a salted hash.
CREATE TABLE Lista_Utilizatori (
    IdUtilizator INTEGER PRIMARY KEY AUTOINCREMENT,
    DenUtilizator TEXT(50) COLLATE NOCASE NOT NULL,
    Parola TEXT(255) COLLATE NOCASE
);
CREATE UNIQUE INDEX Lista_Utilizatori_DenUtilizator ON Lista_Utilizatori (DenUtilizator);

CREATE TABLE Lista_Utilizatori___Access (
    IdUtilizatorAccess INTEGER PRIMARY KEY AUTOINCREMENT,
    IdUtilizator LONG NOT NULL,
    -- The moment of the login as an automation date, local time.
    DataLogin DATETIME NOT NULL DEFAULT (julianday('now', 'localtime') - 2415018.5)
);
CREATE INDEX Lista_Utilizatori___Access_IdUtilizator ON Lista_Utilizatori___Access (IdUtilizator);

-- The national hospitals, known by their code (a whole number written in digits).
CREATE TABLE Lista_Spitale (
    CodSpital TEXT(10) COLLATE NOCASE NOT NULL,
    DenSpital TEXT(255) COLLATE NOCASE NOT NULL,
    IdJudet LONG NOT NULL
);
CREATE UNIQUE INDEX Lista_Spitale_CodSpital ON Lista_Spitale (CodSpital);

-- The installation's hospitals and their wards. IdJudet is -1 when no county was chosen;
-- a ward's IdTipSectie is 1 continuous, 2 day, 3 both (-1 or Null: none).
CREATE TABLE Lista_Spitale___Filtrat (
    IdSpital INTEGER PRIMARY KEY AUTOINCREMENT,
    CodSpital TEXT(10) COLLATE NOCASE NOT NULL,
    DenSpital TEXT(255) COLLATE NOCASE NOT NULL,
    CUI TEXT(20) COLLATE NOCASE,
    IdJudet LONG NOT NULL DEFAULT -1,
    NumarPaturi LONG NOT NULL DEFAULT 0,
    IsPublic YESNO NOT NULL DEFAULT 0,
    Implicit YESNO NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Lista_Spitale___Filtrat_CodSpital ON Lista_Spitale___Filtrat (CodSpital);

CREATE TABLE Lista_Sectii___Filtrat (
    IdSectie INTEGER PRIMARY KEY AUTOINCREMENT,
    IdSpital LONG NOT NULL,
    CodSectie TEXT(10) COLLATE NOCASE NOT NULL,
    NumarSectie LONG NOT NULL DEFAULT 0,
    IdTipFinantareSectie LONG,
    Implicit YESNO NOT NULL DEFAULT 0,
    IdTipSectie LONG
);
-- A hospital has one ward of a code and number.
CREATE UNIQUE INDEX Lista_Sectii___Filtrat_CodNumar ON Lista_Sectii___Filtrat (IdSpital, CodSectie, NumarSectie);

-- The installation's doctors; the stamp code is unique.
CREATE TABLE Lista_Medici (
    IdMedic INTEGER PRIMARY KEY AUTOINCREMENT,
    DenMedic TEXT(50) COLLATE NOCASE NOT NULL,
    CodParafa TEXT(10) COLLATE NOCASE NOT NULL,
    IdSpecialitate LONG
);
CREATE UNIQUE INDEX Lista_Medici_CodParafa ON Lista_Medici (CodParafa);

-- A doctor or a ward that a sheet names cannot be deleted. The sheets' columns hold -1 for
-- "none", so the links are kept by triggers rather than foreign keys; the message is the
-- one the database gives for a refused relationship.
CREATE TRIGGER Lista_Medici_Pacient_Fisa BEFORE DELETE ON Lista_Medici
WHEN EXISTS (SELECT 1 FROM Pacient_Fisa p
             WHERE p.IdMedicCurant = OLD.IdMedic OR p.IdMedicOperator = OLD.IdMedic)
BEGIN
    SELECT RAISE(ABORT, 'The record cannot be deleted or changed because table ''Pacient_Fisa'' includes related records.');
END;
CREATE TRIGGER Lista_Medici_Pacient_Fisa___SZ BEFORE DELETE ON Lista_Medici
WHEN EXISTS (SELECT 1 FROM Pacient_Fisa___SZ p WHERE p.IdMedic = OLD.IdMedic)
BEGIN
    SELECT RAISE(ABORT, 'The record cannot be deleted or changed because table ''Pacient_Fisa___SZ'' includes related records.');
END;
CREATE TRIGGER Lista_Sectii___Filtrat_Pacient_Fisa BEFORE DELETE ON Lista_Sectii___Filtrat
WHEN EXISTS (SELECT 1 FROM Pacient_Fisa p
             WHERE p.IdSectieInternare = OLD.IdSectie OR p.IdSectieExternare = OLD.IdSectie)
BEGIN
    SELECT RAISE(ABORT, 'The record cannot be deleted or changed because table ''Pacient_Fisa'' includes related records.');
END;
CREATE TRIGGER Lista_Sectii___Filtrat_Pacient_Sectii BEFORE DELETE ON Lista_Sectii___Filtrat
WHEN EXISTS (SELECT 1 FROM Pacient_Sectii p WHERE p.IdSectie = OLD.IdSectie)
BEGIN
    SELECT RAISE(ABORT, 'The record cannot be deleted or changed because table ''Pacient_Sectii'' includes related records.');
END;
CREATE TRIGGER Lista_Sectii___Filtrat_Pacient_Fisa___SZ BEFORE DELETE ON Lista_Sectii___Filtrat
WHEN EXISTS (SELECT 1 FROM Pacient_Fisa___SZ p WHERE p.IdSectie = OLD.IdSectie)
BEGIN
    SELECT RAISE(ABORT, 'The record cannot be deleted or changed because table ''Pacient_Fisa___SZ'' includes related records.');
END;

-- The national ward list; wards are joined by their code as text.
CREATE TABLE Lista_Sectii (
    CodSectie TEXT(10) COLLATE NOCASE NOT NULL,
    DenSectie TEXT(255) COLLATE NOCASE,
    Acut YESNO NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Lista_Sectii_CodSectie ON Lista_Sectii (CodSectie);

-- Simple lists: an identifier and a name.
CREATE TABLE Lista_Accidente (
    IdAccident INTEGER PRIMARY KEY,
    DenAccident TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_Ocupatii (
    IdOcupatie INTEGER PRIMARY KEY,
    DenOcupatie TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_NivelInstruire (
    IdNivelInstruire INTEGER PRIMARY KEY,
    DenNivelInstruire TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_CAS (
    IdCAS INTEGER PRIMARY KEY,
    DenCAS TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_Cetatenii (
    IdCetatenie INTEGER PRIMARY KEY,
    DenCetatenie TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_TipCetatenie (
    IdTipCetatenie INTEGER PRIMARY KEY,
    DenTipCetatenie TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_CriteriiInternare (
    IdCriteriuInternare INTEGER PRIMARY KEY,
    DenCriteriuInternare TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_TipInternare (
    IdTipInternare INTEGER PRIMARY KEY,
    DenTipInternare TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_TipExternare (
    IdTipExternare INTEGER PRIMARY KEY,
    DenTipExternare TEXT(255) COLLATE NOCASE
);
-- The summaries count a sheet as a death when its discharge state is 5 or 6.
CREATE TABLE Lista_StareExternare (
    IdStareExternare INTEGER PRIMARY KEY,
    DenStareExternare TEXT(255) COLLATE NOCASE
);
-- The summaries leave out sheets whose record state is 2.
CREATE TABLE Lista_StareRecord (
    IdStareRecord INTEGER PRIMARY KEY,
    DenStareRecord TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_StatutAsigurare (
    IdStatutAsigurat INTEGER PRIMARY KEY,
    DenStatutAsigurat TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_TipAsigurareCNAS (
    IdTipAsigurareCNAS INTEGER PRIMARY KEY,
    DenTipAsigurareCNAS TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_TipFinantareSectie (
    IdTipFinantareSectie INTEGER PRIMARY KEY,
    DenTipFinantareSectie TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_TipFinantare (
    IdTipFinantare INTEGER PRIMARY KEY,
    DenTipFinantare TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_Specialitati (
    IdSpecialitate INTEGER PRIMARY KEY,
    DenSpecialitate TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_CoduriMDC (
    IdMDC INTEGER PRIMARY KEY,
    DenMDC TEXT(255) COLLATE NOCASE
);

-- Insured-person categories; the code is Null or empty until the upgrade completes it.
CREATE TABLE Lista_CategorieAsiguratCNAS (
    IdCategorieAsiguratCNAS INTEGER PRIMARY KEY,
    DenCategorieAsiguratCNAS TEXT(255) COLLATE NOCASE,
    CodCategorieAsigurat TEXT(10) COLLATE NOCASE
);

CREATE TABLE Lista_CoduriDRG (
    IdDRG INTEGER PRIMARY KEY,
    CodDRG2011 TEXT(10) COLLATE NOCASE,
    CodDRG TEXT(10) COLLATE NOCASE,
    DenDRG TEXT(255) COLLATE NOCASE,
    IdMDC LONG,
    MC_COD TEXT(10) COLLATE NOCASE,
    VR CURRENCY,
    DMS DOUBLE,
    LI DOUBLE,
    LS DOUBLE
);
CREATE INDEX Lista_CoduriDRG_CodDRG2011 ON Lista_CoduriDRG (CodDRG2011);

-- Counties and their localities (keyed by the SIRUTA code); Mediu is 'Urban' or 'Rural'.
CREATE TABLE Lista_Judete (
    IdJudet INTEGER PRIMARY KEY,
    DenJudet TEXT(50) COLLATE NOCASE
);
CREATE TABLE Lista_Localitati (
    CodLocalitateSIRUTA INTEGER PRIMARY KEY,
    DenLocalitateSIRUTA TEXT(255) COLLATE NOCASE,
    IdJudet LONG,
    Mediu TEXT(10) COLLATE NOCASE
);
CREATE INDEX Lista_Localitati_IdJudet ON Lista_Localitati (IdJudet);

-- Diagnoses: classes, subclasses, codes, and the pairs of a dagger code with its allowed
-- second codes (by code; a pair may be stored twice).
CREATE TABLE Lista_Diagnostice___Clase (
    IdClasaDiagnostic INTEGER PRIMARY KEY,
    DenClasaDiagnostic TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_Diagnostice___SubClase (
    IdSubClasaDiagnostic INTEGER PRIMARY KEY,
    DenSubClasaDiagnostic TEXT(255) COLLATE NOCASE,
    IdClasaDiagnostic LONG
);
CREATE TABLE Lista_Diagnostice (
    IdDiagnostic INTEGER PRIMARY KEY,
    CodDiagnostic TEXT(10) COLLATE NOCASE,
    DenDiagnostic TEXT(255) COLLATE NOCASE,
    IdSubClasaDiagnostic LONG,
    Dagger YESNO NOT NULL DEFAULT 0,
    Traumatism YESNO NOT NULL DEFAULT 0,
    CauzaExterna YESNO NOT NULL DEFAULT 0
);
CREATE INDEX Lista_Diagnostice_CodDiagnostic ON Lista_Diagnostice (CodDiagnostic);
CREATE TABLE Lista_Diagnostice___Cod1Cod2 (
    CodDiagnostic1 TEXT(10) COLLATE NOCASE,
    CodDiagnostic2 TEXT(10) COLLATE NOCASE
);
CREATE INDEX Lista_Diagnostice___Cod1Cod2_CodDiagnostic1 ON Lista_Diagnostice___Cod1Cod2 (CodDiagnostic1);

-- Procedures: chapters, blocks, codes (each with its 2011 code and its code).
CREATE TABLE Lista_Proceduri___Capitole (
    IdCapitol INTEGER PRIMARY KEY,
    DenCapitol TEXT(255) COLLATE NOCASE
);
CREATE TABLE Lista_Proceduri___Blocuri (
    IdBloc INTEGER PRIMARY KEY,
    DenBloc TEXT(255) COLLATE NOCASE,
    IdCapitol LONG
);
CREATE TABLE Lista_Proceduri (
    IdProcedura INTEGER PRIMARY KEY,
    CodProcedura2011 TEXT(10) COLLATE NOCASE,
    CodProcedura TEXT(10) COLLATE NOCASE,
    DenProcedura TEXT(255) COLLATE NOCASE,
    IdBloc LONG
);
CREATE INDEX Lista_Proceduri_CodProcedura2011 ON Lista_Proceduri (CodProcedura2011);
CREATE INDEX Lista_Proceduri_CodProcedura ON Lista_Proceduri (CodProcedura);

-- Day-case service types; names longer than 255 characters.
CREATE TABLE Lista_TipServicii (
    IdTipServiciu INTEGER PRIMARY KEY,
    DenTipServiciu LONGTEXT COLLATE NOCASE
);
