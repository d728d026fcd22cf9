// The search list read from an inpatient exchange file: read-only, keyed by the file's own
// identifiers, wards described from the local list with the file's codes bound.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/global_bl.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/inpatient_test_fixture.h"
#include "platform/ado/provider_error.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCGSearch;
using tarvelin::FOCGSearchS;

// Fixture with a fresh exchange file next to the application database; tests fill the file through
// separate connections and then load the list from it.
class FOCGSearchFileTest : public InpatientTest {
  protected:
    void SetUp() override {
        InpatientTest::SetUp();
        // The path is kept so that FileExec, Load and Bytes all work on the same file.
        file = db->Folder().File("intern.db");
        tarvelin::CreateInternalExchangeFile(file);
    }
    void FileExec(const std::string& sql) {
        ado::Connection c;
        // Each call opens its own connection with the fixture's workgroup.
        c.Open(tarvelin::InpatientExchangeConnectionString(file, db->WorkgroupPath()));
        c.ExecuteNative(sql);
    }
    // A sheet of the file: admitted 01/03/2011 12:00, discharged 05/03/2011 09:15.
    void FileSheet(int32_t id, int32_t nfo, const std::string& codIn, const std::string& codOut) {
        // The discharge time is added as a fraction of a day, 9 * 60 + 15 = 555 minutes over 1440.
        // The mark is written as -1, yet the list must still show False.
        FileExec(
            "INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, NFO, DataInternare, "
            "CodSectieInternare, NrSectieInternare, DataExternare, CodSectieExternare, "
            "NrSectieExternare, SelectieExport) VALUES (" +
            std::to_string(id) + ", '{F" + std::to_string(id) + "}', " + std::to_string(nfo) +
            ", 40603.5, '" + codIn + "', 1, 40607 + (9 * 60 + 15) / 1440.0, '" + codOut +
            "', 2, -1)");
    }
    std::shared_ptr<FOCGSearchS> Load(const std::string& clause = "") {
        // Always passes the file and the fixture's workgroup, so every call takes the file path of
        // LoadList.
        return FOCGSearch().LoadList(clause, file, db->WorkgroupPath());
    }
    std::string Bytes() {
        // Reads the whole file as raw bytes, so a later comparison can show that loading, editing
        // and saving wrote nothing into it.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Mark(int32_t id) {
        // Reads the mark of the sheet with that identifier; the test uses it to check the
        // application's own sheet after Save.
        return automation::CBool(Scalar(
            "SELECT SelectieExport FROM Pacient_Fisa WHERE IdPacientFisa = " + std::to_string(id)));
    }

    std::string file;
};

TEST_F(FOCGSearchFileTest, LinesComeFromTheFileAndTouchNothing) {
    auto local = CompleteSheet(15);
    ASSERT_TRUE(local->Save());
    const int32_t shared = local->IdPacientFisa();  // the file uses the same identifier
    FileSheet(shared, 30, "1010", "1020");
    // Sheet 40 carries codes the local list lacks, one of them holding quotes, to show that codes
    // are bound as values and only describe as empty.
    FileSheet(40, 10, "9999", "x' OR '1'='1");
    FileSheet(41, 20, "1020", "1010");
    const std::string before = Bytes();

    auto list = Load();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_TRUE(list->ReadOnly());
    // A numeric Item counts positions from one in NFO order; sheet 40 has the lowest NFO, 10, so
    // it comes first.
    EXPECT_EQ(list->Item(Variant(1))->NFO(), 10);  // ordered by NFO, keyed by identifier
    EXPECT_EQ(list->Item(Variant(":40")), list->Item(Variant(1)));
    EXPECT_EQ(list->Item(Variant(":41")), list->Item(Variant(2)));
    auto line = list->Item(Variant(":" + std::to_string(shared)));
    ASSERT_TRUE(line);
    // Expected texts for fields 1 to 7 in grid order: the mark, CazID, NFO, both dates, and both
    // wards as name, file number and code.
    const std::vector<std::string> expected = {"False",
                                               "{F" + std::to_string(shared) + "}",
                                               "30",
                                               "01/03/2011 12:00",
                                               "Interne -- 1 -- 1010",
                                               "05/03/2011 09:15",
                                               "Chirurgie -- 2 -- 1020"};
    for (int32_t f = 1; f <= 7; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(line->GetData(f).ToString(), expected[static_cast<size_t>(f - 1)]);
    }
    // Codes the local list lacks (a hostile one included, bound) describe as "".
    EXPECT_EQ(list->Item(Variant(":40"))->SectieInternare(), "");
    EXPECT_EQ(list->Item(Variant(":40"))->SectieExternare(), "");
    // The clause applies to the file's table as a; of NFO 10, 20 and 30, only two exceed 15.
    EXPECT_EQ(Load(" WHERE a.NFO > 15")->Count(), 2);

    // Read-only: the grid changes nothing, appends nothing; Save writes nowhere, not even
    // onto the application's sheet that shares the identifier.
    list->SetData(1, 3, Variant(true), false);
    list->SetData(1, 4, Variant(true), false);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_FALSE(line->SelectieExport());
    // Changing the mark makes the line dirty, and Save reports success and clears the flag, yet
    // neither the application's sheet nor the file's bytes change.
    line->SelectieExport(true);
    EXPECT_TRUE(line->IsDirty());
    EXPECT_TRUE(line->Save());
    EXPECT_FALSE(line->IsDirty());
    EXPECT_FALSE(Mark(shared));
    EXPECT_EQ(Bytes(), before);
}

// A file's sheet with a Null CazID (the file's layout allows it) lists as "".
TEST_F(FOCGSearchFileTest, ANullCaseIdListsAsEmpty) {
    FileSheet(40, 10, "1010", "1020");
    FileSheet(41, 20, "1010", "1020");
    // Only sheet 40, the one with NFO 10, loses its CazID.
    FileExec("UPDATE Pacient_Fisa SET CazID = NULL WHERE NFO = 10");
    auto list = Load();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(Variant(":40"))->CazID(), "");
    EXPECT_EQ(list->Item(Variant(":41"))->CazID(), "{F41}");
}

TEST_F(FOCGSearchFileTest, RefusalsAreClearAndKept) {
    FileSheet(1, 1, "1010", "1020");
    const std::string workgroup = db->WorkgroupPath();
    const std::string missing = db->Folder().File("missing.db");
    struct Case {
        const char* label;
        std::function<void()> load;
        std::string description;  // "" = any
    };
    // The cases are an empty workgroup, a missing file, a workgroup file given in place of an
    // exchange file, and a clause naming an unknown column; only the first two have a fixed text.
    const std::vector<Case> cases = {
        {"no workgroup file", [&] { FOCGSearch().LoadList("", file, ""); },
         std::string(ado::texts::kWorkgroupMissing)},
        {"missing file", [&] { FOCGSearch().LoadList("", missing, workgroup); },
         ado::FileNotFoundText(missing)},
        {"not an exchange file", [&] { FOCGSearch().LoadList("", workgroup, workgroup); }, ""},
        {"bad clause", [&] { FOCGSearch().LoadList(" WHERE a.NoSuchColumn = 1", file, workgroup); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Raised e = RaisedBy(c.load);
        EXPECT_NE(e.number, 0);
        if (!c.description.empty()) {
            EXPECT_EQ(e.description, c.description);
        }
        // Whatever the refusal, the number and text the caller caught must also stay in
        // LastErrorNumber and LastErrorDescription.
        EXPECT_EQ(tarvelin::LastErrorNumber(), e.number);
        EXPECT_EQ(tarvelin::LastErrorDescription(), e.description);
    }
    // The failed attempt on the missing path must not have created a file there.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// The marks chosen in the application's list select what the export writes; the file's
// list then shows those sheets.
TEST_F(FOCGSearchFileTest, MarkedSheetsExportedAreListedFromTheFile) {
    for (int32_t nfo : {15, 16, 17}) ASSERT_TRUE(CompleteSheet(nfo)->Save());
    Exec("UPDATE Pacient_Fisa SET Finalizat = -1");
    auto marks = FOCGSearch().LoadList("");
    ASSERT_EQ(marks->Count(), 3);
    // The first argument is the field, and field 1 is chkSelectieExport: marking rows 1 and 3
    // picks NFO 15 and 17, and each Save below stores the marks.
    marks->SetData(1, 1, Variant(true), false);
    marks->SetData(1, 3, Variant(true), false);
    for (const auto& line : *marks) EXPECT_TRUE(line->Save());

    tarvelin::Export e;
    e.TipFisierExport(2);
    e.Fisier(file);
    e.MyFisierMdwAccess(db->WorkgroupPath());
    e.IdSpital(kSpital);
    e.IdStareValidare(-3);
    e.IsSelectieExport(true);
    ASSERT_TRUE(e.ExecutaExport());

    auto list = Load();
    // Only the two marked sheets reach the file, so the second line is NFO 17 and the first
    // carries the CazID of the application's first line.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(Variant(1))->CazID(), marks->Item(Variant(":1"))->CazID());
    EXPECT_EQ(list->Item(Variant(2))->NFO(), 17);
    EXPECT_EQ(list->Item(Variant(1))->SectieInternare(), "Interne -- 1 -- 1010");
    EXPECT_EQ(list->Item(Variant(1))->DataInternare(), "01/03/2011 08:00");
    // The file's line shows False even though a marked sheet was exported, because the file loader
    // never reads the mark.
    EXPECT_FALSE(list->Item(Variant(1))->SelectieExport());
}

}  // namespace
}  // namespace inpatient_test
