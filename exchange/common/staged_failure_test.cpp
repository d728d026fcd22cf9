/*
 * Tests the report texts. A staged failure puts the stage directly before the description and the
 * closing line after CR LF. A transfer failure rolls back its transaction whether or not the cause
 * is a duplicate.
 */
#include "exchange/common/staged_failure.h"

#include <gtest/gtest.h>

#include "core/global_bl.h"
#include "exchange/common/exchange_file.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/automation/automation_error.h"
#include "testing/automation_error_test_util.h"
#include "testing/test_database.h"

namespace tarvelin {
namespace {

using test_support::RaisedBy;

TEST(StagedFailureTest, TheStageComesBeforeTheDescriptionAndTheClosingLineAfter) {
    auto r = RaisedBy([] {
        try {
            automation::RaiseError(3024, "Could not find file.");
        } catch (...) {
            RaiseStagedFailure("Eroare la deschidere.", kNothingImported);
        }
    });
    EXPECT_EQ(r.number, 3024);
    EXPECT_EQ(r.description,
              "Eroare la deschidere.Could not find file.\r\nNu se va importa nimic.");
    // The per-thread last error keeps the number and the stage-prefixed description, but not the
    // closing line.
    EXPECT_EQ(LastErrorNumber(), 3024);
    EXPECT_EQ(LastErrorDescription(), "Eroare la deschidere.Could not find file.");
}

class TransferFailureTest : public test_support::DatabaseTest {};

TEST_F(TransferFailureTest, ARefusedDuplicateGetsTheRunsTextAndEveryFailureRollsBack) {
    const std::string file = db->Folder().File("national.db");
    CreateExchangeFile(file, "inpatient_national.sql");
    ado::Connection c;
    c.Open(test_support::TestDatabase::ConnectionStringFor(file, db->WorkgroupPath()));
    const std::string row =
        "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO, AnInternare) VALUES (?, 'S1', 7, 2024)";
    struct Case {
        const char* second;  // the statement that fails after a first row was written
        bool duplicate;
    } cases[] = {{"dup", true}, {"SELECT * FROM NoSuchTable", false}};
    for (const Case& k : cases) {
        auto r = RaisedBy([&] {
            c.BeginTrans();
            try {
                c.Execute(row, {automation::Variant("{A}")});
                if (k.duplicate)
                    c.Execute(row, {automation::Variant("{B}")});
                else
                    c.Execute(k.second);
            } catch (...) {
                RaiseTransferFailure(c, "Foi cu acelasi numar.");
            }
        });
        // Only the duplicate case may produce the run's text; on a mismatch, the actual
        // description is printed.
        EXPECT_EQ(r.description == "Foi cu acelasi numar.", k.duplicate) << r.description;
        EXPECT_NE(r.number, 0);
        // Transaction level 0 and an empty Pacient_Fisa show that the row written before the
        // failure was rolled back too.
        EXPECT_EQ(c.TransactionLevel(), 0);
        EXPECT_EQ(ado::test::Scalar(c, "SELECT count(*) FROM Pacient_Fisa"), "0");
    }
}

}  // namespace
}  // namespace tarvelin
