// What the take-over's tests, benchmark and reliability path share: a database of the
// earlier program version as an SQLite file, holding the tables and columns the
// take-over reads (with the earlier program's keys, and indexes on the columns its joins
// use), and helpers that fill it. Its identifiers differ from the application fixture's
// on purpose; its codes partly match: hospital "100" with wards 1010/1 and 1020/2 and
// doctor "A1" exist in the application fixture, hospital "200" with ward 3000/1 and
// doctor "B9" do not.
//
// Use on one thread.
#pragma once

#include <memory>
#include <string>

#include "platform/ado/connection.h"
#include "platform/automation/c_number.h"
#include "schema/application_database.h"

namespace takeover_test {

// The schema of the earlier database, as one script that the constructor hands to
// schema::CreateOutsideFile. The tables have no foreign keys, so rows can go in in any order and
// may point at ids that do not exist. The unique indexes on CazID make a second sheet with the
// same case identifier fail in either sheet table. Every AUTOINCREMENT key still takes the
// explicit ids that the helpers below give it. Each YESNO column defaults to 0, and the seed
// writes -1 where it sets one.
inline constexpr const char* kEarlierVersionDdl = R"(
CREATE TABLE Lista_Spitale (CodSpital TEXT(10), DenSpital TEXT(255), IdJudet LONG);
CREATE TABLE Lista_Spitale___Filtrat (
    IdSpital INTEGER PRIMARY KEY AUTOINCREMENT, CodSpital TEXT(10), DenSpital TEXT(255),
    IdJudet LONG, NumarPaturi LONG, Implicit YESNO NOT NULL DEFAULT 0);
CREATE TABLE Lista_Sectii___Filtrat (
    IdSectie INTEGER PRIMARY KEY AUTOINCREMENT, IdSpital LONG, CodSectie TEXT(10),
    NumarSectie LONG, IdTipFinantareSectie LONG, Implicit YESNO NOT NULL DEFAULT 0,
    IdTipSectie LONG);
CREATE TABLE Lista_Medici (
    IdMedic INTEGER PRIMARY KEY AUTOINCREMENT, DenMedic TEXT(50), CodParafa TEXT(10),
    IdSpecialitate LONG);
CREATE TABLE Lista_CoduriDRG (
    IdDRG INTEGER PRIMARY KEY, CodDRG TEXT(10), VR CURRENCY, DMS DOUBLE, LI DOUBLE, LS DOUBLE);
CREATE TABLE Pacient_Fisa (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT, CazID TEXT(50), IdSpital LONG, NFO LONG,
    DataInternare DATETIME, IdTipInternare SHORT, IdCriteriuInternare SHORT,
    IdSectieInternare LONG, DataExternare DATETIME, IdTipExternare SHORT,
    IdStareExternare SHORT, IdSectieExternare LONG, CNP TEXT(13), Nume TEXT(50),
    Prenume TEXT(50), IdLocalitate LONG, Strada TEXT(100), NrStrada TEXT(50),
    DataNastere DATETIME, Sex YESNO NOT NULL DEFAULT 0, GreutateInternare SHORT,
    CNPMama TEXT(13), IdNivelInstruire SHORT, IdOcupatie SHORT, IdTipCetatenie LONG,
    IdCetatenie LONG, IdStatutAsigurat LONG, IdTipAsigurareCNAS LONG, IdCAS LONG,
    IdCategorieAsiguratCNAS LONG, IdMedicCurant LONG, IdDI LONG, IdDP1 LONG, IdDP2 LONG,
    IdICP LONG, IdMedicOperator LONG, DataICP DATETIME, IdAccident SHORT,
    IdStareValidare SHORT, IdStareRecord SHORT, IdTipFinantareSectie SHORT,
    SelectieExport YESNO NOT NULL DEFAULT 0, Finalizat YESNO NOT NULL DEFAULT 0, IdDRG LONG,
    CodValiditateDRG SHORT, CodValiditateICP YESNO NOT NULL DEFAULT 0,
    CodValiditateDP1 YESNO NOT NULL DEFAULT 0, CodValiditateDP2 YESNO NOT NULL DEFAULT 0,
    VR CURRENCY, DMS DOUBLE, LI DOUBLE, LS DOUBLE, RegulaIncalcata TEXT(255),
    IdUtilizator LONG, DataOperare DATETIME, SerieBilet TEXT(50), NumarBilet TEXT(50));
CREATE UNIQUE INDEX Pacient_Fisa_CazID ON Pacient_Fisa (CazID);
CREATE TABLE Pacient_Proceduri (
    IdPacientProcedura INTEGER PRIMARY KEY AUTOINCREMENT, IdPacientFisa LONG,
    IdProcedura LONG, Cantitate LONG, Invalid YESNO NOT NULL DEFAULT 0);
CREATE INDEX Pacient_Proceduri_Fisa ON Pacient_Proceduri (IdPacientFisa);
CREATE TABLE Pacient_DiagnosticeSecundare (
    IdPacientDiagnosticSecundar INTEGER PRIMARY KEY AUTOINCREMENT, IdPacientFisa LONG,
    IdDiagnosticSecundar LONG, Invalid YESNO NOT NULL DEFAULT 0);
CREATE INDEX Pacient_DiagnosticeSecundare_Fisa ON Pacient_DiagnosticeSecundare (IdPacientFisa);
CREATE TABLE Pacient_Sectii (
    IdPacientSectie INTEGER PRIMARY KEY AUTOINCREMENT, IdPacientFisa LONG, IdSectie LONG,
    DataInternare DATETIME, DataExternare DATETIME);
CREATE INDEX Pacient_Sectii_Fisa ON Pacient_Sectii (IdPacientFisa);
CREATE TABLE Pacient_Fisa___SZ (
    IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT, CazID TEXT(50), IdSpital LONG,
    IdSectie LONG, NFO LONG, DataDeschidereFisa DATETIME, DataInchidereFisa DATETIME,
    CNP TEXT(13), Nume TEXT(50), Prenume TEXT(50), IdLocalitate LONG, Strada TEXT(100),
    NrStrada TEXT(50), DataNastere DATETIME, Sex SHORT, IdNivelInstruire SHORT,
    IdOcupatie SHORT, IdTipCetatenie LONG, IdCetatenie LONG, IdStatutAsigurat LONG,
    IdTipAsigurareCNAS LONG, IdCAS LONG, IdCategorieAsiguratCNAS LONG, IdMedic LONG,
    IdDP1 LONG, IdDP2 LONG, IdAccident SHORT, IdStareRecord SHORT, IdTipFinantare SHORT,
    SelectieExport YESNO NOT NULL DEFAULT 0, Finalizat YESNO NOT NULL DEFAULT 0,
    IdUtilizator LONG, DataOperare DATETIME);
CREATE UNIQUE INDEX Pacient_Fisa___SZ_CazID ON Pacient_Fisa___SZ (CazID);
CREATE TABLE Pacient_DiagnosticeSecundare___SZ (
    IdPacientDiagnosticSecundar INTEGER PRIMARY KEY AUTOINCREMENT, IdPacientFisa LONG,
    IdDiagnosticSecundar LONG);
CREATE INDEX Pacient_DiagnosticeSecundare___SZ_Fisa
    ON Pacient_DiagnosticeSecundare___SZ (IdPacientFisa);
CREATE TABLE Pacient_Vizite___SZ (
    IdPacientVizita INTEGER PRIMARY KEY AUTOINCREMENT, IdPacientFisa LONG,
    DataVizita DATETIME, Descriere TEXT(255));
CREATE INDEX Pacient_Vizite___SZ_Fisa ON Pacient_Vizite___SZ (IdPacientFisa);
CREATE TABLE Pacient_Proceduri___SZ (
    IdPacientProcedura INTEGER PRIMARY KEY AUTOINCREMENT, IdPacientVizita LONG,
    IdProcedura LONG, Cantitate LONG);
CREATE INDEX Pacient_Proceduri___SZ_Vizita ON Pacient_Proceduri___SZ (IdPacientVizita);
CREATE TABLE Pacient_AnalizeLaborator___SZ (
    IdPacientAnaliza INTEGER PRIMARY KEY AUTOINCREMENT, IdPacientVizita LONG,
    IdAnaliza LONG, Cantitate LONG);
CREATE INDEX Pacient_AnalizeLaborator___SZ_Vizita
    ON Pacient_AnalizeLaborator___SZ (IdPacientVizita);
CREATE TABLE Pacient_TipServicii___SZ (
    IdPacientTipServiciu INTEGER PRIMARY KEY AUTOINCREMENT, IdPacientVizita LONG,
    IdTipServiciu LONG);
CREATE INDEX Pacient_TipServicii___SZ_Vizita ON Pacient_TipServicii___SZ (IdPacientVizita);
)";

// The seeded identifiers of the earlier database.
inline constexpr int kSpital = 7;       // "100", known locally
inline constexpr int kSpitalNou = 8;    // "200", new
inline constexpr int kSectieA = 70;     // 1010/1 of hospital 7
inline constexpr int kSectieB = 71;     // 1020/2 of hospital 7
// AddDayCaseSheet always writes kSpital as the sheet's hospital, so passing this ward there gives
// a sheet of hospital 7 with a ward of hospital 8.
inline constexpr int kSectieNoua = 80;  // 3000/1 of hospital 8
inline constexpr int kMedic = 5;        // "A1"
inline constexpr int kMedicNou = 6;     // "B9"
inline constexpr int kDRG = 5;          // VR 2.5, DMS 6, LI 2, LS 9

// Owns the path and one connection to the earlier-version file. The constructor creates the file
// and opens the connection; Exec and the Add helpers write through that connection until Close.
// The helpers build their SQL as text, so every value reaches the file as a literal.
class EarlierDatabase {
  public:
    // Creates the file (with the nomenclatures above when `seed`).
    explicit EarlierDatabase(std::string path, bool seed = true) : path_(std::move(path)) {
        // The tables are created before the connection opens, so the connection finds the full
        // schema.
        schema::CreateOutsideFile(path_, kEarlierVersionDdl);
        ado::ConnectionOptions options;
        options.dataSource = path_;
        // c_ already holds a fresh connection here, because its member initializer runs before the
        // constructor body.
        c_->Open(options);
        // Without a seed the tables stay empty, and a test fills its own nomenclatures through
        // Exec.
        if (!seed) return;
        // Seeds two hospitals in both hospital lists; only hospital 7 is marked Implicit. It also
        // seeds wards 70 and 71 of hospital 7 (financing 3, type 1) and ward 80 of hospital 8
        // (financing 4, type 2), doctors 5 and 6, and DRG 5. Each statement runs in turn through
        // Exec.
        for (const char* sql : {
                 "INSERT INTO Lista_Spitale VALUES ('100', 'Spital', 12), ('200', 'Spital Nou', "
                 "12)",
                 "INSERT INTO Lista_Spitale___Filtrat VALUES (7, '100', 'Spital', 12, 300, -1), "
                 "(8, '200', 'Spital Nou', 12, 150, 0)",
                 "INSERT INTO Lista_Sectii___Filtrat VALUES (70, 7, '1010', 1, 3, -1, 1), "
                 "(71, 7, '1020', 2, 3, 0, 1), (80, 8, '3000', 1, 4, 0, 2)",
                 "INSERT INTO Lista_Medici VALUES (5, 'Pop Vechi', 'A1', 9), (6, 'Noul', 'B9', "
                 "8)",
                 "INSERT INTO Lista_CoduriDRG VALUES (5, 'D5', 25000, 6, 2, 9)",
             })
            Exec(sql);
    }

    // The file's path, for handing to the code under test.
    const std::string& Path() const { return path_; }
    // Runs SQL text as given, with nothing bound.
    void Exec(const std::string& sql) { c_->ExecuteNative(sql); }
    // After Close, the helpers below have no open connection to write through.
    void Close() { c_->Close(); }

    // An inpatient sheet admitted on `admitted` (an automation date), with one
    // procedure (100, quantity 2), one secondary diagnosis (11) and one stay in its
    // admission ward; a ward of 0 stands for none.
    void AddInpatientSheet(int id, const std::string& cazId, int spital = kSpital,
                           int sectieIn = kSectieA, int sectieOut = kSectieB, int medic = kMedic,
                           int drg = kDRG, double admitted = 40000) {
        // Turns 0 into SQL NULL and any other id into its digits: n(0) gives "NULL", n(70) gives
        // "70". It applies only to the hospital, the wards, the doctor and the DRG; `id` is always
        // written as a number.
        const auto n = [](int v) { return v ? std::to_string(v) : std::string("NULL"); };
        // The sheet's NFO equals its id, and discharge comes five days after admission. For
        // admitted 40000, DataInternare is 40000 and DataExternare is 40005. The doctor fills both
        // the attending and the operating doctor, and diagnosis 10 fills both IdDI and IdDP1.
        // FormatGeneral with 17 digits keeps fractional dates whole. A repeated id or cazId fails
        // here, before any child row is written.
        Exec(
            "INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, DataInternare, "
            "IdTipInternare, IdSectieInternare, DataExternare, IdSectieExternare, CNP, Nume, "
            "Prenume, IdLocalitate, DataNastere, Sex, CNPMama, IdMedicCurant, IdDI, IdDP1, "
            "IdMedicOperator, IdStareRecord, SelectieExport, Finalizat, IdDRG, VR, "
            "IdUtilizator, DataOperare) VALUES (" +
            std::to_string(id) + ", '" + cazId + "', " + n(spital) + ", " + std::to_string(id) +
            ", " + automation::FormatGeneral(admitted, 17) + ", 1, " + n(sectieIn) + ", " +
            automation::FormatGeneral(admitted + 5, 17) + ", " + n(sectieOut) +
            ", '1800101223344', 'Vechi', 'Ion', 54975, 29221, -1, '2800101223344', " + n(medic) +
            ", 10, 10, " + n(medic) + ", 1, -1, -1, " + n(drg) + ", 990000, 42, 39000.5)");
        // The child rows are keyed by the sheet's id, which the insert above set explicitly.
        Exec("INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) VALUES (" +
             std::to_string(id) + ", 100, 2)");
        Exec(
            "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar) "
            "VALUES (" +
            std::to_string(id) + ", 11)");
        // The single stay uses the admission ward and the sheet's two dates. sectieOut appears
        // only on the sheet, and sectieIn 0 gives a stay with a NULL ward.
        Exec(
            "INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, "
            "DataExternare) VALUES (" +
            std::to_string(id) + ", " + n(sectieIn) + ", " +
            automation::FormatGeneral(admitted, 17) + ", " +
            automation::FormatGeneral(admitted + 5, 17) + ")");
    }

    // A day-case sheet closed on `closed` (an automation date; 0 for none) with one visit
    // on the day before, which has a procedure (100), an analysis (200) and a service (3),
    // and a secondary diagnosis (11).
    void AddDayCaseSheet(int id, const std::string& cazId, double closed, int sectie = kSectieA,
                         int medic = kMedic) {
        // A `closed` of 0 writes no closing date at all.
        const std::string closing = closed ? automation::FormatGeneral(closed, 17) : "NULL";
        // The sheet always belongs to kSpital and opens on 39000. Its NFO equals its id. Sex is
        // written as 1 into a SHORT column here, where the inpatient sheet writes -1 into a YESNO
        // one. Prenume is left NULL.
        Exec(
            "INSERT INTO Pacient_Fisa___SZ (IdPacientFisa, CazID, IdSpital, IdSectie, NFO, "
            "DataDeschidereFisa, DataInchidereFisa, CNP, Nume, IdLocalitate, Sex, IdMedic, "
            "IdDP1, IdStareRecord, IdTipFinantare, SelectieExport, Finalizat, IdUtilizator, "
            "DataOperare) VALUES (" +
            std::to_string(id) + ", '" + cazId + "', " + std::to_string(kSpital) + ", " +
            std::to_string(sectie) + ", " + std::to_string(id) + ", 39000, " + closing +
            ", '1800101223344', 'Vechi', 54975, 1, " + std::to_string(medic) +
            ", 10, 1, 2, -1, -1, 42, 39000.5)");
        // The secondary diagnosis hangs on the sheet, not on the visit.
        Exec(
            "INSERT INTO Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, "
            "IdDiagnosticSecundar) VALUES (" +
            std::to_string(id) + ", 11)");
        // The visit's id equals the sheet's id, so each sheet has exactly one visit. The visit is
        // dated the day before closing; for closed 40010 it falls on 40009. With no closing date
        // it falls on the opening day, 39000. The description carries the case identifier.
        Exec(
            "INSERT INTO Pacient_Vizite___SZ (IdPacientVizita, IdPacientFisa, DataVizita, "
            "Descriere) VALUES (" +
            std::to_string(id) + ", " + std::to_string(id) + ", " +
            automation::FormatGeneral(closed ? closed - 1 : 39000, 17) + ", 'vizita " + cazId +
            "')");
        // This row and the two below are keyed by the visit's id. Because that id is the sheet's
        // id, each belongs to this sheet's visit.
        Exec(
            "INSERT INTO Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura, Cantitate) "
            "VALUES (" +
            std::to_string(id) + ", 100, 3)");
        Exec(
            "INSERT INTO Pacient_AnalizeLaborator___SZ (IdPacientVizita, IdAnaliza, "
            "Cantitate) VALUES (" +
            std::to_string(id) + ", 200, 1)");
        // Service 3 has no quantity column.
        Exec("INSERT INTO Pacient_TipServicii___SZ (IdPacientVizita, IdTipServiciu) VALUES (" +
             std::to_string(id) + ", 3)");
    }

  private:
    std::string path_;
    // The connection exists for the object's whole life; the constructor opens it, and Close is
    // the only member that ends it.
    std::shared_ptr<ado::Connection> c_ = std::make_shared<ado::Connection>();
};

}  // namespace takeover_test
