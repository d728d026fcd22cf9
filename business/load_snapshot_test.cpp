// A load reads one state of the database: the header, its rows and its related rows under
// one read snapshot, which never outlives the load and never hides a caller's transaction.
#include <functional>
#include <memory>
#include <string>

#include "business/pattern_test_classes.h"
#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "testing/automation_error_test_util.h"
#include "testing/shared_database_fixture.h"

namespace pattern_test {
namespace {

using test_support::RaisedBy;

// A unit that runs `afterHeader` once its own row is read, before its rooms.
class InterruptedUnit : public Unitate {
  public:
    std::function<void()> afterHeader;

  protected:
    void ReadRow(ado::Recordset& rs) override {
        Unitate::ReadRow(rs);
        if (afterHeader) afterHeader();
    }
};

class LoadSnapshotTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        for (const char* sql : kTables) Exec(sql);
        Unitate h;
        h.Cod("123");
        h.Denumire("Unitatea 1");
        h.CUI("RO1");
        h.IdJudet(12);
        h.NumarPaturi(1);  // every save below sets it to the room count
        h.Camere()->Add(0, 0, 1, 1, -1, false, 3, ":1");
        ASSERT_TRUE(h.Save());
        id = h.IdUnitate();
    }
    // Another process's save: a second room, and the header's count with it.
    void OtherSave(ado::Connection& other) {
        other.ExecuteNative("BEGIN IMMEDIATE");
        other.ExecuteNative(
            "INSERT INTO Camera (IdUnitate, CodCamera, Numar, IdTip) "
            "VALUES (" +
            std::to_string(id) + ", '2', 1, 3)");
        other.ExecuteNative("UPDATE Unitate SET NumarPaturi=2");
        other.ExecuteNative("COMMIT");
    }

    int32_t id = 0;
};

TEST_F(LoadSnapshotTest, TheHeaderAndItsRowsComeFromOneState) {
    auto other = db->Open();
    InterruptedUnit h;
    h.afterHeader = [&] { OtherSave(*other); };
    ASSERT_TRUE(h.Load(id));
    EXPECT_EQ(h.NumarPaturi(), 1);
    EXPECT_EQ(h.Camere()->Count(), 1);
    EXPECT_EQ(tarvelin::SharedConnection()->TransactionLevel(), 0);

    // The snapshot ended with the load: the next load sees the other save.
    h.afterHeader = nullptr;
    ASSERT_TRUE(h.Load(id));
    EXPECT_EQ(h.NumarPaturi(), 2);
    EXPECT_EQ(h.Camere()->Count(), 2);
}

TEST_F(LoadSnapshotTest, InsideACallersTransactionTheLoadReadsWithinIt) {
    auto conn = tarvelin::SharedConnection();
    conn->BeginTrans();
    Exec(
        "INSERT INTO Camera (IdUnitate, CodCamera, Numar, IdTip) "
        "VALUES (" +
        std::to_string(id) + ", '2', 1, 3)");
    Unitate h;
    ASSERT_TRUE(h.Load(id));
    EXPECT_EQ(h.Camere()->Count(), 2);
    EXPECT_EQ(conn->TransactionLevel(), 1);
    conn->RollbackTrans();
}

TEST_F(LoadSnapshotTest, AFailingLoadEndsItsSnapshot) {
    InterruptedUnit h;
    h.afterHeader = [] { automation::RaiseError(5, "interrupted"); };
    EXPECT_EQ(RaisedBy([&] { h.Load(id); }).description, "interrupted");

    auto other = db->Open();
    OtherSave(*other);
    h.afterHeader = nullptr;
    ASSERT_TRUE(h.Load(id));
    EXPECT_EQ(h.Camere()->Count(), 2);
    auto conn = tarvelin::SharedConnection();
    conn->BeginTrans();  // no read transaction is left open under it
    conn->CommitTrans();
}

}  // namespace
}  // namespace pattern_test
