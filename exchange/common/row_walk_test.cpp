/*
 * Checks, on a freshly created internal exchange file, that a mark taken by HighestKey separates
 * earlier sheets from later ones, and that ForEachRow lets its visitor update the very rows it
 * walks.
 */
#include "exchange/common/row_walk.h"

#include <gtest/gtest.h>

#include "exchange/common/exchange_file.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/test_database.h"

namespace tarvelin {
namespace {

class RowWalkTest : public test_support::DatabaseTest {};

TEST_F(RowWalkTest, AWalkAboveTheMarkSeesOnlyTheLaterRowsAndMayRewriteThem) {
    const std::string file = db->Folder().File("internal.db");
    CreateExchangeFile(file, "inpatient_internal.sql");
    auto c = std::make_shared<ado::Connection>();
    c->Open(test_support::TestDatabase::ConnectionStringFor(file, db->WorkgroupPath()));
    // A fresh file has no sheets, so the mark starts at 0.
    EXPECT_EQ(HighestKey(*c, "Pacient_Fisa", "IdPacientFisa"), 0);
    c->Execute("INSERT INTO Pacient_Fisa (CazID) VALUES ('{A}')");
    const int64_t mark = HighestKey(*c, "Pacient_Fisa", "IdPacientFisa");
    // With one sheet written, the mark is 1, and the sheets B and C that follow get keys above it.
    EXPECT_EQ(mark, 1);
    c->Execute("INSERT INTO Pacient_Fisa (CazID) VALUES ('{B}')");
    c->Execute("INSERT INTO Pacient_Fisa (CazID) VALUES ('{C}')");
    ForEachRow(c, "SELECT IdPacientFisa, CazID FROM Pacient_Fisa WHERE IdPacientFisa > ?",
               {automation::Variant(static_cast<int32_t>(mark))}, [&](ado::Recordset& rs) {
                   c->Execute("UPDATE Pacient_Fisa SET Info = CazID WHERE IdPacientFisa = ?",
                              {rs.Fields("IdPacientFisa").Value()});
               });
    // Read in key order, the expected text is '-' for sheet A, which the walk skipped, followed by
    // B and C, whose Info the visitor copied from CazID.
    EXPECT_EQ(ado::test::Scalar(*c,
                                "SELECT group_concat(ifnull(Info, '-'), '') FROM (SELECT "
                                "Info FROM Pacient_Fisa ORDER BY IdPacientFisa)"),
              "-{B}{C}");
}

}  // namespace
}  // namespace tarvelin
