#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/global_bl.h"
#include "exchange/inpatient/export.h"
#include "inpatient/inpatient_test_fixture.h"
#include "platform/ado/new_database_file.h"
#include "platform/automation/c_number.h"
#include "testing/file_modes.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;
using automation::DateSerial;
using automation::OleDate;

class ExportGrupareTest : public inpatient_test::InpatientTest {
  protected:
    struct Sheet {
        int id;
        std::string cazId{};  // SQL literal; "'{C<id>}'" when empty
        std::string nfo = "7";
        std::string dp1 = "10";
        std::string icp = "NULL";
        std::string born = "18329";          // 7 March 1950
        double admitted = 39452 + 8.0 / 24;  // 5 January 2008 08:00
        double discharged = 39459;           // 12 January 2008
        std::string weight = "NULL";
        std::string tipExternare = "1";
        std::string sex = "-1";
    };
    void Add(const Sheet& s) {
        Exec(
            "INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, DataNastere, "
            "DataInternare, DataExternare, IdDP1, IdICP, GreutateInternare, IdTipExternare, Sex) "
            "VALUES (" +
            std::to_string(s.id) + ", " +
            (s.cazId.empty() ? "'{C" + std::to_string(s.id) + "}'" : s.cazId) + ", 1, " + s.nfo +
            ", " + s.born + ", " + Exact(s.admitted) + ", " + Exact(s.discharged) + ", " + s.dp1 +
            ", " + s.icp + ", " + s.weight + ", " + s.tipExternare + ", " + s.sex + ")");
    }
    static std::string Exact(double v) { return automation::FormatGeneral(v, 17); }
    void AddRow(const std::string& table, int sheet, int id) {
        const bool diagnosis = table == "Pacient_DiagnosticeSecundare";
        Exec("INSERT INTO " + table + " (IdPacientFisa, " +
             (diagnosis ? "IdDiagnosticSecundar" : "IdProcedura") + ") VALUES (" +
             std::to_string(sheet) + ", " + std::to_string(id) + ")");
    }
    // Runs the export of January 2008 into `file`.
    bool Run(const std::string& file, OleDate first = DateSerial(2008, 1, 1),
             OleDate last = DateSerial(2008, 1, 12)) {
        Export e;
        e.Fisier(file);
        e.Data1(first);
        e.Data2(last);
        return e.ExecutaExportGrupare();
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The names in the test folder other than the application database's.
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(db->Folder().Path())) {
            const std::string name = e.path().filename().string();
            if (name.starts_with(ado::NewDatabaseFile::kTemporaryPrefix) || name.ends_with(".txt"))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string File() { return db->Folder().File("grupare.txt"); }

    static constexpr const char* kHeader =
        "ID#DP#DS#PP#PS#N_an#N_luna#N_zi#I_an#I_luna#I_zi#E_an#E_luna#E_zi#Vzile#V_ani#"
        "DurataSpitalizare#Greutate admitere#Tip externare#Sex#Obs\r\n";
};

TEST_F(ExportGrupareTest, WritesTheHeaderAndOneExactLinePerQualifyingSheet) {
    // Every field filled, rows listed in the order they were stored, discharged on the
    // last day at 23:59:00; a case identifier with letters in and out of the code page.
    Sheet full{.id = 3, .cazId = "'{ș-ø-ă}'", .icp = "100", .weight = "3200"};
    full.discharged = 39459 + (23 * 60 + 59) / 1440.0;
    Add(full);
    AddRow("Pacient_DiagnosticeSecundare", 3, 20);
    AddRow("Pacient_DiagnosticeSecundare", 3, 11);
    AddRow("Pacient_Proceduri", 3, 101);
    AddRow("Pacient_Proceduri", 3, 100);
    // No main procedure and no rows, an unmapped discharge type, no sex, no weight, an empty
    // case identifier, admitted before the birth date (negative counts), a stay of 0 days.
    Add({.id = 5,
         .cazId = "''",
         .nfo = "8",
         .born = "39460",
         .admitted = 39455.75,
         .discharged = 39455.9,
         .tipExternare = "5",
         .sex = "0"});
    // Type 1 again after it, on a sheet whose lines other values repeat.
    Add({.id = 7, .cazId = "NULL", .nfo = "NULL", .tipExternare = "1"});
    // Left out: discharged at 23:59:30 of the last day; no principal diagnosis; a principal
    // diagnosis missing from the list; discharged before the period.
    Sheet late{.id = 4, .cazId = "'{L}'"};
    late.discharged = 39459 + (23 * 3600 + 59 * 60 + 30) / 86400.0;
    Add(late);
    Add({.id = 6, .cazId = "'{N}'", .dp1 = "NULL"});
    Add({.id = 8, .cazId = "'{M}'", .dp1 = "99"});
    Add({.id = 9, .cazId = "'{E}'", .admitted = 39440, .discharged = 39447.99});

    ASSERT_TRUE(Run(File()));
    EXPECT_EQ(Read(File()),
              std::string(kHeader) +
                  "3#A00#V01,A01#P1#P2,P1#1950#3#7#2008#1#5#2008#1#12#21123#58#7#3200#09#1#"
                  "CazID:{\xBA-?-\xE3},NFO:7\r\n"
                  "5#A00####2008#1#13#2008#1#8#2008#1#8#-5#0#0###2#CazID:,NFO:8\r\n"
                  "7#A00####1950#3#7#2008#1#5#2008#1#12#21123#58#7##09#1#CazID:,NFO:\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"grupare.txt"});
}

TEST_F(ExportGrupareTest, WritesNothingWhenNoSheetQualifies) {
    Add({.id = 1});
    Write(File(), "earlier");
    EXPECT_TRUE(Run(File(), DateSerial(2008, 2, 1), DateSerial(2008, 2, 28)));
    EXPECT_EQ(Read(File()), "earlier");
    // Cleared dates select nothing either, and no file appears.
    const std::string other = db->Folder().File("other.txt");
    Export e;
    e.Fisier(other);
    EXPECT_TRUE(e.ExecutaExportGrupare());
    EXPECT_FALSE(fs::exists(other));
}

// Birth dates and diagnoses: a new or replaced file is its owner's only, whatever the
// umask and the earlier file's bits.
TEST_F(ExportGrupareTest, ReplacesAnEarlierFileWhenSheetsQualifyForItsOwnerOnly) {
    Add({.id = 1});
    test_support::ScopedUmask umask(0);
    const std::string fresh = db->Folder().File("new.txt");
    ASSERT_TRUE(Run(fresh));
    EXPECT_EQ(test_support::PermissionsOf(fresh), 0600u);

    Write(File(), std::string(10000, '~'));
    fs::permissions(File(), fs::perms(0644));
    ASSERT_TRUE(Run(File()));
    EXPECT_EQ(Read(File()).substr(0, 3), "ID#");
    EXPECT_EQ(Read(File()).find('~'), std::string::npos);
    EXPECT_EQ(test_support::PermissionsOf(File()), 0600u);
}

TEST_F(ExportGrupareTest, AFailureLeavesTheEarlierFileAndNoTemporaryOne) {
    Add({.id = 1});
    Add({.id = 2, .born = "NULL"});
    Write(File(), "earlier");
    SetLastError(0, "");
    const auto error = test_support::RaisedBy([&] { Run(File()); });
    EXPECT_EQ(error.number, automation::errors::kInvalidUseOfNull);
    EXPECT_EQ(error.description,
              "Eroare la exportul datelor pentru grupare.Invalid use of Null\r\n"
              "Nu se va exporta nimic.");
    EXPECT_EQ(LastErrorDescription(),
              "Eroare la exportul datelor pentru grupare.Invalid use of Null");
    EXPECT_EQ(Read(File()), "earlier");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"grupare.txt"});

    // A folder that does not exist.
    const auto missing = test_support::RaisedBy([&] { Run(db->Folder().File("no/g.txt")); });
    EXPECT_EQ(missing.number, 75);
    EXPECT_EQ(missing.description.rfind("Eroare la exportul datelor pentru grupare.Path/File "
                                        "access error",
                                        0),
              0u)
        << missing.description;
}

// The text file never replaces a database: an SQLite or Jet file by its header, nor the
// application database under any name, which the next login would then fail to open.
TEST_F(ExportGrupareTest, ADatabaseTargetIsRefusedAndLeftUntouched) {
    Add({.id = 1});
    const std::string sqlite = db->Folder().File("other.db");
    {
        ado::Connection other;
        ado::ConnectionOptions options;
        options.dataSource = db->DatabasePath();
        other.Open(options);
        other.ExecuteNative("VACUUM INTO ?", {automation::Variant(sqlite)});
    }
    const std::string jet = db->Folder().File("earlier.mdb");
    Write(jet, std::string("\0\1\0\0Standard Jet DB\0\1", 21) + std::string(4096, '\0'));
    const std::string link = db->Folder().File("linked.db");
    fs::create_hard_link(db->DatabasePath(), link);
    for (const std::string& target : {sqlite, jet, db->DatabasePath(), link}) {
        SCOPED_TRACE(target);
        const std::string before = Read(target);
        const auto error = test_support::RaisedBy([&] { Run(target); });
        EXPECT_EQ(error.number, 75);
        EXPECT_EQ(error.description,
                  "Eroare la exportul datelor pentru grupare.Path/File access error\r\n"
                  "Nu se va exporta nimic.");
        EXPECT_EQ(Read(target), before);
    }
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Pacient_Fisa").ToLong(), 1);
}

TEST_F(ExportGrupareTest, RemovesTheTemporaryFilesOfDeadProcessesOnly) {
    Add({.id = 1});
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string own = db->Folder().File(ado::NewDatabaseFile::kTemporaryPrefix);
    const std::string dead = own + std::to_string(child) + "-1";
    const std::string alive = own + std::to_string(::getppid()) + "-1";
    const std::string unrelated = File() + ".tmp-" + std::to_string(child) + "-1";
    Write(dead, "half");
    Write(alive, "in progress");
    Write(unrelated, "another program's");
    ASSERT_TRUE(Run(File()));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(unrelated));
}

}  // namespace
}  // namespace tarvelin
