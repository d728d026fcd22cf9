// RecordsetObject, RecordsetExternObject, RaportInsert and the handler convention.
#include "core/connection.h"

#include "core/core_test_fixture.h"
#include "core/error_handler.h"
#include "core/transaction_scope.h"
#include "schema/application_database.h"

namespace {

using core_test::RaisedBy;

class ConnectionTest : public core_test::CoreTest {};

TEST_F(ConnectionTest, RecordsetObjectIsDisconnectedOrNullWhenEmpty) {
    ConnectDefault();
    auto rs = connection->RecordsetObject(
        "SELECT a.IdUtilizator, a.DenUtilizator FROM Lista_Utilizatori a");
    ASSERT_TRUE(rs);
    EXPECT_EQ(nullptr, rs->ActiveConnection());
    EXPECT_EQ(ado::adUseClient, rs->CursorLocation());
    EXPECT_EQ("pulvesto", rs->Fields("DenUtilizator").Value().ToString());
    EXPECT_EQ(nullptr,
              connection->RecordsetObject(
                  "SELECT a.IdUtilizator FROM Lista_Utilizatori a Where a.IdUtilizator=-1"));
    EXPECT_EQ(automation::errors::kProviderError,
              RaisedBy([&] { connection->RecordsetObject("SELECT x FROM NoSuchTable"); }).number);
}

TEST_F(ConnectionTest, RecordsetExternObjectOpensTheOutsideFileWithTheDefaultAccount) {
    // An outside file whose name holds the separator of connection strings.
    const std::string file = db->Folder().File("extern;a.db");
    schema::CreateOutsideFile(file, "CREATE TABLE T (Cod TEXT(10)); INSERT INTO T VALUES ('A1');");
    auto rs = connection->RecordsetExternObject("SELECT Cod FROM T", file, db->WorkgroupPath());
    ASSERT_TRUE(rs);
    EXPECT_EQ("A1", rs->Fields(0).Value().ToString());
    EXPECT_EQ(nullptr, rs->ActiveConnection());
    EXPECT_EQ(ado::adStateClosed, Shared()->State());  // the application database is not involved
    EXPECT_EQ(nullptr, connection->RecordsetExternObject("SELECT Cod FROM T WHERE Cod='B'", file,
                                                         db->WorkgroupPath()));
    EXPECT_NE(0, RaisedBy([&] {
                     connection->RecordsetExternObject(
                         "SELECT Cod FROM T", db->Folder().File("missing.db"), db->WorkgroupPath());
                 }).number);
    EXPECT_FALSE(std::filesystem::exists(db->Folder().File("missing.db")));
    EXPECT_NE(0, RaisedBy([&] {
                     connection->RecordsetExternObject("SELECT Cod FROM T", file, "");
                 }).number);
}

TEST_F(ConnectionTest, RaportInsertAddsOnceByName) {
    ConnectDefault();
    EXPECT_TRUE(connection->RaportInsert("Raport 'A'", 3, "Tip", "p1;p2", "C:\\r.rpt"));
    EXPECT_TRUE(connection->RaportInsert("RAPORT 'a'", 9, "Alt", "", ""));
    auto rs = connection->RecordsetObject(
        "SELECT a.IdRaport, a.DenRaport, a.IdParinte, a.TipRaport, a.Parametrii, a.Locatie "
        "FROM Rapoarte a");
    ASSERT_TRUE(rs);
    EXPECT_EQ(1, rs->RecordCount());
    EXPECT_EQ("Raport 'A'", rs->Fields("DenRaport").Value().ToString());
    EXPECT_EQ(3, automation::CLng(rs->Fields("IdParinte").Value()));
    EXPECT_EQ("Tip", rs->Fields("TipRaport").Value().ToString());
    EXPECT_EQ("p1;p2", rs->Fields("Parametrii").Value().ToString());
    EXPECT_EQ("C:\\r.rpt", rs->Fields("Locatie").Value().ToString());
    EXPECT_EQ(0, Shared()->TransactionLevel());
}

TEST_F(ConnectionTest, RaportInsertBeforeConnectRaisesAndKeepsTheError) {
    const auto raised = RaisedBy([&] { connection->RaportInsert("R", 0, "", "", ""); });
    EXPECT_EQ(ado::errors::kObjectClosed, raised.number);
    EXPECT_EQ(raised.number, tarvelin::LastErrorNumber());
    EXPECT_EQ(raised.description, tarvelin::LastErrorDescription());
}

// The handler convention that every writing operation follows.
TEST_F(ConnectionTest, TransactionScopeBeginsOnlyWhenAskedAndRollsBackOnUnwinding) {
    ConnectDefault();
    auto count = [&] { return automation::CLng(Scalar("SELECT Count(*) FROM Rapoarte")); };
    int restored = 0;
    auto owner = std::make_shared<int>();
    auto undo = [&] { return [&] { ++restored; }; };
    const auto raised = RaisedBy([&] {
        tarvelin::WithHandler([&] {
            tarvelin::TransactionScope tx(true);
            tx.UndoOnRollback(owner, undo);
            EXPECT_EQ(1, Shared()->TransactionLevel());
            Shared()->Execute("INSERT INTO Rapoarte (DenRaport) VALUES ('x')");
            automation::RaiseError(automation::errors::kBusiness, "oprit");
            return true;
        });
    });
    EXPECT_EQ(automation::errors::kBusiness, raised.number);
    EXPECT_EQ("oprit", tarvelin::LastErrorDescription());
    EXPECT_EQ(1, restored);
    EXPECT_EQ(0, Shared()->TransactionLevel());
    EXPECT_EQ(0, count());

    // Not asked: the work runs in the caller's transaction, which the caller ends; its
    // rollback undoes the work, its commit keeps it.
    for (const bool commit : {false, true}) {
        Shared()->BeginTrans();
        {
            tarvelin::TransactionScope tx(false);
            EXPECT_FALSE(tx.Began());
            tx.UndoOnRollback(owner, undo);
            Shared()->Execute("INSERT INTO Rapoarte (DenRaport) VALUES ('y')");
        }
        EXPECT_EQ(1, Shared()->TransactionLevel());
        commit ? Shared()->CommitTrans() : Shared()->RollbackTrans();
    }
    EXPECT_EQ(2, restored);
    EXPECT_EQ(1, count());
    {
        tarvelin::TransactionScope tx(false);  // outside a transaction nothing is kept
        tx.UndoOnRollback(owner, []() -> std::function<void()> {
            ADD_FAILURE();
            return {};
        });
    }

    {
        tarvelin::TransactionScope tx(true);
        Shared()->Execute("INSERT INTO Rapoarte (DenRaport) VALUES ('z')");
        tx.Commit();
        EXPECT_FALSE(tx.Began());
    }
    EXPECT_EQ(2, count());
}

TEST_F(ConnectionTest, HandlerRewritesTheDescriptionAndKeepsTheNumber) {
    const auto raised = RaisedBy([] {
        tarvelin::WithHandler(
            []() -> int { throw std::runtime_error("duplicate values in x"); },
            [](int32_t, const std::string& d) {
                return d.find("duplicate values") != std::string::npos ? "Cod existent!" : d;
            });
    });
    EXPECT_EQ(51, raised.number);
    EXPECT_EQ("Cod existent!", raised.description);
    EXPECT_EQ("Cod existent!", tarvelin::LastErrorDescription());
}

}  // namespace
