/*
 * Tests InternalFileReader on a fresh internal exchange file. SetUp creates the file, opens the
 * source connection, and fills it with sheets and child rows whose CazID letters differ in case
 * from their sheet's. The first test walks one hospital code's sheets and checks their order and
 * each sheet's own rows. The second uses a second connection to show that the reader holds the
 * file while sheets remain and lets go once the walk ends.
 */
#include "exchange/inpatient/internal_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/inpatient/inpatient_exchange_file.h"
#include "platform/automation/automation_error.h"
#include "testing/test_database.h"

namespace tarvelin {
namespace {

using automation::Variant;

class InternalFileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateInternalExchangeFile(path);
        // A 15000 ms busy timeout lets the source wait out a lock rather than fail at once; the
        // writer of the second test passes 0.
        source = Open(15000);
        // Sheets in an order of their own, one of another hospital, rows in any case.
        for (const char* sql : {
                 "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO) VALUES ('{B}', 'X9', 1)",
                 "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO) VALUES ('{O}', 'Y1', 2)",
                 "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO) VALUES ('{A}', 'X9', 3)",
                 "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO) VALUES ('{c}', 'X9', 4)",
                 "INSERT INTO Pacient_Sectii (CazID, CodSectie, NumarSectie) VALUES ('{C}', "
                 "'S2', 1)",
                 "INSERT INTO Pacient_Sectii (CazID, CodSectie, NumarSectie) VALUES ('{B}', "
                 "'S1', 1)",
                 "INSERT INTO Pacient_Sectii (CazID, CodSectie, NumarSectie) VALUES ('{O}', "
                 "'S9', 1)",
                 "INSERT INTO Pacient_Sectii (CazID, CodSectie, NumarSectie) VALUES ('{b}', "
                 "'S3', 2)",
                 "INSERT INTO Pacient_Proceduri (CazID, CodProcedura) VALUES ('{A}', 'P1')",
                 "INSERT INTO Pacient_DiagnosticeSecundare (CazID, CodDiagnosticSecundar) "
                 "VALUES ('{C}', 'D1')",
             })
            source->ExecuteNative(sql);
    }
    std::shared_ptr<ado::Connection> Open(int32_t busyTimeoutMs) {
        auto c = std::make_shared<ado::Connection>();
        ado::ConnectionOptions options;
        options.dataSource = path;
        options.busyTimeoutMs = busyTimeoutMs;
        c->Open(options);
        return c;
    }
    // Takes one column's text from each row: column 2 of a stay is CodSectie, and column 1 of a
    // procedure or diagnosis is its code, by the column orders the reader lists.
    static std::vector<std::string> Texts(const std::vector<FileRow>& rows, size_t column) {
        std::vector<std::string> texts;
        for (const FileRow& row : rows) texts.push_back(row.at(column).ToString());
        return texts;
    }

    test_support::TempFolder folder;
    // Declared after folder, so the folder already exists when its File builds this path.
    std::string path = folder.File("internal.db");
    std::shared_ptr<ado::Connection> source;
};

TEST_F(InternalFileReaderTest, EachSheetComesInTheFilesOrderWithItsOwnRows) {
    // X9 selects three of the four sheets; {O} belongs to Y1 and is left out.
    InternalFileReader file(source, "Where a.CodSpital=?", {Variant("X9")});
    EXPECT_EQ(file.SheetCount(), 3);
    std::vector<std::string> sheets;
    while (file.NextSheet()) {
        const std::string caz = file.SheetValue("CazID").ToString();
        sheets.push_back(caz);
        SCOPED_TRACE(caz);
        if (caz == "{B}") {
            // Both the '{B}' and '{b}' stays belong to this sheet, in the order they were
            // inserted: S1, then S3.
            EXPECT_EQ(Texts(file.Stays(), 2), (std::vector<std::string>{"S1", "S3"}));
            EXPECT_TRUE(file.Procedures().empty());
        } else if (caz == "{A}") {
            EXPECT_TRUE(file.Stays().empty());
            EXPECT_EQ(Texts(file.Procedures(), 1), std::vector<std::string>{"P1"});
        } else {
            // Only {c} is left here, and its stay and diagnosis were written with '{C}'.
            EXPECT_EQ(Texts(file.Stays(), 2), std::vector<std::string>{"S2"});
            EXPECT_EQ(Texts(file.Diagnoses(), 1), std::vector<std::string>{"D1"});
        }
    }
    // The sheets come in the order they were inserted, not sorted by CazID, so {B} comes before
    // {A}.
    EXPECT_EQ(sheets, (std::vector<std::string>{"{B}", "{A}", "{c}"}));
    // Past the last sheet, NextSheet keeps returning false.
    EXPECT_FALSE(file.NextSheet());
}

// The file is read as the walk goes, not whole at the start: while sheets remain, the
// reader is still reading the file (another process cannot write it); once the walk has
// ended, nothing of the file is held.
TEST_F(InternalFileReaderTest, TheReaderStepsThroughTheFile) {
    // With no busy timeout, a write on the held file raises at once instead of waiting.
    auto writer = Open(0);
    const std::string write = "INSERT INTO App (App) VALUES ('x')";
    InternalFileReader file(source, "Where a.CodSpital=?", {Variant("X9")});
    ASSERT_TRUE(file.NextSheet());
    // After the first sheet the reader's queries still hold the file, so the write is refused.
    EXPECT_THROW(writer->ExecuteNative(write), automation::AutomationError);
    while (file.NextSheet()) {
    }
    // Once NextSheet has returned false the file is no longer held, and the same write succeeds.
    EXPECT_NO_THROW(writer->ExecuteNative(write));
}

}  // namespace
}  // namespace tarvelin
