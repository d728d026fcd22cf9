// A forward-only, read-only recordset on the application database reads its statement row
// by row; whatever the caller asks of it afterwards answers as the snapshot read at Open
// would: the whole-result operations, writes and transactions of its connection while it
// reads, another user's changes, a closed or left connection, and a second open of the
// same statement. Past its last row it cannot go back, and MoveFirst runs its query again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "schema/application_database.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;
using test::ErrorOf;
using test::Scalar;

constexpr const char* kNames = "SELECT a.IdMedic, a.DenMedic FROM Medici a ORDER BY a.IdMedic";

// Statements of the handle that are part-way through their rows.
int BusyStatements(Connection& c) {
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(ConnectionTestAccess::Handle(c), nullptr); s;
         s = sqlite3_next_stmt(ConnectionTestAccess::Handle(c), s))
        if (sqlite3_stmt_busy(s)) ++n;
    return n;
}

// The names from the current row to the end.
std::string Rest(Recordset& rs, const char* field = "DenMedic") {
    std::string out;
    for (; !rs.Eof(); rs.MoveNext()) out += rs.Fields(field).Value().ToString() + ",";
    return out;
}

constexpr const char* kCannotRestart = "Rowset position cannot be restarted.";

class StepwiseReadTest : public test_support::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn);
    }
    void Open(Recordset& rs, const std::string& sql = kNames, int32_t cursor = adOpenForwardOnly) {
        rs.Open(sql, conn, cursor, adLockReadOnly);
    }
};

TEST_F(StepwiseReadTest, ReadsAsItMovesAndLetsTheStatementGoAtItsEnd) {
    Recordset rs;
    Open(rs);
    EXPECT_EQ(BusyStatements(*conn), 1);
    EXPECT_EQ(Rest(rs), "Alba,Arad,Bacau,");
    EXPECT_EQ(BusyStatements(*conn), 0);
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.Bof());

    // A cursor that is scrolled reads everything at Open.
    Recordset keyset;
    Open(keyset, kNames, adOpenKeyset);
    EXPECT_EQ(BusyStatements(*conn), 0);

    Recordset empty;
    Open(empty, "SELECT a.DenMedic FROM Medici a WHERE a.IdMedic=0");
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

// Each whole-result operation, after the recordset moved `moved` rows, answers what it
// answers on a static recordset of the same query.
TEST_F(StepwiseReadTest, WholeResultOperationsAnswerAsTheSnapshot) {
    struct Case {
        const char* name;
        int moved;
        std::function<std::string(Recordset&)> ask;
        bool cannotRestart = false;  // past its last row, the forward-only one raises
    };
    using Ask = std::function<std::string(Recordset&)>;
    const Ask count = [](Recordset& rs) {
        return std::to_string(rs.RecordCount()) + (rs.Bof() ? "bof" : "") + Rest(rs);
    };
    const Ask last = [](Recordset& rs) { return rs.MoveLast(), Rest(rs); };
    const Ask first = [](Recordset& rs) { return rs.MoveFirst(), Rest(rs); };
    const Ask previous = [](Recordset& rs) { return rs.MovePrevious(), Rest(rs); };
    const Ask filter = [](Recordset& rs) {
        rs.Filter(Variant("IdMedic <> 2"));
        return std::to_string(rs.RecordCount()) + Rest(rs);
    };
    const Ask find = [](Recordset& rs) { return rs.Find("DenMedic like 'Ar%'"), Rest(rs); };
    const Ask findSkipping = [](Recordset& rs) { return rs.Find("IdMedic > 0", 2), Rest(rs); };
    const Ask findNone = [](Recordset& rs) {
        rs.Find("DenMedic = 'Alba'");
        return Rest(rs) + (rs.Eof() ? "eof" : "");
    };
    const Ask text = [](Recordset& rs) { return rs.GetString(adClipString, -1, "&", "|", "-"); };
    const Ask twoRows = [](Recordset& rs) {
        return rs.GetString(adClipString, 2, "&", "|", "-") + (rs.Eof() ? "eof" : "");
    };
    const std::vector<Case> cases = {
        {"RecordCount", 0, count},
        {"RecordCount after moving", 2, count},
        {"RecordCount at the end", 3, count},
        {"MoveLast", 1, last},
        {"MoveFirst", 0, first},
        {"MoveFirst after moving", 2, first},
        {"MoveFirst at the end", 3, first},
        {"MovePrevious", 2, previous},
        {"MovePrevious at the end", 3, previous, true},
        {"Filter", 0, filter},
        {"Filter after moving", 1, filter},
        {"Filter at the end", 3, filter, true},
        {"Find", 0, find},
        {"Find skipping", 0, findSkipping},
        {"Find none", 1, findNone},
        {"GetString", 0, text},
        {"GetString of two", 1, twoRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answers[2];
        for (int32_t kind : {0, 1}) {
            Recordset rs;
            if (kind == 1) rs.CursorLocation(adUseClient);  // the snapshot
            Open(rs);
            for (int i = 0; i < c.moved; ++i) rs.MoveNext();
            if (kind == 0 && c.cannotRestart) {
                EXPECT_EQ(ErrorOf([&] { c.ask(rs); }).Description(), kCannotRestart);
                EXPECT_TRUE(rs.Eof());
                break;
            }
            answers[kind] = c.ask(rs);
        }
        EXPECT_EQ(answers[0], answers[1]);  // both empty when it raised
    }
}

// Another user deletes and changes rows while a recordset is read half way: what the
// recordset shows when it goes back is of the moment its read began, or, once it has
// returned its last row, nothing but a new run of its query.
class StepwiseReadOfTwoUsersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mine = db.Open();
        other = db.Open();
        Fill();
    }
    // Twelve rows, N1 to N12, in a table made anew.
    void Fill() {
        mine->ExecuteNative("DROP TABLE IF EXISTS Randuri");
        mine->ExecuteNative("CREATE TABLE Randuri (Id INTEGER PRIMARY KEY, Nume TEXT(10))");
        for (int i = 1; i <= 12; ++i)
            mine->ExecuteNative("INSERT INTO Randuri VALUES (?, ?)",
                                {Variant(i), Variant("N" + std::to_string(i))});
    }
    // Open on the parameters' query and moved onto its row `row` (from 1).
    void OpenOn(Recordset& rs, int row) {
        rs.Open("SELECT a.Id, a.Nume FROM Randuri a WHERE a.Id > ? ORDER BY a.Id", mine,
                adOpenForwardOnly, adLockReadOnly, {Variant(0)});
        for (int i = 1; i < row; ++i) rs.MoveNext();
    }
    void ChangeAsAnotherUser() {
        other->Execute("DELETE FROM Randuri WHERE Id IN (2, 3, 9)");
        other->Execute("UPDATE Randuri SET Nume = Nume & 'x' WHERE Id >= 8");
    }

    test_support::TestDatabase db;
    std::shared_ptr<Connection> mine, other;
};

TEST_F(StepwiseReadOfTwoUsersTest, GoingBackShowsTheRowsOfTheMomentTheReadBegan) {
    using Ask = std::function<std::string(Recordset&)>;
    const std::vector<std::pair<const char*, Ask>> cases = {
        {"MovePrevious", [](Recordset& rs) { return rs.MovePrevious(), Rest(rs, "Nume"); }},
        {"MoveFirst", [](Recordset& rs) { return rs.MoveFirst(), Rest(rs, "Nume"); }},
        {"Filter",
         [](Recordset& rs) {
             rs.Filter(Variant("Id >= 8 Or Id = 2"));
             return std::to_string(rs.RecordCount()) + ":" + Rest(rs, "Nume");
         }},
    };
    const std::string expected[] = {"N9,N10,N11,N12,", "N1,N2,N3,N4,N5,N6,N7,N8,N9,N10,N11,N12,",
                                    "6:N2,N8,N9,N10,N11,N12,"};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        Fill();
        Recordset rs;
        OpenOn(rs, 10);
        ChangeAsAnotherUser();
        EXPECT_EQ(cases[i].second(rs), expected[i]);
    }
}

TEST_F(StepwiseReadOfTwoUsersTest, AfterItsLastRowOnlyMoveFirstRunsTheQueryAgain) {
    Recordset rs;
    OpenOn(rs, 10);
    ChangeAsAnotherUser();
    EXPECT_EQ(Rest(rs, "Nume"), "N10,N11,N12,");
    EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }).Description(), kCannotRestart);
    EXPECT_EQ(ErrorOf([&] { rs.Filter(Variant("Id > 0")); }).Description(), kCannotRestart);
    EXPECT_TRUE(rs.Eof());
    // As the combo's type-ahead does on every key.
    rs.MoveFirst();
    EXPECT_EQ(BusyStatements(*mine), 1);  // read as it moves, as after Open
    EXPECT_EQ(Rest(rs, "Nume"), "N1,N4,N5,N6,N7,N8x,N10x,N11x,N12x,");
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields("Nume").Value().ToString(), "N1");
    // With its connection closed, there is no query to run again.
    Rest(rs, "Nume");
    mine->Close();
    EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }).Description(), kCannotRestart);
}

// What the connection does while a recordset reads: the recordset reads the rest first
// and goes on with the rows of its query as they were when it started.
TEST_F(StepwiseReadTest, TheConnectionsWritesAndTransactionsLeaveTheRowsAsTheyWere) {
    const std::vector<std::pair<const char*, std::function<void(Connection&)>>> cases = {
        {"Execute", [](Connection& c) { c.Execute("DELETE FROM Medici WHERE IdMedic=3"); }},
        {"a statement of its own",
         [](Connection& c) {
             Statement(ConnectionTestAccess::Handle(c), "UPDATE Medici SET DenMedic='Zalau'")
                 .Step();
         }},
        {"a rolled back transaction",
         [](Connection& c) {
             c.BeginTrans();
             c.Execute("INSERT INTO Medici (DenMedic) VALUES ('Cluj')");
             c.RollbackTrans();
         }},
        {"a transaction begun with SQL",
         [](Connection& c) {
             c.ExecuteNative("BEGIN");
             c.ExecuteNative("ROLLBACK");
         }},
        {"a change of the schema",
         [](Connection& c) { c.Execute("ALTER TABLE Medici ADD COLUMN Extra TEXT(10)"); }},
        {"Close", [](Connection& c) { c.Close(); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        test_support::TestDatabase db;
        auto c = db.Open();
        test::CreateSampleSchema(*c);
        Recordset rs;
        rs.Open(kNames, c, adOpenForwardOnly, adLockReadOnly);
        rs.MoveNext();
        act(*c);
        EXPECT_EQ(rs.RecordCount(), 3);
        EXPECT_EQ(Rest(rs), "Arad,Bacau,");
        EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }).Description(), kCannotRestart);
    }
}

// A caller's transaction begun with native SQL ends while a recordset reads, by a ROLLBACK,
// COMMIT or END however commented; or the caller attaches or detaches a file: the
// recordset reads the rest first, and gives the rows of its Open, the caller's own
// inserted row included (SQLite lets a read go on after a ROLLBACK, with the rows it left).
TEST_F(StepwiseReadTest, ANativeEndOfTransactionLeavesTheRowsAsTheyWere) {
    const std::string outside = db->Folder().File("alt.db");
    schema::CreateOutsideFile(outside, "CREATE TABLE x (v TEXT)");
    const std::vector<std::string> ends{
        "ROLLBACK",
        "/* note */ ROLLBACK",
        "-- note\nROLLBACK",
        "COMMIT",
        "/* note */ COMMIT",
        "END",
        "-- note\nEND",
        "/* note */ ATTACH DATABASE ? AS y",
        "/* note */ DETACH DATABASE y",
    };
    for (const std::string& end : ends) {
        SCOPED_TRACE(end);
        conn->ExecuteNative("DROP TABLE IF EXISTS t");
        conn->ExecuteNative("CREATE TABLE t (v TEXT)");
        for (const char* v : {"a", "b", "c"})
            conn->ExecuteNative("INSERT INTO t (v) VALUES (?)", {Variant(v)});
        const bool attaches = end.find("ATTACH") != std::string::npos;
        const bool detaches = end.find("DETACH") != std::string::npos;
        if (detaches) conn->ExecuteNative("ATTACH DATABASE ? AS y", {Variant(outside)});
        if (!attaches && !detaches) conn->ExecuteNative("BEGIN");
        conn->ExecuteNative("INSERT INTO t (v) VALUES ('d')");
        Recordset rs;
        Open(rs, "SELECT a.v FROM t a");
        EXPECT_EQ(rs.Fields("v").Value().ToString(), "a");
        conn->ExecuteNative(
            end, attaches ? std::vector<Variant>{Variant(outside)} : std::vector<Variant>{});
        EXPECT_EQ(BusyStatements(*conn), 0);
        EXPECT_EQ(Rest(rs, "v"), "a,b,c,d,");
        if (attaches) conn->ExecuteNative("DETACH DATABASE y");
    }
}

// A caller's function that the query calls runs inside the recordset's step. What would
// have the recordset read its rest there (a write into another table or into the one read,
// a transaction, a close, a move of the recordset) is refused, for its statement cannot be
// stepped from inside its own step: the read stops with that error where it was, the rows
// before stand, and nothing is written. Outside the step, between two rows, a write has the
// recordset read its rest first, as always: a refusal met in that read waits for the move
// past the rows read.
TEST_F(StepwiseReadTest, AFunctionItsQueryCallsCannotWriteInsideItsStep) {
    struct Case {
        const char* name;
        std::function<void()> act;  // what the function does at its call `at`: refused
        int at;
        bool writeBetween;  // the caller inserts into u between the second and the third row
        std::string ids;    // the rows read before the refusal, or all of them
    };
    Connection* c = conn.get();  // the function lives in the connection: it holds none
    Recordset* reading = nullptr;
    const auto insertElsewhere = [c] { c->ExecuteNative("INSERT INTO u (a) VALUES (1)"); };
    std::string all;
    for (int i = 1; i <= 30; ++i) all += std::to_string(i) + ",";
    const std::vector<Case> cases = {
        {"an insert into another table", insertElsewhere, 3, false, "1,2,"},
        {"an insert into the table read",
         [c] { c->ExecuteNative("INSERT INTO t (v) VALUES ('n')"); }, 3, false, "1,2,"},
        {"a delete from the table read", [c] { c->ExecuteNative("DELETE FROM t WHERE id > 25"); },
         3, false, "1,2,"},
        {"BeginTrans", [c] { c->BeginTrans(); }, 3, false, "1,2,"},
        {"Close", [c] { c->Close(); }, 3, false, "1,2,"},
        {"the recordset's RecordCount", [&reading] { reading->RecordCount(); }, 3, false, "1,2,"},
        {"the recordset's MoveNext", [&reading] { reading->MoveNext(); }, 3, false, "1,2,"},
        {"an insert at the first row", insertElsewhere, 1, false, ""},
        {"a write inside the read of the rest", insertElsewhere, 3, true, "1,2,"},
        {"nothing", nullptr, 0, false, all},
        {"nothing, with a write between two rows", nullptr, 0, true, all},
    };
    const Case* current = nullptr;
    int calls = 0;
    conn->RegisterFunction("wr", 1, [&](const std::vector<Variant>& arguments) {
        if (++calls == current->at && current->act) current->act();
        return arguments[0];
    });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        conn->ExecuteNative("DROP TABLE IF EXISTS t");
        conn->ExecuteNative("DROP TABLE IF EXISTS u");
        conn->ExecuteNative("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
        conn->ExecuteNative("CREATE TABLE u (a LONG)");
        conn->ExecuteNative(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
            "INSERT INTO t (id, v) SELECT i, 'v' || i FROM n");
        current = &k;
        calls = 0;
        Recordset rs;
        reading = &rs;
        std::string ids;
        const auto read = [&] {
            Open(rs, "SELECT a.id, wr(a.v) AS w FROM t a ORDER BY a.id");
            for (; !rs.Eof(); rs.MoveNext()) {
                const std::string id = rs.Fields("id").Value().ToString();
                ids += id + ",";
                EXPECT_EQ(rs.Fields("w").Value().ToString(), "v" + id);
                if (k.writeBetween && id == "2") insertElsewhere();
            }
        };
        if (k.act) {
            EXPECT_EQ(ErrorOf(read).Description(), texts::kInsideReadStep);
        } else {
            read();
        }
        EXPECT_EQ(ids, k.ids);
        ASSERT_EQ(conn->State(), adStateOpen);
        EXPECT_EQ(conn->TransactionLevel(), 0);
        EXPECT_EQ(BusyStatements(*conn), 0);
        EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM t"), "30");
        EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM u"), k.writeBetween ? "1" : "0");
    }
}

TEST_F(StepwiseReadTest, ADisconnectedRecordsetKeepsItsRows) {
    Recordset rs;
    Open(rs);
    rs.ActiveConnection(nullptr);
    conn->Execute("DELETE FROM Fise");
    conn->Execute("DELETE FROM Medici");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(Rest(rs), "Alba,Arad,Bacau,");
}

TEST_F(StepwiseReadTest, TwoOpensOfOneStatementReadApartAndShareItsColumnsInTurn) {
    Recordset outer;
    Open(outer);
    const Field* first = &outer.Fields(1);
    std::string seen;
    for (; !outer.Eof(); outer.MoveNext()) {
        Recordset inner;
        Open(inner);
        seen += outer.Fields(1).Value().ToString() + ":" + Rest(inner);
        EXPECT_EQ(BusyStatements(*conn), 1);  // the outer one still reads as it goes
    }
    EXPECT_EQ(seen, "Alba:Alba,Arad,Bacau,Arad:Alba,Arad,Bacau,Bacau:Alba,Arad,Bacau,");
    outer.Close();
    // Opened again, the statement comes with the columns built before.
    Recordset again;
    Open(again);
    EXPECT_EQ(&again.Fields(1), first);
    EXPECT_EQ(Rest(again), "Alba,Arad,Bacau,");
    again.Close();
    // A change of the table's columns builds them anew.
    conn->Execute("ALTER TABLE Medici ADD COLUMN Extra TEXT(10)");
    Recordset all;
    Open(all, "SELECT a.* FROM Medici a");
    EXPECT_EQ(all.FieldCount(), 12);
    EXPECT_EQ(all.Fields(11).Name(), "Extra");
}

TEST_F(StepwiseReadTest, AnErrorInALaterRowIsRaisedWhereTheRowIsRead) {
    conn->Execute("UPDATE Medici SET CodParafa='X' WHERE IdMedic=2");
    const std::string sql =
        "SELECT a.DenMedic, Clng(a.CodParafa) AS Cod FROM Medici a ORDER BY a.IdMedic";
    conn->Execute("UPDATE Medici SET CodParafa='100' WHERE IdMedic=1");
    Recordset rs;
    Open(rs, sql);
    EXPECT_EQ(rs.Fields("Cod").Value().ToLong(), 100);
    EXPECT_NE(ErrorOf([&] { rs.MoveNext(); }).Description().find("mismatch"), std::string::npos);
    EXPECT_TRUE(rs.Eof());

    // Read at a write, the error waits for the move onto the row that failed.
    Recordset later;
    Open(later, sql);
    conn->Execute("DELETE FROM Fise");
    EXPECT_EQ(later.Fields("Cod").Value().ToLong(), 100);
    EXPECT_NE(ErrorOf([&] { later.MoveNext(); }).Description().find("mismatch"), std::string::npos);

    // Going back reads the rows again: a later row's error leaves it reading where it was.
    conn->Execute("UPDATE Medici SET CodParafa='200' WHERE IdMedic=2");
    conn->Execute("UPDATE Medici SET CodParafa='Y' WHERE IdMedic=3");
    Recordset back;
    Open(back, sql);
    back.MoveNext();
    EXPECT_NE(ErrorOf([&] { back.MovePrevious(); }).Description().find("mismatch"),
              std::string::npos);
    EXPECT_EQ(back.Fields("Cod").Value().ToLong(), 200);
    EXPECT_NE(ErrorOf([&] { back.MoveNext(); }).Description().find("mismatch"), std::string::npos);
}

}  // namespace
}  // namespace ado
