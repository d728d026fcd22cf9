// The connection's kept statements and typed translations: a statement run again is not
// prepared again, idle ones are bounded and hold no lock, two users of one text never share
// a statement, and a schema change (by this connection or another) or a Close starts again.
#include "platform/ado/internal/statement_cache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/ado/connection.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/ado/statement.h"
#include "schema/application_database.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;
using automation::VarType;
using test_support::DatabaseTest;

int LiveStatements(Connection& c) {
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(ConnectionTestAccess::Handle(c), nullptr); s;
         s = sqlite3_next_stmt(ConnectionTestAccess::Handle(c), s))
        ++n;
    return n;
}

Variant FirstValue(Connection& c, const std::string& jetSql,
                   const std::vector<Variant>& params = {}) {
    Recordset rs;
    rs.Open(jetSql, c.shared_from_this(), adOpenForwardOnly, adLockReadOnly, params);
    return rs.Fields(0).Value();
}

class StatementCacheTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn);
    }
};

TEST_F(StatementCacheTest, RepeatedStatementsArePreparedOnceAndIdleOnesAreBounded) {
    const std::string byId = "SELECT a.DenMedic FROM Medici a WHERE a.IdMedic=?";
    const std::string update = "UPDATE Medici SET Grad = ? WHERE IdMedic = 3";
    EXPECT_EQ(FirstValue(*conn, byId, {Variant(1)}).ToString(), "Alba");
    conn->Execute(update, {Variant(0)});
    const int afterFirst = LiveStatements(*conn);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(FirstValue(*conn, byId, {Variant(2)}).ToString(), "Arad");
        conn->Execute(update, {Variant(i)});
    }
    EXPECT_EQ(LiveStatements(*conn), afterFirst);
    EXPECT_EQ(FirstValue(*conn, "SELECT a.Grad FROM Medici a WHERE a.IdMedic=3").ToLong(), 49);

    for (int i = 0; i < 1000; ++i) conn->Execute("SELECT " + std::to_string(i));
    EXPECT_LE(LiveStatements(*conn), static_cast<int>(StatementCache::kCapacity));
}

TEST_F(StatementCacheTest, StatementsPreparedByTheCallerGoBackToTheCache) {
    const std::string jet = "SELECT a.DenMedic FROM Medici a WHERE a.IdMedic = ?";
    const std::string native = "UPDATE Medici SET Grad = ? WHERE IdMedic = 3";
    int afterFirst = 0;
    for (int i = 0; i < 20; ++i) {
        // The first run reads the schema's version with a statement of its own.
        if (i == 2) afterFirst = LiveStatements(*conn);
        Statement read = conn->Prepare(jet);
        read.BindAll({Variant(1)});
        ASSERT_TRUE(read.Step());
        EXPECT_EQ(read.Value(0).ToString(), "Alba");
        Statement write = conn->PrepareNative(native);
        write.BindAll({Variant(i)});
        write.Step();
    }
    EXPECT_EQ(LiveStatements(*conn), afterFirst);
}

TEST_F(StatementCacheTest, TwoUsersOfOneTextGetTheirOwnStatement) {
    const std::string sql = "SELECT IdMedic FROM Medici ORDER BY IdMedic";
    {
        Statement first = conn->PrepareNative(sql);
        ASSERT_TRUE(first.Step());
        EXPECT_EQ(sqlite3_column_int(first.Handle(), 0), 1);
        {
            Statement second = conn->PrepareNative(sql);
            EXPECT_NE(second.Handle(), first.Handle());
            int rows = 0;
            while (second.Step()) ++rows;
            EXPECT_EQ(rows, 3);
        }
        // The second went back idle; the first goes on where it was.
        ASSERT_TRUE(first.Step());
        EXPECT_EQ(sqlite3_column_int(first.Handle(), 0), 2);
    }
    // Given back part-way, a statement starts from its first row again.
    Statement again = conn->PrepareNative(sql);
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(sqlite3_column_int(again.Handle(), 0), 1);
}

TEST_F(StatementCacheTest, AnIdleStatementHoldsNoLock) {
    const std::string path = db->Folder().File("outside.db");
    schema::CreateOutsideFile(path, "CREATE TABLE T (V LONG); INSERT INTO T VALUES (1), (2);");
    auto outside = std::make_shared<Connection>();
    ConnectionOptions options;
    options.dataSource = path;  // rollback journal: a reader's lock keeps writers out
    outside->Open(options);
    {
        Statement st = outside->PrepareNative("SELECT V FROM T");
        ASSERT_TRUE(st.Step());  // left part-way
    }
    EXPECT_EQ(FirstValue(*outside, "SELECT Count(*) FROM T").ToLong(), 2);

    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; INSERT INTO T VALUES (3); COMMIT;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(writer);
    sqlite3_close(writer);
    EXPECT_EQ(FirstValue(*outside, "SELECT Count(*) FROM T").ToLong(), 3);
}

TEST_F(StatementCacheTest, SchemaChangesByAnyConnectionAreSeen) {
    conn->ExecuteNative("CREATE TABLE Sume (V CURRENCY)");
    conn->ExecuteNative("INSERT INTO Sume VALUES (15000)");
    const std::string sum =
        "SELECT (SELECT Max(V) FROM Sume) AS M FROM Specialitati WHERE IdSpecialitate=1";
    Variant v = FirstValue(*conn, sum);
    EXPECT_EQ(v.Type(), VarType::Currency);
    EXPECT_EQ(v.ToDouble(), 1.5);

    // Another connection gives the column another type: the typed translation follows.
    auto other = db->Open();
    other->ExecuteNative("DROP TABLE Sume");
    other->ExecuteNative("CREATE TABLE Sume (V DOUBLE)");
    other->ExecuteNative("INSERT INTO Sume VALUES (2.5)");
    v = FirstValue(*conn, sum);
    EXPECT_EQ(v.Type(), VarType::Double);
    EXPECT_EQ(v.ToDouble(), 2.5);

    // This connection adds a column: a kept "SELECT *" reads it.
    Recordset rs;
    rs.Open("SELECT * FROM Specialitati", conn);
    EXPECT_EQ(rs.FieldCount(), 2);
    rs.Close();
    conn->Execute("ALTER TABLE Specialitati ADD COLUMN Cod TEXT(5)");
    rs.Open("SELECT * FROM Specialitati", conn);
    EXPECT_EQ(rs.FieldCount(), 3);
}

// Under a pin (a read transaction nothing writes under) the schema's version is read once;
// after the pin the next statement reads it again and follows another connection's change.
TEST_F(StatementCacheTest, APinnedSchemaIsReadOnceAndAgainOnceUnpinned) {
    conn->ExecuteNative("CREATE TABLE Sume (V CURRENCY)");
    conn->ExecuteNative("INSERT INTO Sume VALUES (15000)");
    const std::string sum =
        "SELECT (SELECT Max(V) FROM Sume) AS M FROM Specialitati WHERE IdSpecialitate=1";
    conn->ExecuteNative("BEGIN DEFERRED");
    conn->PinSchema();
    EXPECT_EQ(FirstValue(*conn, sum).Type(), VarType::Currency);
    auto other = db->Open();
    other->ExecuteNative("DROP TABLE Sume");
    other->ExecuteNative("CREATE TABLE Sume (V DOUBLE)");
    other->ExecuteNative("INSERT INTO Sume VALUES (2.5)");
    EXPECT_EQ(FirstValue(*conn, sum).Type(), VarType::Currency);  // the state read first
    conn->UnpinSchema();
    conn->ExecuteNative("ROLLBACK");
    const Variant v = FirstValue(*conn, sum);
    EXPECT_EQ(v.Type(), VarType::Double);
    EXPECT_EQ(v.ToDouble(), 2.5);
}

TEST_F(StatementCacheTest, AStatementOutLivesItsConnectionsClose) {
    const std::string sql = "SELECT IdMedic FROM Medici ORDER BY IdMedic";
    {
        Statement out = conn->PrepareNative(sql);
        ASSERT_TRUE(out.Step());
        conn->Close();
    }  // finalized here, with the handle
    conn->Open(db->ConnectionString());
    Statement st = conn->PrepareNative(sql);
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(sqlite3_column_int(st.Handle(), 0), 1);
}

}  // namespace
}  // namespace ado
