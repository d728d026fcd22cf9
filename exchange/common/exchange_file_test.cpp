/*
 * Tests the exchange file calls on files beside a test database whose workgroup every connection
 * uses. The first test copies a row between two files through InClause, with an apostrophe in both
 * the folder and the source name. The second test checks the new file's permissions and refuses
 * both a second creation and an open without a workgroup. It then checks that an open with the
 * workgroup sets client-side cursors.
 */
#include "exchange/common/exchange_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/outside_file_connection_string.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/automation_error_test_util.h"
#include "testing/test_database.h"

namespace tarvelin {
namespace {

class ExchangeFileTest : public test_support::DatabaseTest {
  protected:
    std::string ConnectionString(const std::string& file) {
        // Every file is opened with the test database's workgroup, under the same user name and
        // password.
        return OutsideFileConnectionString(file, db->WorkgroupPath(), "pulvesto", "pulvesto");
    }
};

TEST_F(ExchangeFileTest, AStatementReadsADatabaseWhosePathHoldsAnApostrophe) {
    const auto folder = db->Folder().Path() / "it's";
    std::filesystem::create_directory(folder);
    const std::string source = (folder / "o'source.db").string();
    const std::string file = (folder / "file.db").string();
    CreateExchangeFile(source, "inpatient_national.sql");
    CreateExchangeFile(file, "inpatient_national.sql");
    {
        ado::Connection c;
        OpenExchangeFile(c, ConnectionString(source), db->WorkgroupPath());
        c.Execute("INSERT INTO Pacient_Fisa (CazID, NFO) VALUES ('{A}', 1)");
    }
    ado::Connection c;
    OpenExchangeFile(c, ConnectionString(file), db->WorkgroupPath());
    // Execute returns the rows affected: the single row inserted into the source, read through its
    // quoted path.
    EXPECT_EQ(c.Execute("INSERT INTO Pacient_Fisa (CazID, NFO) SELECT a.CazID, a.NFO FROM "
                        "Pacient_Fisa AS a " +
                        InClause(source)),
              1);
    EXPECT_EQ(ado::test::Scalar(c, "SELECT CazID FROM Pacient_Fisa"), "{A}");
}

TEST_F(ExchangeFileTest, OpeningWantsTheWorkgroupFileAndTheFileNeverComesTwice) {
    const std::string file = db->Folder().File("file.db");
    CreateExchangeFile(file, "inpatient_internal.sql");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(
        test_support::ErrorNumberOf([&] { CreateExchangeFile(file, "inpatient_internal.sql"); }),
        0);
    ado::Connection c;
    EXPECT_NE(test_support::ErrorNumberOf([&] { OpenExchangeFile(c, ConnectionString(file), ""); }),
              0);
    // A refused open leaves the connection closed, so the same object opens the file on the next
    // line.
    EXPECT_EQ(c.State(), ado::adStateClosed);
    OpenExchangeFile(c, ConnectionString(file), db->WorkgroupPath());
    EXPECT_EQ(c.CursorLocation(), ado::adUseClient);
}

}  // namespace
}  // namespace tarvelin
