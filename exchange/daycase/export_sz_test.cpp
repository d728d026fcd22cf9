/*
 * Tests ExportSZ end to end against fixture sheets written straight into the day-case tables.
 * Prepare fixes kind, file, workgroup, hospital 1 and the month's period, and collects every
 * progress message. National and Internal create the matching empty file only when it is missing,
 * so repeated calls within a test reuse one file. Tests read the file back through FileRows and
 * FileCells. A second cipher instance computes the expected encrypted codes, and equal outputs
 * show the encryption gives the same text for the same input.
 */
#include "exchange/daycase/export_sz.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cipher/cipher_factory.h"
#include "exchange/daycase/daycase_exchange_test_fixture.h"
#include "testing/column_lists.h"
#include "testing/file_bytes.h"
#include "testing/file_modes.h"
#include "testing/row_copies.h"

namespace tarvelin {
namespace {

using automation::OleDate;
using daycase_exchange_test::Sheet;
using Rows = std::vector<std::string>;
using test_support::RaisedBy;

class ExportSZTest : public daycase_exchange_test::DaycaseExchangeTest {
  protected:
    // March 2024, the whole month.
    void Prepare(ExportSZ& e, int16_t kind, const std::string& file) {
        // Kind is set first because Clear keeps it and every other setting can be redone after a
        // Clear.
        e.TipFisierExport(kind);
        e.Fisier(file);
        e.MyFisierMdwAccess(db->WorkgroupPath());
        e.IdSpital(1);
        // Data1 is the first day of the month and Data2 the last; the export extends Data2 to the
        // end of that day.
        e.Data1(OleDate{45352});
        e.Data2(OleDate{45382});
        // Each message is appended in raise order, so tests compare the whole sequence, not just a
        // count.
        e.MesajExportFOCG.Subscribe([this](const std::string& m) { messages.push_back(m); });
    }
    std::string National() {
        const std::string file = db->Folder().File("national.db");
        // Created only when missing, so a later call in the same test gets the same file with
        // whatever earlier exports left in it.
        if (!std::filesystem::exists(file)) CreateNationalDaycaseFile(file);
        return file;
    }
    std::string Internal() {
        const std::string file = db->Folder().File("internal.db");
        if (!std::filesystem::exists(file)) CreateInternalDaycaseFile(file);
        return file;
    }
    // Each AddSheet visit holds one procedure, one analysis and one service, so those three tables
    // share one count `rows`.
    static Rows Texts(int sheets, int diagnoses, int visits, int rows) {
        const std::string tail = ". (" + std::to_string(sheets) + " documente FSZ)";
        auto text = [&](const char* table, int n) {
            return std::string("Tabela ") + table +
                   " transferata cu succes. Inregistrari transferate " + std::to_string(n) + tail;
        };
        return {
            text("Pacient_Fisa", sheets),           text("Pacient_DiagnosticeSecundare", diagnoses),
            text("Pacient_Vizite", visits),         text("Pacient_Proceduri", rows),
            text("Pacient_AnalizeLaborator", rows), text("Pacient_Servicii", rows)};
    }
    // A cipher of its own computes expected cipher text independently of the export's instance.
    std::shared_ptr<sorvadin::CodeCipher> cipher = sorvadin::CreateCriptareInformatii();
};

TEST_F(ExportSZTest, NationalFileHoldsTheSheetsWithPersonalAndStampCodesEncrypted) {
    // Gives hospital 1 the values whose national hospital row is read back at the end of the test.
    Exec("UPDATE Lista_Spitale___Filtrat SET IsPublic = -1, CUI = '' WHERE IdSpital = 1");
    // Sheet 1 has two visits and the rest one each, so six visits and six rows of each visit
    // child. Each sheet also holds one secondary diagnosis, giving Texts(5, 5, 6, 6).
    AddSheet({.id = 1, .cazId = "{C1}", .nfo = 1, .visits = {45362, 45363}});
    // Sheet 2 carries a second diagnosis, so its CodDP2 is filled, while sheets with Null IdDP2
    // come through the right join with CodDP2 Null.
    AddSheet({.id = 2, .cazId = "{C2}", .nfo = 2, .cnp = "0", .dp2 = "11"});
    AddSheet({.id = 3, .cazId = "{C3}", .nfo = 3, .cnp = ""});
    AddSheet({.id = 4, .cazId = "{C4}", .nfo = 4, .cnp = "180010122334"});
    AddSheet({.id = 5, .cazId = "{C5}", .nfo = 5, .cnp = "<null>"});
    const std::string file = National();
    ExportSZ e;
    Prepare(e, 1, file);
    EXPECT_TRUE(e.ExecutaExport());

    // The encryption message comes after the six table messages, as the national kind raises it
    // last.
    Rows expected = Texts(5, 5, 6, 6);
    expected.push_back("Criptare date confidentiale....");
    EXPECT_EQ(messages, expected);
    const std::string cnp = cipher->CriptareCNP("1800101223344").ToString();
    const std::string medic = cipher->CriptareCodParafa("A1");
    // Guards the checks below: a clear or empty code would make them pass for the wrong reason.
    ASSERT_EQ(cnp.size(), 32u);
    // Every column, in the file's order.
    EXPECT_TRUE(
        test_support::SameColumns(FileCells(file, "SELECT * FROM Pacient_Fisa___SZ WHERE NFO = 1"),
                                  {"IdPacientFisa=1",
                                   "CazID={C1}",
                                   "CodSpital=100",
                                   "CodSectie=1010",
                                   "NrSectie=1",
                                   "NFO=1",
                                   "DataDeschidereFisa=45361",
                                   "AnDeschidereFisa=2024",
                                   "DataInchidereFisa=45366.5",
                                   "CNP=" + cnp,
                                   "IdLocalitate=54975",
                                   "Strada=Lunga",
                                   "NrStrada=",
                                   "DataNastere=29221",
                                   "Sex=-1",
                                   "IdNivelInstruire=4",
                                   "IdOcupatie=5",
                                   "IdTipCetatenie=1",
                                   "IdCetatenie=6",
                                   "IdStatutAsigurat=2",
                                   "IdTipAsigurareCNAS=7",
                                   "IdCAS=8",
                                   "IdCategorieAsiguratCNAS=9",
                                   "CodMedic=" + medic,
                                   "IdSpecialitate=7",
                                   "CodDP1=A00",
                                   "CodDP2=-",
                                   "IdAccident=2",
                                   "IdStareRecord=1",
                                   "IdTipFinantare=3"}));
    // Blank and malformed personal codes are refused by the cipher and travel as Null.
    EXPECT_EQ(FileRows(file, "SELECT CazID, CNP, CodMedic = '" + medic +
                                 "', CodDP2 FROM "
                                 "Pacient_Fisa___SZ WHERE NFO > 1 ORDER BY NFO"),
              (Rows{"{C2}|-|1|A01", "{C3}|-|1|-", "{C4}|-|1|-", "{C5}|-|1|-"}));
    // The hospital-code copy writes one row for hospital 1 into the national file.
    EXPECT_EQ(FileRows(file, "SELECT * FROM Lista_Spitale___Filtrat"), Rows{"100|-1|-"});
    EXPECT_EQ(FileRows(file, "SELECT * FROM Pacient_Vizite___SZ WHERE CazID = '{C1}'"),
              (Rows{"{C1}|45362|v", "{C1}|45363|v"}));
    // Procedure rows of the two-visit sheet follow the visit order, one per visit.
    EXPECT_EQ(FileRows(file, "SELECT * FROM Pacient_Proceduri___SZ WHERE CazID = '{C1}'"),
              (Rows{"{C1}|45362|P2|2", "{C1}|45363|P2|2"}));
    EXPECT_EQ(FileRows(file, "SELECT * FROM Pacient_AnalizeLaborator___SZ WHERE CazID = '{C2}'"),
              Rows{"{C2}|45362|L1|3"});
    EXPECT_EQ(FileRows(file, "SELECT * FROM Pacient_TipServicii___SZ WHERE CazID = '{C2}'"),
              Rows{"{C2}|45362|4"});
    EXPECT_EQ(FileRows(file,
                       "SELECT * FROM Pacient_DiagnosticeSecundare___SZ WHERE CazID = "
                       "'{C2}'"),
              Rows{"{C2}|A01"});
}

// Enough sheets that the engine writes pages to the file before the transfer commits: a
// process killed then leaves in the file's bytes whatever was copied.
TEST_F(ExportSZTest, NoClearPersonalCodeEverReachesTheNationalFilesBytes) {
    // Only the sheet row is copied, and sheet 1 has no visits, so the transfer moves 20000 sheets
    // and one secondary diagnosis row.
    constexpr int kSheets = 20000;
    AddSheet({.id = 1, .cazId = "{C1}", .nfo = 1, .cnp = "2900100000001", .visits = {}});
    test_support::AddCopiesOfFirstRow(
        *SharedConnection(), "Pacient_Fisa___SZ", "IdPacientFisa", kSheets - 1,
        {{"CazID", "'{C' || i || '}'"}, {"NFO", "i"}, {"CNP", "printf('29001%08d', i)"}});
    const std::string file = National();
    // Names and personal codes: the file is its owner's only.
    EXPECT_EQ(test_support::PermissionsOf(file), 0600u);
    ExportSZ e;
    Prepare(e, 1, file);
    size_t atEncryption = 0;
    // Added next to Prepare's subscriber: it fires when the encryption message is raised, which is
    // before the commit, and counts clear codes in the file's bytes at that moment.
    e.MesajExportFOCG.Subscribe([&](const std::string& m) {
        if (m == "Criptare date confidentiale....")
            atEncryption = test_support::CodesOnDisk(file, "29001", 8);
    });
    ASSERT_TRUE(e.ExecutaExport());
    // Zero before the commit shows the codes were encrypted on their way in, not by a pass after
    // the copy.
    EXPECT_EQ(atEncryption, 0u);
    EXPECT_EQ(test_support::CodesOnDisk(file, "29001", 8), 0u);
    EXPECT_EQ(FileRows(file, "SELECT count(*) FROM Pacient_Fisa___SZ"),
              Rows{std::to_string(kSheets)});
    EXPECT_EQ(FileRows(file, "SELECT CNP FROM Pacient_Fisa___SZ WHERE CazID = '{C4321}'"),
              Rows{cipher->CriptareCNP("2900100004321").ToString()});
    // Six table messages plus the encryption message; the second subscriber adds none.
    EXPECT_EQ(messages.size(), 7u);
}

TEST_F(ExportSZTest, InternalFileHoldsTheSheetsInClearWithDoctorsHospitalAndWards) {
    // These hospital values reappear in the internal file's hospital row, which carries columns
    // the national file lacks.
    Exec("UPDATE Lista_Spitale___Filtrat SET CUI = 'RO1', NumarPaturi = 50, IdJudet = 12");
    Exec(
        "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie, "
        "IdTipFinantareSectie) VALUES (3, 1, '9999', 1, 2)");  // not in the national list
    // An open sheet with a malformed personal code still travels to the internal file, with the
    // code in clear.
    AddSheet({.id = 1, .cazId = "{C1}", .nfo = 1, .cnp = "0", .finalizat = 0});
    const std::string file = Internal();
    ExportSZ e;
    Prepare(e, 2, file);
    EXPECT_TRUE(e.ExecutaExport());
    // One sheet with one visit gives one row in every table; no encryption message is raised for
    // the internal kind.
    EXPECT_EQ(messages, Texts(1, 1, 1, 1));
    // Names and personal codes in clear: the file is its owner's only.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(FileRows(file, "SELECT count(*) FROM Pacient_Fisa___SZ"), Rows{"1"});
    EXPECT_TRUE(test_support::SameColumns(FileCells(file, "SELECT * FROM Pacient_Fisa___SZ"),
                                          {"CazID={C1}",
                                           "CodSpital=100",
                                           "CodSectie=1010",
                                           "NrSectie=1",
                                           "NFO=1",
                                           "DataDeschidereFisa=45361",
                                           "DataInchidereFisa=45366.5",
                                           "CNP=0",
                                           "Nume=Pop",
                                           "Prenume=Ana",
                                           "IdLocalitate=54975",
                                           "Strada=Lunga",
                                           "NrStrada=",
                                           "DataNastere=29221",
                                           "Sex=-1",
                                           "IdNivelInstruire=4",
                                           "IdOcupatie=5",
                                           "IdTipCetatenie=1",
                                           "IdCetatenie=6",
                                           "IdStatutAsigurat=2",
                                           "IdTipAsigurareCNAS=7",
                                           "IdCAS=8",
                                           "IdCategorieAsiguratCNAS=9",
                                           "CodMedic=A1",
                                           "CodDP1=A00",
                                           "CodDP2=-",
                                           "IdAccident=2",
                                           "IdStareRecord=1",
                                           "IdTipFinantare=3",
                                           "SelectieExport=0",
                                           "Finalizat=0"}));
    // Both doctors travel, including one with no sheet, since the internal nomenclature copy is
    // not limited to doctors on exported sheets.
    EXPECT_EQ(FileRows(file, "SELECT * FROM Lista_Medici"), (Rows{"Pop|A1|7", "Ion|A2|-"}));
    EXPECT_EQ(FileRows(file, "SELECT * FROM Lista_Spitale___Filtrat"),
              Rows{"100|Spital|12|0|50|RO1"});
    EXPECT_EQ(FileRows(file, "SELECT * FROM Lista_Sectii___Filtrat"),
              (Rows{"100|1010|1|3|Interne", "100|1020|2|3|Chirurgie"}));
    // Internal child rows carry a leading identifier column ahead of CazID, unlike the national
    // rows checked earlier.
    EXPECT_EQ(FileRows(file, "SELECT * FROM Pacient_Proceduri___SZ"), Rows{"1|{C1}|45362|P2|2"});
    EXPECT_EQ(FileRows(file, "SELECT * FROM Pacient_Vizite___SZ"), Rows{"1|{C1}|45362|v"});
}

// Which sheets each kind of file and selection takes. Sheets: {F} finalised, closed in
// March; {L} finalised, closed at 23:30 on the last day; {O} open, closed in March; {A}
// finalised, closed in April; {S} open, marked for export, closed in April.
TEST_F(ExportSZTest, SelectionByKindMarkAndPeriod) {
    // Each case runs on a file of its own, so one case's rows never show up in another's.
    struct Case {
        int16_t kind;
        bool selectie;
        Rows sheets;
    } cases[] = {
        {1, false, {"{F}", "{L}"}},
        {1, true, {"{F}"}},
        {2, false, {"{F}", "{L}", "{O}"}},
        {2, true, {"{F}", "{S}"}},
    };
    AddSheet({.id = 1, .cazId = "{F}", .nfo = 1, .selectie = -1});
    // The close time is fractional, at 23:30 on the period's last day, and is still inside the
    // period because the whole of Data2's day counts.
    AddSheet({.id = 2, .cazId = "{L}", .nfo = 2, .closed = 45382 + 23.5 / 24});
    AddSheet({.id = 3, .cazId = "{O}", .nfo = 3, .finalizat = 0});
    // Just past the end of the period, so it is out in every unmarked case.
    AddSheet({.id = 4, .cazId = "{A}", .nfo = 4, .closed = 45383.1});
    // Open and closed in April but marked: only the internal marked export takes it, because the
    // national one needs Finalizat=-1.
    AddSheet({.id = 5, .cazId = "{S}", .nfo = 5, .finalizat = 0, .selectie = -1, .closed = 45390});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.selectie ? " marked" : " period"));
        const std::string file = db->Folder().File("f" + std::to_string(++n) + ".db");
        c.kind == 1 ? CreateNationalDaycaseFile(file) : CreateInternalDaycaseFile(file);
        ExportSZ e;
        Prepare(e, c.kind, file);
        e.IsSelectieExport(c.selectie);
        // The result is not checked here; the rows read back carry the assertions.
        e.ExecutaExport();
        // The DISTINCT visit CazIDs must equal the sheets, which shows the child statements apply
        // the same selection.
        EXPECT_EQ(FileRows(file, "SELECT CazID FROM Pacient_Fisa___SZ ORDER BY CazID"), c.sheets);
        EXPECT_EQ(FileRows(file, "SELECT DISTINCT CazID FROM Pacient_Vizite___SZ ORDER BY CazID"),
                  c.sheets);
    }
}

TEST_F(ExportSZTest, SheetsWithoutWardDoctorOrDiagnosisStayOutWhileTheirRowsTravel) {
    // Sheets 1 to 3 point at an unknown ward, doctor and first diagnosis, so the inner joins of
    // the sheet statement drop them.
    AddSheet({.id = 1, .cazId = "{W}", .nfo = 1, .sectie = 99});
    AddSheet({.id = 2, .cazId = "{M}", .nfo = 2, .medic = 99});
    AddSheet({.id = 3, .cazId = "{D}", .nfo = 3, .dp1 = 99});
    AddSheet({.id = 4, .cazId = "{K}", .nfo = 4});
    // Unknown list entries: the procedure and analysis stay out, the service travels.
    Exec("UPDATE Pacient_Proceduri___SZ SET IdProcedura = 999 WHERE IdPacientVizita = 4");
    Exec("UPDATE Pacient_AnalizeLaborator___SZ SET IdAnaliza = 999 WHERE IdPacientVizita = 4");
    // Services join no list, so an unknown service type still travels, as the check for {K}999
    // shows.
    Exec("UPDATE Pacient_TipServicii___SZ SET IdTipServiciu = 999 WHERE IdPacientVizita = 4");
    const std::string file = Internal();
    ExportSZ e;
    Prepare(e, 2, file);
    e.ExecutaExport();
    EXPECT_EQ(FileRows(file, "SELECT CazID FROM Pacient_Fisa___SZ"), Rows{"{K}"});
    // Visits of all four sheets travel because child statements do not join wards, doctors or
    // diagnoses.
    EXPECT_EQ(FileRows(file, "SELECT CazID FROM Pacient_Vizite___SZ"),
              (Rows{"{W}", "{M}", "{D}", "{K}"}));
    // {K}'s procedure is gone because procedure 999 is not in the procedure list.
    EXPECT_EQ(FileRows(file, "SELECT CazID FROM Pacient_Proceduri___SZ"),
              (Rows{"{W}", "{M}", "{D}"}));
    EXPECT_EQ(FileRows(file,
                       "SELECT CazID || IdTipServiciu FROM Pacient_TipServicii___SZ "
                       "WHERE CazID = '{K}'"),
              Rows{"{K}999"});
    EXPECT_EQ(messages[0],
              "Tabela Pacient_Fisa transferata cu succes. Inregistrari transferate 1. (1 "
              "documente FSZ)");
}

TEST_F(ExportSZTest, AnEmptySelectionWritesNoSheetAndStillReportsEveryStep) {
    // The sheet closes after the period, so every statement copies zero rows.
    AddSheet({.id = 1, .cazId = "{C1}", .nfo = 1, .closed = 45400});  // after the period
    const std::string file = National();
    ExportSZ e;
    Prepare(e, 1, file);
    EXPECT_TRUE(e.ExecutaExport());
    // Every table message is still raised with a zero count, followed by the encryption message.
    Rows expected = Texts(0, 0, 0, 0);
    expected.push_back("Criptare date confidentiale....");
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(FileRows(file, "SELECT count(*) FROM Pacient_Fisa___SZ"), Rows{"0"});
}

TEST_F(ExportSZTest, ASecondNationalExportLeavesTheEarlierRowsAsTheyWere) {
    AddSheet({.id = 1, .cazId = "{C1}", .nfo = 1, .selectie = -1});
    const std::string file = National();
    {
        ExportSZ e;
        Prepare(e, 1, file);
        e.IsSelectieExport(true);
        e.ExecutaExport();
    }
    const Rows first = FileRows(file, "SELECT CazID, CNP, CodMedic FROM Pacient_Fisa___SZ");
    // Unmarks the first sheet, so the second marked export selects only {C2}.
    Exec("UPDATE Pacient_Fisa___SZ SET SelectieExport = 0");
    AddSheet({.id = 2, .cazId = "{C2}", .nfo = 2, .selectie = -1});
    ExportSZ e;
    Prepare(e, 1, file);
    e.IsSelectieExport(true);
    e.ExecutaExport();
    // The earlier row must come back unchanged, cipher text included, with the new sheet appended
    // after it.
    Rows both = first;
    both.push_back("{C2}|" + cipher->CriptareCNP("1800101223344").ToString() + "|" +
                   cipher->CriptareCodParafa("A1"));
    EXPECT_EQ(FileRows(file, "SELECT CazID, CNP, CodMedic FROM Pacient_Fisa___SZ"), both);
}

TEST_F(ExportSZTest, FailuresNameTheirStageAndLeaveNoSheetRow) {
    const std::string tail = "\r\nNu se va exporta nimic.";
    {  // A missing file is never created.
        ExportSZ e;
        // The file is never created here, so opening fails before any nomenclature step.
        Prepare(e, 1, db->Folder().File("missing.db"));
        const auto error = RaisedBy([&] { e.ExecutaExport(); });
        EXPECT_EQ(
            error.description.rfind("Eroare la deschiderea conexiunii pe fisierul destinatie.", 0),
            0u);
        EXPECT_FALSE(std::filesystem::exists(db->Folder().File("missing.db")));
    }
    AddSheet({.id = 1, .cazId = "{C1}", .nfo = 1});
    {  // A second run needs a Clear first.
        ExportSZ e;
        Prepare(e, 2, Internal());
        e.ExecutaExport();
        // Reusing the object without a Clear fails at the Opening stage, because the connection is
        // still open.
        const auto error = RaisedBy([&] { e.ExecutaExport(); });
        EXPECT_EQ(
            error.description.rfind("Eroare la deschiderea conexiunii pe fisierul destinatie.", 0),
            0u);
    }
    {  // A kind the export does not know writes nothing.
        ExportSZ e;
        // An unknown kind runs no nomenclature copy and gets no statements. It fails in the Data
        // stage and writes nothing into the national file reused below.
        Prepare(e, 3, National());
        const auto error = RaisedBy([&] { e.ExecutaExport(); });
        EXPECT_EQ(
            error.description.rfind("Eroare la exportul datelor specifice documentelor FSZ.", 0),
            0u);
        EXPECT_EQ(error.description.substr(error.description.size() - tail.size()), tail);
    }
    {  // Two sheets numbered alike in one year: the hospital row stays, no sheet does.
        // A second sheet numbered 1 in the same year makes the transfer fail.
        AddSheet({.id = 2, .cazId = "{C2}", .nfo = 1});
        const std::string file = National();
        ExportSZ e;
        Prepare(e, 1, file);
        const auto error = RaisedBy([&] { e.ExecutaExport(); });
        // The error number is checked as well as the text.
        EXPECT_EQ(error.number, static_cast<int32_t>(0x80004005u));
        EXPECT_EQ(error.description,
                  "Eroare la exportul datelor specifice documentelor FSZ.Nu se poate genera "
                  "fisierul de export cu criptare catre Orvenel datorita prezentei unor foi cu "
                  "acelasi numar.\r\nIdentificati aceste foi in macheta Vizualizare FSZ, "
                  "eliminati cazurile duplicate si reveniti asupra operatiei!" +
                      tail);
        // The last error recorded in the thread is the same description without the final tail.
        EXPECT_EQ(LastErrorDescription() + tail, error.description);
        EXPECT_EQ(FileRows(file, "SELECT count(*) FROM Pacient_Fisa___SZ"), Rows{"0"});
        EXPECT_EQ(FileRows(file, "SELECT count(*) FROM Pacient_Vizite___SZ"), Rows{"0"});
        // The hospital row was committed in the nomenclature transaction before the transfer
        // began, so it survives the failed transfer.
        EXPECT_EQ(FileRows(file, "SELECT CodSpital FROM Lista_Spitale___Filtrat"), Rows{"100"});
    }
    {  // The application database closed: the nomenclature stage fails.
        // An unopened connection in the thread's state makes the internal nomenclature copy the
        // first step to fail.
        com::CurrentThreadState().SharedConnection = std::make_shared<ado::Connection>();
        ExportSZ e;
        Prepare(e, 2, db->Folder().File("internal2.db"));
        CreateInternalDaycaseFile(e.Fisier());
        const auto error = RaisedBy([&] { e.ExecutaExport(); });
        EXPECT_EQ(error.description.rfind("Eroare la exportul nomenclatoarelor.", 0), 0u);
        EXPECT_NE(error.description.find("Eroare la preluare nomenclatoare!" + tail),
                  std::string::npos);
    }
}

TEST_F(ExportSZTest, AnApplicationDatabaseWhosePathHoldsAQuoteIsRead) {
    AddSheet({.id = 1, .cazId = "{C1}", .nfo = 1});
    // Moves the WAL's pages into the database file, so the copied file holds the sheet just added.
    Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // A folder name with an apostrophe puts a quote in the path that the IN clause must carry.
    const std::filesystem::path folder = db->Folder().Path() / "O'Brien";
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(db->DatabasePath(), folder / "app.db");
    auto c = std::make_shared<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = (folder / "app.db").string();
    options.applicationDatabase = true;
    c->Open(options);
    // The export takes the application database's path from this connection, so it now reads the
    // copy.
    com::CurrentThreadState().SharedConnection = c;
    const std::string file = National();
    ExportSZ e;
    Prepare(e, 1, file);
    EXPECT_TRUE(e.ExecutaExport());
    EXPECT_EQ(FileRows(file, "SELECT CazID FROM Pacient_Fisa___SZ"), Rows{"{C1}"});
}

TEST_F(ExportSZTest, ClearWipesTheSettingsAndKeepsTheKind) {
    ExportSZ e;
    // The file is never touched because Clear runs before any export.
    Prepare(e, 2, "x.db");
    e.Parola("secret");
    e.User("u");
    e.IsSelectieExport(true);
    e.Clear();
    EXPECT_EQ(e.Parola(), "");
    EXPECT_EQ(e.User(), "");
    EXPECT_EQ(e.Fisier(), "");
    EXPECT_EQ(e.IdSpital(), 0);
    EXPECT_FALSE(e.IsSelectieExport());
    e.Fisier(Internal());
    e.MyFisierMdwAccess(db->WorkgroupPath());
    // The kind survived Clear, so this is still an internal export and the doctor list is copied.
    EXPECT_TRUE(e.ExecutaExport());  // still an internal export: the doctors travel
    EXPECT_EQ(FileRows(e.Fisier(), "SELECT count(*) FROM Lista_Medici"), Rows{"2"});
}

}  // namespace
}  // namespace tarvelin
