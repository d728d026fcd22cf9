// The translator against a real SQLite database: the Jet statements of the system, quoted
// as the system writes them, translated and run on small tables.
#include "platform/ado/jet_sql.h"
#include "platform/ado/internal/jet_sql_tokenizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "platform/automation/ole_date.h"

namespace ado::jet_sql {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Turns date parts into the automation date that FromParts yields and writes it as text. Tests can
// then splice it into INSERT ... VALUES as a numeric literal, so each DATETIME column holds the
// REAL day count that the translated #m/d/yyyy# literals are compared against.
std::string Date(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return automation::FormatGeneral(automation::FromParts({y, m, d, h, n, s}).value, 17);
}

// A temporary folder with SQLite files on which the translated statements run, attaching
// what a statement's IN clauses name as the data layer does.
class JetSqlTest : public ::testing::Test {
  protected:
    // Each test gets a fresh folder. mkdtemp rewrites the trailing XXXXXX of the pattern in place,
    // which is why the string's own buffer is passed, and a null result stops SetUp through ASSERT
    // before dir_ is set. app.db is opened last and becomes the connection that Query(jet) and
    // Failure(jet) use when no other is named.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jet-sql-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        app_ = Open("app.db");
    }
    // Connections are closed before the folder is removed, so no SQLite file is still held open
    // when remove_all deletes it. Every connection made through Open is in open_, including the
    // fixtures' extra files.
    void TearDown() override {
        for (sqlite3* db : open_) sqlite3_close(db);
        fs::remove_all(dir_);
    }

    // The same path text serves both the connection and the IN 'path' clauses the tests build, so
    // an attachment made from a translation names exactly the file a fixture opened.
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Every connection gets RegisterFunctions on the test's thread, which owns it. The translated
    // SQL calls functions and the JETTEXT collation that exist only after that call, so a
    // connection opened any other way could not run it.
    sqlite3* Open(const std::string& name) {
        sqlite3* db = nullptr;
        // EXPECT rather than ASSERT because the helper returns a value; the handle is still
        // recorded below, so TearDown closes whatever handle sqlite3_open handed back even when
        // opening failed.
        EXPECT_EQ(sqlite3_open(PathOf(name).c_str(), &db), SQLITE_OK);
        open_.push_back(db);
        Exec(db, "PRAGMA synchronous=OFF");  // throw-away files
        RegisterFunctions(db);
        return db;
    }

    // Runs a whole script of statements through sqlite3_exec, which stops at the first one that
    // fails. ASSERT inside a void helper ends only the helper, so the calling test goes on, and
    // the message shows SQLite's error and the script.
    static void Exec(sqlite3* db, const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql;
    }

    static void Attach(sqlite3* db, const Translation& t) {
        for (const Attachment& a : t.attachments) {
            bool attached = false;
            sqlite3_stmt* list = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr);
            while (sqlite3_step(list) == SQLITE_ROW)
                if (a.schema == reinterpret_cast<const char*>(sqlite3_column_text(list, 1)))
                    attached = true;
            sqlite3_finalize(list);
            if (attached) continue;
            // Only the path is bound as a parameter, so any characters in it reach ATTACH
            // unaltered. The schema name is pasted into the text because an identifier cannot be
            // bound; by Attachment's rule it is "x" followed by hex digits.
            sqlite3_stmt* stmt = nullptr;
            ASSERT_EQ(
                sqlite3_prepare_v2(db, ("ATTACH ? AS " + a.schema).c_str(), -1, &stmt, nullptr),
                SQLITE_OK);
            sqlite3_bind_text(stmt, 1, a.path.c_str(), -1, SQLITE_TRANSIENT);
            // A failed ATTACH stops this helper with SQLite's message.
            ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
        }
    }

    // Runs translated SQL; the rows as "a|b|c" texts (Null as "<null>").
    static std::vector<std::string> RunSql(sqlite3* db, const std::string& sql,
                                           const std::vector<std::string>& params = {}) {
        // Prepares only the first statement of sql. A prepare error becomes a test failure and an
        // empty result, so an ElementsAre check on the rows fails as well instead of passing.
        std::vector<std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql;
            return rows;
        }
        // Parameters are bound as text in order; SQLite numbers them from 1, hence i + 1, and
        // SQLITE_TRANSIENT makes it copy each string.
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1,
                              SQLITE_TRANSIENT);
        int rc;
        // Each value is read back as SQLite's text form of it: a REAL prints as "8.0" and an
        // integer as "8", which is how the expected rows tell Double results from whole ones.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (c) row += '|';
                // sqlite3_column_text returns a null pointer for an SQL NULL, which is written as
                // "<null>".
                const unsigned char* text = sqlite3_column_text(stmt, c);
                row += text ? reinterpret_cast<const char*>(text) : "<null>";
            }
            rows.push_back(row);
        }
        // A step that ends in an error rather than SQLITE_DONE, such as a registered function
        // refusing a value, is reported here; the rows read before it are still returned.
        if (rc != SQLITE_DONE) ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql;
        sqlite3_finalize(stmt);
        return rows;
    }

    // Translate(jet) is the untyped, cached translation. Its attachments are made before the SQL
    // runs, since the SQL names tables as schema.table and cannot prepare while that schema is not
    // attached.
    std::vector<std::string> Query(sqlite3* db, std::string_view jet,
                                   const std::vector<std::string>& params = {}) {
        auto t = Translate(jet);
        Attach(db, *t);
        // Only t->sql runs; sqlWithRowid and the crosstab fields are read by the tests that need
        // them.
        return RunSql(db, t->sql, params);
    }
    std::vector<std::string> Query(std::string_view jet) { return Query(app_, jet); }

    // sqlite3_changes gives the rows changed by the connection's most recent INSERT, UPDATE or
    // DELETE, which is the count a write statement's Run returns; any rows the statement yields
    // are discarded.
    int Run(sqlite3* db, std::string_view jet) {
        Query(db, jet);
        return sqlite3_changes(db);
    }

    // The description of the failure of a statement, whether the translator or SQLite
    // refuses it ("" when it runs).
    std::string Failure(sqlite3* db, std::string_view jet) {
        // Translation errors are caught first and must carry errors::kProviderError. Otherwise the
        // statement is prepared and stepped to the end with its rows discarded, so a failure that
        // shows only while rows are read, like a subquery finding two rows, is caught too.
        std::shared_ptr<const Translation> t;
        try {
            t = Translate(jet);
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.Number(), automation::errors::kProviderError);
            return e.Description();
        }
        Attach(db, *t);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, t->sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        // The message is taken while the statement is still live, before sqlite3_finalize.
        std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        return error;
    }
    // The same check on the application connection.
    std::string Failure(std::string_view jet) { return Failure(app_, jet); }

    // The temporary folder; every SQLite file of a test lives in it.
    fs::path dir_;
    // Every connection Open made, closed by TearDown.
    std::vector<sqlite3*> open_;
    // The connection on app.db that the one-argument helpers use.
    sqlite3* app_ = nullptr;
};

// --- nomenclature lookups ------------------------------------------------------------------

class NomenclatureTest : public JetSqlTest {
  protected:
    // Tables are declared with Jet type names such as TEXT(50), LONG and YESNO, which SQLite
    // accepts as written. Text columns use COLLATE NOCASE. The rows hold the edge cases the tests
    // read: a Null DenSpital, Yes/No values -1 and 0, a Null financing id, a code 'X1' that is no
    // number, and Romanian letters for the sort order.
    void SetUp() override {
        JetSqlTest::SetUp();
        Exec(app_, R"(
            CREATE TABLE Lista_Utilizatori (IdUtilizator INTEGER PRIMARY KEY AUTOINCREMENT,
                DenUtilizator TEXT(50) COLLATE NOCASE, Parola TEXT(50) COLLATE NOCASE);
            INSERT INTO Lista_Utilizatori VALUES (7, 'pulvesto', 'x'), (8, 'Ștefan', 'y');
            CREATE TABLE Lista_Spitale___Filtrat (IdSpital INTEGER PRIMARY KEY, CodSpital TEXT(20)
                COLLATE NOCASE, DenSpital TEXT(100) COLLATE NOCASE, IdJudet LONG,
                Implicit YESNO NOT NULL DEFAULT 0);
            INSERT INTO Lista_Spitale___Filtrat VALUES (1, '0012', 'Spital Unu', 12, 0),
                (2, '0034', NULL, 12, -1), (3, 'X1', 'Spital Trei', 5, 0);
            CREATE TABLE Lista_Sectii (CodSectie TEXT(10) COLLATE NOCASE,
                DenSectie TEXT(100) COLLATE NOCASE, Acut YESNO NOT NULL DEFAULT 0);
            INSERT INTO Lista_Sectii VALUES ('1010', 'Interne', -1), ('1020', 'Chirurgie', 0),
                ('1030', 'Pediatrie', -1);
            CREATE TABLE Lista_Sectii___Filtrat (IdSectie INTEGER PRIMARY KEY, IdSpital LONG,
                CodSectie TEXT(10) COLLATE NOCASE, NumarSectie LONG, IdTipSectie LONG,
                IdTipFinantareSectie LONG);
            INSERT INTO Lista_Sectii___Filtrat VALUES (11, 5, '1020', 2, 1, NULL),
                (12, 5, '1010', 1, 3, 1), (13, 5, '1030', 1, 2, 1), (14, 6, '1010', 1, 1, 2);
            CREATE TABLE Lista_TipFinantareSectie (IdTipFinantareSectie LONG,
                DenTipFinantareSectie TEXT(50));
            INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget'), (2, 'CAS');
            CREATE TABLE Lista_Diagnostice (IdDiagnostic INTEGER PRIMARY KEY,
                CodDiagnostic TEXT(10) COLLATE NOCASE, DenDiagnostic TEXT(200) COLLATE NOCASE);
            INSERT INTO Lista_Diagnostice VALUES (42, 'A01', 'Febra tifoida'),
                (43, 'A02', 'Salmoneloza'), (44, 'B01', 'Varicela');
            CREATE TABLE Lista_Diagnostice___Cod1Cod2 (CodDiagnostic1 TEXT(10) COLLATE NOCASE,
                CodDiagnostic2 TEXT(10) COLLATE NOCASE);
            INSERT INTO Lista_Diagnostice___Cod1Cod2 VALUES ('A01', 'B01'), ('A01', 'A02'),
                ('A02', 'A01');
            CREATE TABLE Lista_Localitati (CodLocalitateSIRUTA LONG, DenLocalitateSIRUTA TEXT(100)
                COLLATE NOCASE, Mediu TEXT(10) COLLATE NOCASE, IdJudet LONG);
            INSERT INTO Lista_Localitati VALUES (100, 'Zalău', 'Urban', 12),
                (101, 'șimleu', 'Urban', 12), (102, 'Sărmășag', 'Rural', 12),
                (103, 'Surduc', 'Rural', 12), (104, 'Afara', 'Rural', -1);
        )");
    }
};

// Text compares keep case apart from a column's own collation, so the 'PULVESTO' match comes from
// DenUtilizator's COLLATE NOCASE. The second query spells the column Denutilizator and still
// resolves, and keyword case (Where, WHERE) does not matter.
TEST_F(NomenclatureTest, LoginQueryIgnoresCaseOfKeywordsNamesAndText) {
    EXPECT_THAT(Query("SELECT a.IdUtilizator, a.DenUtilizator, a.Parola FROM Lista_Utilizatori a "
                      "Where a.DenUtilizator='PULVESTO'"),
                ElementsAre("7|pulvesto|x"));
    EXPECT_THAT(
        Query("SELECT a.IdUtilizator FROM Lista_Utilizatori a Where a.Denutilizator='pulvesto'"),
        ElementsAre("7"));
    EXPECT_THAT(Query("SELECT a.IdUtilizator, a.DenUtilizator, a.Parola FROM Lista_Utilizatori a "
                      "WHERE  a.IdUtilizator=7"),
                ElementsAre("7|pulvesto|x"));
}

// + on two texts joins them but gives Null when either side is Null. Hospital 2 has a Null
// DenSpital, so its whole DenumireSpital is Null, unlike & further below.
TEST_F(NomenclatureTest, PlusJoinsTextAndPropagatesNull) {
    EXPECT_THAT(Query("SELECT a.IdSpital, a.CodSpital + ' - ' + a.DenSpital As DenumireSpital FROM "
                      "Lista_Spitale___Filtrat a Order By a.IdSpital"),
                ElementsAre("1|0012 - Spital Unu", "2|<null>", "3|X1 - Spital Trei"));
    // Implicit is unqualified and Yes/No. Hospital 2 stores -1, Jet's True, so comparing with -1
    // finds only it.
    EXPECT_THAT(Query("SELECT a.IdSpital FROM Lista_Spitale___Filtrat a Where Implicit=-1"),
                ElementsAre("2"));
}

// Hospital 5 has wards 11 (1020, type 1), 12 (1010, type 3) and 13 (1030, type 2). Type 2 is
// outside In (1,3), so 12 and 11 remain, ordered by '1010' before '1020'. IIf reads the Yes/No
// Acut, giving 'Acuti' for -1 and 'Cronici' for 0, and Cstr turns NumarSectie into text so that +
// joins texts only.
TEST_F(NomenclatureTest, WardComboWithIIfCStrAndInList) {
    EXPECT_THAT(
        Query(
            "Select a.IdSectie, b.DenSectie + ' (' + iif(b.Acut, 'Acuti', 'Cronici') + ')' + ' -- "
            "' "
            "+ Cstr(a.NumarSectie) + '--' + b.CodSectie As DenSectie From Lista_Sectii___Filtrat a "
            "Inner Join Lista_Sectii b On a.CodSectie=b.CodSectie Where a.IdSpital=5 And "
            "a.IdTipSectie In (1,3) Order By b.CodSectie, a.NumarSectie"),
        ElementsAre("12|Interne (Acuti) -- 1--1010", "11|Chirurgie (Cronici) -- 2--1020"));
}

// A parenthesised INNER JOIN followed by a LEFT JOIN. Ward 11 has a Null IdTipFinantareSectie, so
// the LEFT JOIN leaves c's column Null, and clng turns the code '1020' into the number 1020.
TEST_F(NomenclatureTest, CLngReadsCodesAndRefusesTextThatIsNoNumber) {
    EXPECT_THAT(
        Query("SELECT a.IdSectie As IdSectieFiltrat, a.IdSpital, clng(b.CodSectie) As IdSectie, "
              "c.DenTipFinantareSectie FROM (Lista_Sectii AS b INNER JOIN "
              "Lista_Sectii___Filtrat AS a ON b.CodSectie = a.CodSectie) LEFT JOIN "
              "Lista_TipFinantareSectie AS c ON a.IdTipFinantareSectie = "
              "c.IdTipFinantareSectie WHERE a.IdSpital=5 Order By a.IdSectie"),
        ElementsAre("11|5|1020|<null>", "12|5|1010|Buget", "13|5|1030|Buget"));
    // The query names Lista_Spitale, which exists only after the next line. The untyped
    // translation reads no schema, so the statement text can be built first.
    const std::string query =
        "SELECT clng(a.CodSpital) As IdSpital, a.CodSpital, a.DenSpital, a.IdJudet FROM "
        "Lista_Spitale a WHERE Clng(a.CodSpital)=12";
    // A copy of the filtered list, including the row whose code 'X1' is no number.
    Exec(app_, "CREATE TABLE Lista_Spitale AS SELECT * FROM Lista_Spitale___Filtrat");
    // The WHERE applies Clng to every row, so 'X1' fails the statement with Jet's text. The
    // failure comes while rows are read, not at translation, since the same text runs below once
    // that row is gone.
    EXPECT_EQ(Failure(query), "Data type mismatch in criteria expression.");
    Exec(app_, "DELETE FROM Lista_Spitale WHERE CodSpital='X1'");
    // The codes left are '0012' and '0034'; Clng reads them as 12 and 34, so only hospital 1
    // matches 12.
    EXPECT_THAT(Query(query), ElementsAre("12|0012|Spital Unu|12"));
}

// Diagnosis 42 is 'A01', whose pairs are ('A01','B01') and ('A01','A02'), so a meets A02 (43) and
// B01 (44). The second query writes Left with a blank before its parenthesis and it still parses
// as a call.
TEST_F(NomenclatureTest, NestedJoinAndLeftWithABlankBeforeTheParenthesis) {
    EXPECT_THAT(
        Query(
            "SELECT a.IdDiagnostic, a.CodDiagnostic + ' -- ' + a.DenDiagnostic As DenDiagnostic "
            "FROM Lista_Diagnostice a INNER JOIN (Lista_Diagnostice c INNER JOIN "
            "Lista_Diagnostice___Cod1Cod2 b ON c.CodDiagnostic = b.CodDiagnostic1) ON "
            "a.CodDiagnostic = b.CodDiagnostic2 Where c.IdDiagnostic=42 Order By a.CodDiagnostic"),
        ElementsAre("43|A02 -- Salmoneloza", "44|B01 -- Varicela"));
    // Sorted as Jet sorts: case ignored, ă after a, ș after s.
    EXPECT_THAT(
        Query("SELECT a.CodLocalitateSIRUTA As IdLocalitate, a.DenLocalitateSIRUTA + ' - ' + "
              "Left (a.Mediu,1) As DenLocalitate FROM Lista_Localitati a Where a.IdJudet=12 "
              "Order By a.DenLocalitateSIRUTA"),
        ElementsAre("102|Sărmășag - R", "103|Surduc - R", "101|șimleu - U", "100|Zalău - U"));
    // A negative number in the criteria: only 'Afara' has IdJudet -1.
    EXPECT_THAT(Query("SELECT a.DenLocalitateSIRUTA FROM Lista_Localitati a Where a.IdJudet=-1"),
                ElementsAre("Afara"));
}

// The head stops before WHERE; each case appends a caller's clause with Jet literals, as the
// system builds its lists.
TEST_F(NomenclatureTest, CallerClauseWithJetLiteralsAppended) {
    const std::string head =
        "SELECT a.IdMedic, a.DenMedic FROM Medici a Left Join Specialitati b On "
        "a.IdSpecialitate=b.IdSpecialitate ";
    // Specialitati stays empty, so the LEFT JOIN keeps every doctor with a Null b side.
    Exec(app_, R"(
        CREATE TABLE Specialitati (IdSpecialitate INTEGER PRIMARY KEY, DenSpecialitate TEXT);
        CREATE TABLE Medici (IdMedic INTEGER PRIMARY KEY, DenMedic TEXT(50) COLLATE NOCASE,
            IdSpecialitate LONG, Activ YESNO NOT NULL DEFAULT 0, DataAngajare DATETIME);)");
    // Dates go in as REALs from Date(); Ionescu has none, for the Is Null case.
    Exec(app_, "INSERT INTO Medici VALUES (1, 'Pop Ion', 1, -1, " + Date(2008, 1, 1) +
                   "), (2, 'Popa Ana', 1, 0, " + Date(2009, 3, 31, 23, 30) +
                   "), (3, 'Ionescu', 2, -1, NULL)");
    // A double-quoted string is a text literal in Jet, and * is Jet's wildcard. 'pop*' matches
    // both Pop Ion and Popa Ana through NOCASE, and Activ=True (-1) keeps only Ion.
    EXPECT_THAT(Query(head + "WHERE a.DenMedic LIKE \"pop*\" AND a.Activ=True"),
                ElementsAre("1|Pop Ion"));
    // Activ=False finds Popa Ana and Is Null finds Ionescu; DESC puts 'Popa Ana' first.
    EXPECT_THAT(
        Query(head + "Where a.Activ=False Or a.DataAngajare Is Null Order By a.DenMedic DESC"),
        ElementsAre("2|Popa Ana", "3|Ionescu"));
    // The upper bound carries a time. Popa Ana was hired on 3/31/2009 at 23:30, which a bare
    // #3/31/2009# (midnight) would leave out.
    EXPECT_THAT(Query(head + "Where a.DataAngajare Between #3/1/2009# And #3/31/2009 23:59:59#"),
                ElementsAre("2|Popa Ana"));
    // The year-first layout. Pop Ion's date is exactly 2008-01-01 00:00, which >= keeps.
    EXPECT_THAT(
        Query(head +
              "where a.DataAngajare >= #2008/01/01# and a.DataAngajare <=#2008/01/31 23:59# "),
        ElementsAre("1|Pop Ion"));
    EXPECT_THAT(Query(head + "WHERE [a].[DenMedic] Like 'Pop I?n' Or a.DenMedic Like '[!A-O]*a' "
                             "ORDER BY a.IdMedic"),
                ElementsAre("1|Pop Ion", "2|Popa Ana"));
}

// & prints Null as nothing and numbers in their short form: the Double 2.0 prints as 2 and 1E16 as
// 1E+16. The query has no ORDER BY, so the expected rows follow the insertion order.
TEST_F(NomenclatureTest, ConcatenationWithAmpersandPrintsNullAsEmptyAndNumbersAsBasic) {
    Exec(app_,
         "CREATE TABLE N (a TEXT, b LONG, c DOUBLE); INSERT INTO N VALUES (NULL, 2, 2.0), "
         "('x', NULL, 0.5), ('y', -3, 1E+16)");
    EXPECT_THAT(Query("SELECT a & ' -- ' & b & ' -- ' & c AS L FROM N"),
                ElementsAre(" -- 2 -- 2", "x --  -- 0.5", "y -- -3 -- 1E+16"));
}

// Ward 11's Null IdTipFinantareSectie finds no row, so its subquery gives Null; wards 12 and 13
// find 'Buget'.
TEST_F(NomenclatureTest, ScalarSubqueriesGiveNullForNoRowAndFailOnTwo) {
    const std::string query =
        "SELECT a.IdSectie, (Select x.DenTipFinantareSectie From Lista_TipFinantareSectie x Where "
        "x.IdTipFinantareSectie=a.IdTipFinantareSectie) As DenTipFinantareSectie FROM "
        "Lista_Sectii___Filtrat a Where a.IdSpital=5 ORDER By a.IdSectie";
    EXPECT_THAT(Query(query), ElementsAre("11|<null>", "12|Buget", "13|Buget"));
    // A second type with id 1 makes the subquery of wards 12 and 13 find two rows.
    Exec(app_, "INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Alt')");
    // Jet refuses such a subquery instead of taking its first row; the error appears while the
    // statement runs.
    EXPECT_EQ(Failure(query), "At most one record can be returned by this subquery.");
    // An aggregate, TOP 1 and a subquery under Exists or In may see many rows.
    EXPECT_THAT(
        Query("SELECT (Select Count(*) From Lista_TipFinantareSectie x) AS n, (Select Top 1 "
              "x.DenTipFinantareSectie From Lista_TipFinantareSectie x Order By "
              "x.IdTipFinantareSectie DESC) AS d, a.IdSpital IN (Select y.IdSpital From "
              "Lista_Spitale___Filtrat y) AS i FROM Lista_Spitale___Filtrat a WHERE "
              "a.IdSpital=1"),
        ElementsAre("3|CAS|-1"));
}

// --- statements of the exchange passes -------------------------------------------------------

class ExchangeTest : public JetSqlTest {
  protected:
    // Two files with the same tables and different ids. Hospital codes H1/H2 and doctor stamps are
    // shared, but ids are not: application hospital 1 is the old file's 10. When one statement
    // reads both files, only each table's schema qualification keeps their rows apart. old.db also
    // gets its own connection, so the export test can run statements on it.
    void SetUp() override {
        JetSqlTest::SetUp();
        old_ = Open("old.db");
        for (sqlite3* db : {app_, old_})
            Exec(db, R"(
                CREATE TABLE Lista_Spitale___Filtrat (IdSpital INTEGER PRIMARY KEY,
                    CodSpital TEXT(20) COLLATE NOCASE);
                CREATE TABLE Medici (IdMedic INTEGER PRIMARY KEY, CodParafa TEXT(10));
                CREATE TABLE Fise___SZ (IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT,
                    CazID TEXT(40), IdSpital LONG, IdMedic LONG, DataInchidereFisa DATETIME,
                    IdUtilizator LONG);
                CREATE TABLE Pacient_Vizite___SZ (IdPacientVizita INTEGER PRIMARY KEY
                    AUTOINCREMENT, IdPacientFisa LONG, DataVizita DATETIME, Descriere TEXT);)");
        // Same names, other rows: the application's hospital 1 is the old file's 10.
        Exec(app_, R"(INSERT INTO Lista_Spitale___Filtrat VALUES (1, 'H1'), (2, 'H2');
                      INSERT INTO Medici VALUES (5, 'P5'), (6, 'P6');)");
        Exec(old_, R"(INSERT INTO Lista_Spitale___Filtrat VALUES (10, 'H1'), (20, 'H2');
                      INSERT INTO Medici VALUES (50, 'P6'), (60, 'P9');)");
        Exec(app_, "INSERT INTO Fise___SZ VALUES (1, 'C1', 1, 5, " + Date(2008, 5, 1) +
                       ", 3), (2, 'C9', 2, 6, " + Date(2008, 5, 2) + ", 3)");
        // Four old sheets: C1 and C2 closed in 2008, C3 one second before 1/1/2008, and C4 with no
        // date. A >= #1/1/2008# filter therefore takes only C1 and C2.
        Exec(old_, "INSERT INTO Fise___SZ VALUES (1, 'C1', 10, 50, " + Date(2008, 1, 1) +
                       ", 4), (2, 'C2', 20, 60, " + Date(2008, 2, 1) + ", 4), (3, 'C3', 10, 50, " +
                       Date(2007, 12, 31, 23, 59, 59) + ", 4), (4, 'C4', 10, 50, NULL, 4)");
        // Visits v1, v2 and v3 belong to old sheets 1, 2 and 3.
        Exec(old_, "INSERT INTO Pacient_Vizite___SZ VALUES (1, 1, " + Date(2008, 1, 2) +
                       ", 'v1'), (2, 2, " + Date(2008, 2, 3) + ", 'v2'), (3, 3, " +
                       Date(2007, 12, 31) + ", 'v3')");
    }

    // The IN clause as the system writes it, with the path in single quotes.
    std::string In() const { return "IN '" + PathOf("old.db") + "'"; }

    sqlite3* old_ = nullptr;
};

TEST_F(ExchangeTest, TakeOverDeletesKnownSheetsThenInsertsTranslatingCodes) {
    // C1 exists in both files, so the DELETE removes the application's C1 and keeps C9. The
    // innermost SELECT reads the old file through IN. The Exists subquery names no file and reads
    // the application's own Fise___SZ, because an IN clause covers only its own FROM clause.
    // Exists(...)=True compares with -1.
    const std::string del =
        "DELETE a.* \r\nFROM Fise___SZ a\r\nInner Join\r\n(\r\nSELECT a.CazID\r\nFROM\r\n(\r\n"
        "   SELECT a.CazID\r\n   FROM\r\n   (\r\n       SELECT a.CazID FROM Fise___SZ a " +
        In() +
        "\r\n   ) a\r\n   WHERE Exists(Select x.CazID From Fise___SZ x Where "
        "x.CazID=a.CazID)=True\r\n) a\r\n) b On a.CazID=b.CazID";
    Run(app_, del);
    EXPECT_THAT(Query("Select CazID From Fise___SZ"), ElementsAre("C9"));

    // Statement A: three nested selections; the innermost reads the old file, the middle
    // translates its codes through the application's own lists.
    const std::string insert =
        "INSERT INTO Fise___SZ(CazID, IdSpital, IdMedic, DataInchidereFisa, IdUtilizator)\r\n"
        "SELECT a.CazID, a.IdSpital, a.IdMedic, a.DataInchidereFisa, "
        "a.IdUtilizator\r\nFROM\r\n(\r\n"
        "SELECT a.CazID, (Select x.IdSpital From Lista_Spitale___Filtrat x Where "
        "x.CodSpital=a.CodSpital) As IdSpital, (Select x.IdMedic From Medici x Where "
        "x.CodParafa=a.CodMedic) As IdMedic, 1 As IdUtilizator, "
        "a.DataInchidereFisa\r\nFROM\r\n(\r\n"
        "SELECT a.CazID, b.CodSpital, a.DataInchidereFisa, (Select CodParafa from Medici x " +
        In() +
        " Where x.IdMedic=a.IdMedic) As CodMedic FROM Lista_Spitale___Filtrat AS b INNER JOIN "
        "Fise___SZ AS a ON b.IdSpital = a.IdSpital\r\n" +
        In() + "\r\nWHERE a.DataInchidereFisa>=#1/1/2008#\r\n) a \r\n) a";
    // The old sheets from 2008 are C1 (hospital 10, doctor 50) and C2 (20, 60). The innermost
    // level gives their codes H1/P6 and H2/P9. The middle one maps H1 to 1, H2 to 2 and P6 to
    // doctor 6, while P9 is in no application list, so its IdMedic becomes Null.
    EXPECT_EQ(Run(app_, insert), 2);
    // C9 keeps its user 3; C1 and C2 take the literal 1 As IdUtilizator.
    EXPECT_THAT(Query("Select CazID, IdSpital, IdMedic, IdUtilizator From Fise___SZ Order "
                      "By CazID"),
                ElementsAre("C1|1|6|1", "C2|2|<null>|1", "C9|2|6|3"));

    // Statement C: the visits of the sheets taken over, in the old file's order.
    const std::string visits =
        "INSERT INTO Pacient_Vizite___SZ(IdPacientFisa, DataVizita, Descriere)\r\nSELECT "
        "a.IdPacientFisa, b.DataVizita, b.Descriere\r\nFROM Fise___SZ a\r\nInner Join\r\n"
        "(\r\nSELECT a.IdPacientVizita, b.CazID, a.DataVizita, a.Descriere FROM "
        "Pacient_Vizite___SZ "
        "a Inner Join Fise___SZ b On a.IdPacientFisa=b.IdPacientFisa\r\n" +
        In() +
        "\r\nWHERE b.DataInchidereFisa>=#1/1/2008#\r\nORDER BY b.CazID, a.IdPacientVizita\r\n) b "
        "On a.CazID=b.CazID";
    // Visit v3 belongs to C3, closed in 2007, so two visits come over. Each is joined by CazID to
    // the application's sheet and so gets that sheet's new IdPacientFisa.
    EXPECT_EQ(Run(app_, visits), 2);
    EXPECT_THAT(Query("SELECT f.CazID, v.Descriere FROM Pacient_Vizite___SZ v INNER JOIN "
                      "Fise___SZ f ON v.IdPacientFisa=f.IdPacientFisa ORDER BY f.CazID"),
                ElementsAre("C1|v1", "C2|v2"));
}

TEST_F(ExchangeTest, RowsTakenOverGetTheirNewKeysInTheOrderOfTheirSource) {
    // The order of the source selection decides the AutoNumbers, whichever table the join
    // reads first.
    Exec(app_,
         "CREATE TABLE L (IdL INTEGER PRIMARY KEY, CazID TEXT); CREATE TABLE R (Id INTEGER "
         "PRIMARY KEY AUTOINCREMENT, IdL LONG, V TEXT); INSERT INTO L VALUES (1, 'Z'), (2, "
         "'A'), (3, 'M')");
    // The old rows, deliberately out of CazID order.
    Exec(old_,
         "CREATE TABLE S (IdS INTEGER PRIMARY KEY, CazID TEXT, V TEXT); INSERT INTO S "
         "VALUES (1, 'A', 'a1'), (2, 'Z', 'z1'), (3, 'A', 'a2'), (4, 'M', 'm1')");
    // Ordered by CazID and then IdS descending, the old rows are (3,'A'), (1,'A'), (4,'M'),
    // (2,'Z'), and all four meet a row of L. The AutoNumbers 1 to 4 follow that order, not L's
    // order Z, A, M.
    EXPECT_EQ(Run(app_,
                  "INSERT INTO R(IdL, V)\r\nSELECT a.IdL, b.V\r\nFROM L a\r\nInner Join\r\n(\r\n"
                  "SELECT b.IdS, b.CazID, b.V FROM S b\r\n" +
                      In() + "\r\n\r\nORDER BY b.CazID, b.IdS DESC\r\n) b On a.CazID=b.CazID"),
              4);
    EXPECT_THAT(Query("SELECT Id, V FROM R ORDER BY Id"),
                ElementsAre("1|a2", "2|a1", "3|m1", "4|z1"));
}

// A second application hospital with code H1 gives the translating subquery two rows for the old
// sheets of hospital 10.
TEST_F(ExchangeTest, TranslatingSubqueryThatFindsTwoRowsFailsTheStatement) {
    Exec(app_, "INSERT INTO Lista_Spitale___Filtrat VALUES (3, 'H1')");
    const std::string insert =
        "INSERT INTO Fise___SZ(CazID, IdSpital) SELECT a.CazID, (Select x.IdSpital From "
        "Lista_Spitale___Filtrat x Where x.CodSpital=a.CodSpital) As IdSpital FROM (SELECT "
        "a.CazID, b.CodSpital FROM Lista_Spitale___Filtrat AS b INNER JOIN Fise___SZ AS a "
        "ON b.IdSpital = a.IdSpital " +
        In() + ") a";
    EXPECT_EQ(Failure(insert), "At most one record can be returned by this subquery.");
    // No row of the failed INSERT remains, because SQLite undoes the whole statement; the table
    // still holds its two sheets.
    EXPECT_THAT(Query("Select Count(*) From Fise___SZ"), ElementsAre("2"));
}

TEST_F(ExchangeTest, ExportInsertsIntoTheFileFromTheApplicationThroughIn) {
    // Run on the file's connection: the target is the file's table, the sources are the
    // application's, although both files hold tables of those names.
    const std::string app = "IN '" + PathOf("app.db") + "'";
    const std::string insert =
        "INSERT INTO Pacient_Vizite___SZ(IdPacientFisa, DataVizita, Descriere)\r\nSelect "
        "a.IdPacientFisa, b.CodSpital, Year(a.DataInchidereFisa) As An\r\nFROM "
        "Lista_Spitale___Filtrat AS b INNER JOIN Fise___SZ AS a ON b.IdSpital = a.IdSpital "
        "\r\n" +
        app + "\r\nWhere a.IdSpital=1\r\nORDER BY a.IdPacientFisa";
    // Only the application's C1 belongs to hospital 1, so one row is inserted. Its DataVizita and
    // Descriere carry the code H1 and the year 2008 of 5/1/2008.
    EXPECT_EQ(Run(old_, insert), 1);
    // IdPacientVizita above 3 skips the old file's three visits and picks the new row.
    EXPECT_THAT(Query(old_,
                      "SELECT IdPacientFisa, DataVizita, Descriere FROM Pacient_Vizite___SZ "
                      "WHERE IdPacientVizita > 3"),
                ElementsAre("1|H1|2008"));
    // The application's table of the same name stays empty.
    EXPECT_THAT(Query("Select Count(*) From Pacient_Vizite___SZ"), ElementsAre("0"));
}

TEST_F(ExchangeTest, AttachmentsAreNamedByTheirPathAndListedOnce) {
    // '/data/x.db' is named twice and gives one attachment. Attachments are listed in the order
    // the paths first appear, and each schema name depends only on the path text.
    auto t = Translate(
        "SELECT a.CazID FROM Fise___SZ a IN '/data/x.db' WHERE a.IdSpital IN "
        "(SELECT b.IdSpital FROM Lista_Spitale___Filtrat b IN '/data/x.db') AND "
        "a.IdMedic IN (SELECT c.IdMedic FROM Medici c IN '/data/y.db')");
    ASSERT_EQ(t->attachments.size(), 2u);
    EXPECT_EQ(t->attachments[0].path, "/data/x.db");
    EXPECT_EQ(t->attachments[0].schema, SchemaNameForPath("/data/x.db"));
    EXPECT_EQ(t->attachments[1].path, "/data/y.db");
    EXPECT_EQ(SchemaNameForPath(""), "xcbf29ce484222325");  // FNV-1a offset basis
    EXPECT_NE(SchemaNameForPath("/data/x.db"), SchemaNameForPath("/data/y.db"));
    // A path holding a quote ends the literal early: the statement is malformed.
    EXPECT_THAT(Failure("SELECT a.CazID FROM Fise___SZ a IN '/tmp/o'brien/app.db'"),
                HasSubstr("Syntax error"));
}

// --- summaries -----------------------------------------------------------------------------

class SummaryTest : public JetSqlTest {
  protected:
    // Six sheets of hospital 1, chosen so the summary filter drops some. Sheet 3's diagnosis T90.0
    // lies in none of the ranges, sheet 5 leaves on 4/1/2009, sheet 6's locality 300 has no row in
    // Lista_Localitati, and sheet 4 has no birth date.
    void SetUp() override {
        JetSqlTest::SetUp();
        Exec(app_, R"(
            CREATE TABLE Lista_Spitale___Filtrat (IdSpital INTEGER PRIMARY KEY, CodSpital TEXT
                COLLATE NOCASE, DenSpital TEXT COLLATE NOCASE, IdJudet LONG);
            CREATE TABLE Lista_Judete (IdJudet INTEGER PRIMARY KEY, DenJudet TEXT);
            CREATE TABLE Lista_Diagnostice (IdDiagnostic INTEGER PRIMARY KEY, CodDiagnostic TEXT
                COLLATE NOCASE, DenDiagnostic TEXT);
            CREATE TABLE Lista_Localitati (CodLocalitateSIRUTA LONG, Mediu TEXT COLLATE NOCASE);
            CREATE TABLE Fise (IdPacientFisa INTEGER PRIMARY KEY, IdSpital LONG,
                IdStareRecord LONG, DataInternare DATETIME, DataExternare DATETIME,
                DataNastere DATETIME, Sex YESNO NOT NULL DEFAULT 0, IdStareExternare LONG,
                IdLocalitate LONG, IdDP1 LONG);
            INSERT INTO Lista_Spitale___Filtrat VALUES (1, 'H1', 'Spitalul', 12);
            INSERT INTO Lista_Judete VALUES (12, 'Salaj');
            INSERT INTO Lista_Diagnostice VALUES (1, 'A01', 'Unu'), (2, 'T90.0', 'Afara'),
                (3, 'S00.00', 'Leziune'), (4, 'Z99.9', 'Z');
            INSERT INTO Lista_Localitati VALUES (100, 'Urban'), (200, 'Rural');)");
        // id, dp1, sex, state, locality, admitted, discharged, born
        AddSheet(1, 1, -1, 5, 200, Date(2009, 3, 1), Date(2009, 3, 4), Date(2008, 3, 2));
        AddSheet(2, 1, 0, 1, 100, Date(2009, 3, 10, 10), Date(2009, 3, 10, 12), Date(1950, 6, 1));
        AddSheet(3, 2, 0, 1, 100, Date(2009, 3, 10), Date(2009, 3, 11), Date(1950, 6, 1));
        AddSheet(4, 3, -1, 6, 100, Date(2009, 3, 30), Date(2009, 3, 31, 23, 30), "NULL");
        AddSheet(5, 4, -1, 1, 100, Date(2009, 3, 31), Date(2009, 4, 1), Date(2000, 1, 1));
        AddSheet(6, 1, 0, 1, 300, Date(2009, 3, 1), Date(2009, 3, 2), Date(2000, 1, 1));
    }
    // Each sheet gets hospital 1 and record state 1. The date arguments are spliced in as REAL
    // literals or as "NULL".
    void AddSheet(int id, int dp1, int sex, int state, int locality, const std::string& in,
                  const std::string& out, const std::string& born) {
        Exec(app_, "INSERT INTO Fise VALUES (" + std::to_string(id) + ", 1, 1, " + in + ", " + out +
                       ", " + born + ", " + std::to_string(sex) + ", " + std::to_string(state) +
                       ", " + std::to_string(locality) + ", " + std::to_string(dp1) + ")");
    }
};

// The statement runs on the summary file's connection. The inner grouped selection and the outer
// FROM each name app.db through IN, and the target table is the file's own. The bracketed derived
// table ending in "]." is Jet's written form of a subquery in FROM.
TEST_F(SummaryTest, DiseaseSummaryFileFormRunsOnTheSummaryFile) {
    sqlite3* file = Open("summary.db");
    Exec(file,
         "CREATE TABLE CentralizatoareBoala (DataStart DATETIME, DataEnd DATETIME, IdSpital "
         "LONG, CodSpital TEXT, DenSpital TEXT, DenJudet TEXT, CodDiagnostic TEXT, "
         "DenDiagnostic TEXT, IdSubGrupa TEXT, IdGrupa TEXT, Total LONG, Barbati LONG, "
         "Decedati LONG, Rural LONG, Sub1An LONG, V1_4Ani LONG, DS LONG)");
    const std::string in = "IN '" + PathOf("app.db") + "'";
    // Age in whole years at admission. DateDiff('yyyy') counts year boundaries, and one is taken
    // off when the admission date, moved back to the birth year, falls before the birth date.
    // Sheet 1 was born 3/2/2008 and admitted 3/1/2009: one boundary, and 3/1/2008 is before
    // 3/2/2008, so the age is 1 - 1 = 0.
    const std::string age =
        "IIf(DateAdd('yyyy',(Year(a.DataNastere)-Year(a.DataInternare)),a.DataInternare)<a."
        "DataNastere,DateDiff('yyyy',a.DataNastere,a.DataInternare)-1,DateDiff('yyyy',a."
        "DataNastere,"
        "a.DataInternare))";
    // Days of stay, at least 1. Sheet 2 enters and leaves on 3/10/2009, so DateDiff('d') gives 0,
    // which counts as 1.
    const std::string days =
        "IIf(DateDiff('d',a.DataInternare,a.DataExternare)<=0,1,DateDiff('d',a.DataInternare,a."
        "DataExternare))";
    const std::string statement =
        "INSERT INTO CentralizatoareBoala (DataStart, DataEnd, IdSpital, CodSpital, DenSpital, "
        "DenJudet, CodDiagnostic, DenDiagnostic, IdSubGrupa, IdGrupa, Total, Barbati, Decedati, "
        "Rural, Sub1An, V1_4Ani, DS)\r\n"
        "SELECT #3/1/2009#, #3/31/2009#, a.IdSpital, b.CodSpital, c.DenSpital, d.DenJudet, "
        "a.CodDiagnostic, a.DenDiagnostic, IIf(a.CodDiagnostic Between 'A00.0' And 'R99', "
        "'(A00.0 - R99)', IIf(a.CodDiagnostic Between 'S00.00' And 'T89.03', '(S00.00 - T89.03)', "
        "'(Z00.0 - Z99.9)')) AS IdSubGrupa, IIf(a.CodDiagnostic Between 'Z00.0' And 'Z99.9', "
        "'(Z00.0 - Z99.9)', '(A00.0 - T89.03)') AS IdGrupa, a.Total, a.Barbati, a.Decedati, "
        "a.Rural, a.Sub1An, a.V1_4Ani, a.DS\r\n"
        "FROM (Lista_Spitale___Filtrat AS c INNER JOIN Lista_Judete AS d ON c.IdJudet = d.IdJudet) "
        "INNER JOIN\r\n([\r\n"
        "   SELECT a.IdSpital, b.CodDiagnostic, b.DenDiagnostic, Count(*) As Total, \r\n"
        "   Count(IIf(a.Sex=-1,1,Null)) As Barbati, Count(IIf(a.IdStareExternare In (5,6),1,Null)) "
        "As Decedati, Count(IIf(c.Mediu='Rural',1,Null)) As Rural, \r\n"
        "   Count(IIf(" +
        age + "<1,1,Null)) AS Sub1An, Count(IIf(" + age +
        " Between 1 And 4,1,Null)) AS V1_4Ani, \r\n   Sum(" + days +
        ") AS DS\r\n"
        "   FROM Lista_Localitati AS c INNER JOIN (Lista_Diagnostice AS b INNER JOIN Fise "
        "AS a ON b.IdDiagnostic = a.IdDP1) ON c.CodLocalitateSIRUTA = a.IdLocalitate\r\n   " +
        in +
        "\r\n   WHERE a.IdSpital=1 And a.IdStareRecord<>2 And a.DataExternare Between #3/1/2009# "
        "And "
        "#3/31/2009 23:59:59# And (b.CodDiagnostic between 'A00.0' And 'R99'  Or b.CodDiagnostic "
        "between 'S00.00' And 'T89.03' Or b.CodDiagnostic between 'Z00.0' And 'Z99.9')\r\n"
        "   Group By a.IdSpital, b.CodDiagnostic, b.DenDiagnostic\r\n"
        "]. AS a INNER JOIN Lista_Spitale___Filtrat AS b ON a.IdSpital = b.IdSpital) ON "
        "c.CodSpital "
        "= b.CodSpital\r\n" +
        in;
    // Two groups remain: A01 (sheets 1 and 2) and S00.00 (sheet 4). T90.0 falls in no range, since
    // 'T90.0' sorts after 'T89.03'.
    EXPECT_EQ(Run(file, statement), 2);
    // Trace of A01: total 2. Sheet 1 alone is male, deceased (state 5), rural and under one year,
    // and DS is 3 + 1 = 4. Sheet 4 has no birth date, so both age tests are Null and neither count
    // takes it. DenJudet comes from hospital 1's IdJudet 12.
    EXPECT_THAT(
        Query(file,
              "SELECT Format(DataStart,'dd/mm/yyyy'), CodDiagnostic, IdSubGrupa, IdGrupa, "
              "Total, Barbati, Decedati, Rural, Sub1An, V1_4Ani, DS, DenJudet FROM "
              "CentralizatoareBoala ORDER BY CodDiagnostic"),
        ElementsAre("01/03/2009|A01|(A00.0 - R99)|(A00.0 - T89.03)|2|1|1|1|1|0|4|Salaj",
                    "01/03/2009|S00.00|(S00.00 - T89.03)|(A00.0 - T89.03)|1|1|1|0|0|0|1|Salaj"));
}

// Each sheet appears once in the first branch with DS 1, and each male sheet again in the second
// with DS 0. A01 has sheets 1, 2 and 6, one of them male: 4 rows, 2 male marks, DS 3. There is no
// locality join here, so sheet 6 counts.
TEST_F(SummaryTest, UnionAllOfFlagsCountedByGroups) {
    EXPECT_THAT(
        Query("SELECT a.Cod, Count(*) AS Total, Count(a.Barbati) AS Barbati, Sum(a.DS) AS DS FROM ("
              "   SELECT b.CodDiagnostic AS Cod, IIf(a.Sex=-1,1,Null) AS Barbati, 1 AS DS FROM "
              "Lista_Diagnostice AS b INNER JOIN Fise AS a ON b.IdDiagnostic = a.IdDP1 "
              "WHERE a.IdSpital=1\r\n   UNION ALL\r\n   SELECT b.CodDiagnostic, "
              "IIf(a.Sex=-1,1,Null), "
              "0 AS DS FROM Lista_Diagnostice AS b INNER JOIN Fise AS a ON b.IdDiagnostic = "
              "a.IdDP1 WHERE a.Sex=-1) a GROUP BY a.Cod ORDER BY a.Cod"),
        ElementsAre("A01|4|2|3", "S00.00|2|2|1", "T90.0|1|0|1", "Z99.9|2|2|1"));
}

// --- other statements ----------------------------------------------------------------------

TEST_F(JetSqlTest, SelectIntoUpdateOverAJoinTopAndDistinctRow) {
    Exec(app_,
         "CREATE TABLE A (Id INTEGER PRIMARY KEY, Cod TEXT, Val LONG); CREATE TABLE B (Cod "
         "TEXT, Nou LONG); INSERT INTO A VALUES (1, 'x', 0), (2, 'y', 0), (3, 'z', 0); "
         "INSERT INTO B VALUES ('x', 10), ('z', 30)");
    // SELECT ... INTO creates Copie from the rows with Id above 1, and the computed column takes
    // its alias Marcat as its name.
    Run(app_, "SELECT a.Id, a.Cod & '!' AS Marcat INTO Copie FROM A a WHERE a.Id>1");
    EXPECT_THAT(Query("SELECT * FROM Copie ORDER BY Id"), ElementsAre("2|y!", "3|z!"));
    // The join finds x (10) and z (30); only z passes Nou > 15, so one row becomes 31.
    EXPECT_EQ(Run(app_,
                  "UPDATE A AS a INNER JOIN B AS b ON a.Cod = b.Cod SET a.Val = b.Nou + 1 "
                  "WHERE b.Nou > 15"),
              1);
    // x's Val goes from 0 to -1.
    EXPECT_EQ(Run(app_, "UPDATE A SET Val = Val - 1 WHERE Cod = 'x'"), 1);
    // The values are 1:-1, 2:0 and 3:31. Descending, TOP 2 keeps 31 and 0; DISTINCTROW over one
    // table changes nothing here.
    EXPECT_THAT(Query("SELECT DISTINCTROW TOP 2 a.Id, a.Val FROM A a ORDER BY a.Val DESC"),
                ElementsAre("3|31", "2|0"));
    // b.Nou / 10 is a Double, 1 and 3, and still matches the whole Ids 1 and 3, so two rows go.
    EXPECT_EQ(Run(app_, "Delete From A Where Id In (Select b.Nou / 10 From B b)"), 2);
    EXPECT_THAT(Query("SELECT a.Id FROM A a"), ElementsAre("2"));
}

TEST_F(JetSqlTest, CrosstabWithAndWithoutItsColumnList) {
    // B has a row with a Null month, which decides what each crosstab form does with Null.
    Exec(app_,
         "CREATE TABLE V (Sectie TEXT, Luna LONG, Suma LONG); INSERT INTO V VALUES "
         "('B', 2, 5), ('A', 1, 1), ('A', 1, 2), ('A', 2, 3), ('B', NULL, 7)");
    // With an IN list the columns follow the list (2 then 1), and a value outside it, like B's
    // Null month, is dropped. B has nothing in month 1, so that cell is Null.
    EXPECT_THAT(Query("TRANSFORM Sum(v.Suma) SELECT v.Sectie FROM V v GROUP BY v.Sectie PIVOT "
                      "v.Luna IN (2, 1)"),
                ElementsAre("A|3|3", "B|5|<null>"));
    // Without the list the columns come from the data. WHERE Suma < 7 removes B's Null-month row,
    // leaving months 1 and 2.
    auto t = Translate(
        "TRANSFORM Count(*) AS N SELECT v.Sectie, Sum(v.Suma) AS Total FROM V v "
        "WHERE v.Suma < 7 GROUP BY v.Sectie ORDER BY v.Sectie DESC PIVOT v.Luna");
    ASSERT_TRUE(t->isPivot);
    // pivotValuesSql gives the distinct values in column order, here 1 then 2.
    EXPECT_THAT(RunSql(app_, t->pivotValuesSql), ElementsAre("1", "2"));
    // A Null value is passed on purpose, to see its column named "<>"; it finds no rows.
    const std::string sql =
        BuildPivotSql(*t, {automation::Variant(int32_t{1}), automation::Variant(int32_t{2}),
                           automation::Variant(automation::Null)});
    // The columns are Sectie, Total, then one per value, and Count gives 0 for an empty cell. B
    // has total 5 and month 2 once. A has total 1+2+3 = 6, month 1 twice and month 2 once. ORDER
    // BY Sectie DESC puts B first.
    EXPECT_THAT(RunSql(app_, sql), ElementsAre("B|5|0|1|0", "A|6|2|1|0"));
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(app_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    // Column 2 is the first value column, named by the value's text.
    EXPECT_STREQ(sqlite3_column_name(stmt, 2), "1");
    EXPECT_STREQ(sqlite3_column_name(stmt, 4), "<>");
    sqlite3_finalize(stmt);
}

TEST_F(JetSqlTest, ConditionsUsedAsValuesAreMinusOneOrZero) {
    Exec(app_, "CREATE TABLE T (a LONG, b TEXT); INSERT INTO T VALUES (1, 'x'), (2, NULL)");
    EXPECT_THAT(
        Query("SELECT a = 1, b Is Null, Not (a > 1), True, False, 7 \\ 2, 7 Mod 4, 7 / 2, 2 ^ 3, "
              "-2 ^ 2 FROM T ORDER BY a"),
        ElementsAre("-1|0|-1|-1|0|3|3|3.5|8.0|-4.0", "0|-1|0|-1|0|3|3|3.5|8.0|-4.0"));
    // b + 'y' is Null when b is. Nz(b) of a Null gives the empty text, and Nz(b, 'z') gives 'z'.
    EXPECT_THAT(Query("SELECT a + 1, b + 'y', Nz(b), Nz(b, 'z') FROM T ORDER BY a"),
                ElementsAre("2|xy|x|x", "3|<null>||z"));
    // Text that is no number plus a number fails while the row is read, with the same text as a
    // failed CLng.
    EXPECT_EQ(Failure("SELECT b + 1 FROM T WHERE a = 1"),
              "Data type mismatch in criteria expression.");
}

TEST_F(JetSqlTest, ParametersPassThroughInOrder) {
    Exec(app_, "CREATE TABLE T (a LONG, b TEXT); INSERT INTO T VALUES (1, 'x'), (2, 'y')");
    // Both ? are counted and left as ?. The first binds 0 to T.a > ? and the second 'y' to T.b <>
    // ?, leaving row x.
    auto t = Translate("SELECT T.b FROM T WHERE T.a > ? AND T.b <> ?");
    EXPECT_EQ(t->parameterCount, 2);
    EXPECT_THAT(RunSql(app_, t->sql, {"0", "y"}), ElementsAre("x"));
}

TEST_F(JetSqlTest, DistinctRowGivesEachRowOfTheSelectedTablesOnce) {
    // Ana 1 has two orders, Ana 2 one, and Ion none.
    Exec(app_,
         "CREATE TABLE C (Id INTEGER PRIMARY KEY, Den TEXT); CREATE TABLE O (IdC LONG, Suma "
         "LONG); INSERT INTO C VALUES (1, 'Ana'), (2, 'Ana'), (3, 'Ion'); INSERT INTO O "
         "VALUES (1, 5), (1, 6), (2, 7)");
    // Only C's columns are selected, so DISTINCTROW keeps each C row once: Ana 1 and Ana 2, two
    // equal texts that DISTINCT would fold into one.
    EXPECT_THAT(
        Query("SELECT DISTINCTROW c.Den FROM C c INNER JOIN O o ON c.Id = o.IdC ORDER BY c.Den"),
        ElementsAre("Ana", "Ana"));
    // With O's column selected as well, each joined row is a distinct pair of rows, so all three
    // remain.
    EXPECT_THAT(Query("SELECT DISTINCTROW c.Den, o.Suma FROM C c INNER JOIN O o ON c.Id = o.IdC "
                      "ORDER BY o.Suma"),
                ElementsAre("Ana|5", "Ana|6", "Ana|7"));
    // Unlike DISTINCT, DISTINCTROW over one table keeps the base table, so its rows stay writable.
    EXPECT_EQ(Translate("SELECT DISTINCTROW c.Den FROM C c WHERE c.Id > 1")->baseTable, "C");
}

// The long FROM clauses of the system, nested parenthesised INNER, LEFT and RIGHT joins with
// and without IN, as SQLite must accept them.
class FromClauseTest : public JetSqlTest {
  protected:
    // file.db starts with no tables; statements run on its connection read these application
    // tables through IN.
    void SetUp() override {
        JetSqlTest::SetUp();
        file_ = Open("file.db");
        Exec(app_, R"(
            CREATE TABLE Lista_Diagnostice (IdDiagnostic INTEGER PRIMARY KEY, CodDiagnostic TEXT,
                DenDiagnostic TEXT);
            CREATE TABLE Lista_Spitale___Filtrat (IdSpital INTEGER PRIMARY KEY, CodSpital TEXT,
                DenSpital TEXT, IdJudet LONG);
            CREATE TABLE Lista_Sectii___Filtrat (IdSectie INTEGER PRIMARY KEY, IdSpital LONG,
                CodSectie TEXT, NumarSectie LONG, IdTipFinantareSectie LONG);
            CREATE TABLE Lista_Medici (IdMedic INTEGER PRIMARY KEY, CodParafa TEXT, DenMedic TEXT,
                IdSpecialitate LONG);
            CREATE TABLE Pacient_Fisa___SZ (IdPacientFisa INTEGER PRIMARY KEY, CazID TEXT,
                IdSpital LONG, IdSectie LONG, IdMedic LONG, IdDP1 LONG, IdDP2 LONG, NFO LONG,
                Finalizat YESNO, SelectieExport YESNO, DataInchidereFisa DATETIME);
            CREATE TABLE Pacient_Fisa (IdPacientFisa INTEGER PRIMARY KEY, CazID TEXT, IdSpital LONG,
                IdSectieInternare LONG, IdSectieExternare LONG, IdMedicCurant LONG,
                IdMedicOperator LONG, IdDI LONG, IdDP1 LONG, IdDP2 LONG, IdICP LONG, IdDRG LONG,
                IdLocalitate LONG, DataInternare DATETIME, DataExternare DATETIME,
                DataNastere DATETIME, GreutateInternare LONG, IdTipExternare LONG, Sex YESNO,
                NFO LONG, DataICP DATETIME, IdStareExternare LONG, IdStareRecord LONG,
                SelectieExport YESNO);
            CREATE TABLE Lista_Proceduri (IdProcedura INTEGER PRIMARY KEY, CodProcedura TEXT,
                CodProcedura2011 TEXT, DenProcedura TEXT, IdBloc LONG);
            CREATE TABLE Lista_Proceduri___Blocuri (IdBloc LONG, DenBloc TEXT, IdCapitol LONG);
            CREATE TABLE Lista_Proceduri___Capitole (IdCapitol LONG, DenCapitol TEXT);
            CREATE TABLE Lista_CoduriDRG (IdDRG INTEGER PRIMARY KEY, IdMDC LONG, MC_COD TEXT, VR
                CURRENCY);
            CREATE TABLE Lista_Localitati (CodLocalitateSIRUTA LONG, Mediu TEXT);
            CREATE TABLE Lista_Sectii (CodSectie TEXT, DenSectie TEXT);
            CREATE TABLE Lista_Judete (IdJudet LONG, DenJudet TEXT);
            CREATE TABLE Pacient_Proceduri (IdPacientProcedura INTEGER PRIMARY KEY,
                IdPacientFisa LONG, IdProcedura LONG, Cantitate LONG);
            CREATE TABLE Pacient_DiagnosticeSecundare (IdPacientDiagnosticSecundar INTEGER
                PRIMARY KEY, IdPacientFisa LONG, IdDiagnosticSecundar LONG);)");
    }

    // Only prepares the translated SQL, so the join shapes are checked without rows; a refusal
    // shows SQLite's message with the translated text.
    bool Prepares(sqlite3* db, const std::string& jet) {
        auto t = Translate(jet);
        Attach(db, *t);
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, t->sql.c_str(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << t->sql;
        sqlite3_finalize(stmt);
        return rc == SQLITE_OK;
    }

    std::string InApp() const { return "IN '" + PathOf("app.db") + "'"; }

    sqlite3* file_ = nullptr;
};

// Sheet 4 is not finalised and drops out. Sheet 3's IdDP1 9 has no diagnosis, so the INNER JOIN
// drops it. Sheet 2 has no second diagnosis, and the outermost RIGHT JOIN keeps it with a Null
// CodDP2.
TEST_F(FromClauseTest, DayCaseExportKeepsSheetsWithTheirListsAndRightJoinsTheSecondDiagnosis) {
    Exec(app_, R"(
        INSERT INTO Lista_Diagnostice VALUES (1, 'A01', 'a'), (2, 'B02', 'b');
        INSERT INTO Lista_Spitale___Filtrat VALUES (1, 'H1', 'Spital', 12);
        INSERT INTO Lista_Sectii___Filtrat VALUES (10, 1, '1010', 1, 1);
        INSERT INTO Lista_Medici VALUES (5, 'P5', 'Medic', 3);
        INSERT INTO Pacient_Fisa___SZ VALUES (1, 'C1', 1, 10, 5, 1, 2, 101, -1, -1, 0),
            (2, 'C2', 1, 10, 5, 2, NULL, 102, -1, -1, 0), (3, 'C3', 1, 10, 5, 9, 1, 103, -1, -1, 0),
            (4, 'C4', 1, 10, 5, 1, 1, 104, 0, -1, 0);)");
    // The file's table holds codes where the application holds ids.
    Exec(file_,
         "CREATE TABLE Pacient_Fisa___SZ (CazID TEXT, CodSpital TEXT, CodSectie TEXT, "
         "NrSectie LONG, NFO LONG, CodMedic TEXT, CodDP1 TEXT, CodDP2 TEXT)");
    const std::string statement =
        "INSERT INTO Pacient_Fisa___SZ(CazID, CodSpital, CodSectie, NrSectie, NFO, CodMedic, "
        "CodDP1, CodDP2)\r\nSELECT a.CazID, b.CodSpital, c.CodSectie, c.NumarSectie, a.NFO, "
        "Lista_Medici.CodParafa, Lista_Diagnostice.CodDiagnostic AS CodDP1, "
        "Lista_Diagnostice_1.CodDiagnostic AS CodDP2\r\nFROM Lista_Diagnostice AS "
        "Lista_Diagnostice_1 RIGHT JOIN (Lista_Diagnostice INNER JOIN ((Pacient_Fisa___SZ AS a "
        "INNER JOIN (Lista_Spitale___Filtrat AS b INNER JOIN Lista_Sectii___Filtrat AS c ON "
        "b.IdSpital = c.IdSpital) ON a.IdSectie = c.IdSectie) INNER JOIN Lista_Medici ON a.IdMedic "
        "= Lista_Medici.IdMedic) ON Lista_Diagnostice.IdDiagnostic = a.IdDP1) ON "
        "Lista_Diagnostice_1.IdDiagnostic = a.IdDP2 \r\n" +
        InApp() + "\r\nWhere a.IdSpital=1 And a.Finalizat=-1 AND a.SelectieExport=-1";
    // Only C1 and C2 are written.
    EXPECT_EQ(Run(file_, statement), 2);
    EXPECT_THAT(Query(file_, "SELECT * FROM Pacient_Fisa___SZ ORDER BY CazID"),
                ElementsAre("C1|H1|1010|1|101|P5|A01|B02", "C2|H1|1010|1|102|P5|B02|<null>"));
}

// Each statement is only prepared: the point is that SQLite accepts these nestings of INNER, LEFT
// and RIGHT joins, with and without IN.
TEST_F(FromClauseTest, LongJoinsOfTheSystemPrepare) {
    // The national inpatient export.
    EXPECT_TRUE(Prepares(
        file_,
        "SELECT a.CazID, b.CodSpital, c1.CodSectie, Year(a.DataInternare) AS AnInternare, "
        "d1.CodParafa, e1.CodDiagnostic, f.CodProcedura2011\r\nFROM Lista_Spitale___Filtrat AS b "
        "INNER JOIN (Lista_Sectii___Filtrat AS c2 INNER JOIN (Lista_Proceduri AS f RIGHT JOIN "
        "(Lista_Medici AS d2 RIGHT JOIN (Lista_Diagnostice AS e3 RIGHT JOIN (Lista_Diagnostice AS "
        "e2 INNER JOIN (Lista_Diagnostice AS e1 INNER JOIN (Lista_Medici AS d1 INNER JOIN "
        "(Lista_Sectii___Filtrat AS c1 INNER JOIN Pacient_Fisa AS a ON c1.IdSectie = "
        "a.IdSectieInternare) ON d1.IdMedic = a.IdMedicCurant) ON e1.IdDiagnostic = a.IdDI) ON "
        "e2.IdDiagnostic = a.IdDP1) ON e3.IdDiagnostic = a.IdDP2) ON d2.IdMedic = "
        "a.IdMedicOperator) ON f.IdProcedura = a.IdICP) ON c2.IdSectie = a.IdSectieExternare) ON "
        "b.IdSpital = a.IdSpital\r\n" +
            InApp() +
            "\r\nWhere a.IdSpital=1 AND a.DataExternare Between #1/1/2008# And "
            "#1/31/2008 23:59:59#"));
    // The inpatient sheet list, with a caller's clause.
    EXPECT_TRUE(Prepares(
        app_,
        "SELECT a.IdPacientFisa, a.CazID, DateDiff('d', a.DataInternare, a.DataExternare) As "
        "NrZileSpitalizare, e.CodSectie + '--' + Cstr(e.NumarSectie) + '--' + h.DenSectie As "
        "SectieInternare, j.IdMDC, j.MC_COD AS MC, j.VR FROM Lista_CoduriDRG AS j RIGHT JOIN "
        "(Lista_Sectii AS i INNER JOIN (Lista_Sectii___Filtrat AS f INNER JOIN (Lista_Localitati "
        "AS g RIGHT JOIN ((Lista_Sectii___Filtrat AS e INNER JOIN (Lista_Proceduri AS d RIGHT JOIN "
        "(Lista_Diagnostice AS c RIGHT JOIN (Lista_Diagnostice AS b RIGHT JOIN Pacient_Fisa AS a "
        "ON b.IdDiagnostic = a.IdDI) ON c.IdDiagnostic = a.IdDP1) ON d.IdProcedura = a.IdICP) ON "
        "e.IdSectie = a.IdSectieInternare) INNER JOIN Lista_Sectii AS h ON e.CodSectie = "
        "h.CodSectie) ON g.CodLocalitateSIRUTA = a.IdLocalitate) ON f.IdSectie = "
        "a.IdSectieExternare) ON i.CodSectie = f.CodSectie) ON j.IdDRG = a.IdDRG Where "
        "a.IdSpital=1 AND a.SelectieExport=True ORDER By a.NFO"));
    // The grouper's selection and its per-sheet lists.
    EXPECT_TRUE(Prepares(
        app_,
        "SELECT Pacient_Fisa.IdPacientFisa, Pacient_Fisa.CazID, Lista_Diagnostice.CodDiagnostic, "
        "Lista_Proceduri.CodProcedura2011, Pacient_Fisa.Sex\r\nFROM Lista_Proceduri RIGHT JOIN "
        "(Pacient_Fisa INNER JOIN Lista_Diagnostice ON Pacient_Fisa.IdDP1 = "
        "Lista_Diagnostice.IdDiagnostic) ON Lista_Proceduri.IdProcedura = Pacient_Fisa.IdICP\r\n"
        "where Pacient_Fisa.DataExternare >= #2008/01/01# and Pacient_Fisa.DataExternare "
        "<=#2008/01/31 23:59# \r\nORDER BY Pacient_Fisa.IdPacientFisa;"));
    // The ON clause repeats one equality in parentheses. IdPacientFisa in the WHERE is
    // unqualified, but of the two tables only Pacient_Proceduri has it. The statement before ends
    // in a semicolon, which the translator accepts.
    EXPECT_TRUE(Prepares(
        app_,
        "SELECT  Lista_Proceduri.CodProcedura2011 FROM Lista_Proceduri INNER JOIN "
        "Pacient_Proceduri "
        "ON (Lista_Proceduri.IdProcedura = Pacient_Proceduri.IdProcedura) AND "
        "(Lista_Proceduri.IdProcedura = Pacient_Proceduri.IdProcedura) where IdPacientFisa= 12 "
        "ORDER BY Pacient_Proceduri.IdPacientProcedura"));
    // The procedure summary, file form: a bracketed derived table over a union, each branch
    // reading the application through its own IN, and the outer FROM through another.
    const std::string branch =
        "FROM (Lista_Proceduri___Blocuri AS c INNER JOIN Lista_Proceduri AS b ON c.IdBloc = "
        "b.IdBloc) INNER JOIN Pacient_Fisa AS a ON b.IdProcedura = a.IdICP\r\n" +
        InApp() +
        "\r\nWHERE a.IdSpital=1 And a.IdStareRecord<>2 And a.DataExternare Between #3/1/2009# "
        "And #3/31/2009 23:59:59#\r\n";
    // Both union branches end with an IN, and the outer FROM after "]." has its own.
    EXPECT_TRUE(Prepares(
        file_,
        "SELECT #3/1/2009#, #3/31/2009#, b.IdSpital, b.CodSpital, b.DenSpital, d.DenJudet, "
        "a.CodProcedura, a.IdGrupa, a.Total, a.IsDecedat\r\nFROM ([SELECT  a.IdSpital, "
        "a.CodProcedura, a.DenProcedura, a.IdBloc, a.IdGrupa, Sum(Cantitate) As Total, "
        "Count(a.IsDecedat) As IsDecedat\r\n       FROM\r\n       (\r\n"
        "SELECT a.IdPacientFisa, a.IdSpital, b.CodProcedura2011 AS CodProcedura, b.DenProcedura, "
        "1 As Cantitate, b.IdBloc, IIF(c.IdCapitol<=17,'TOTAL CAPITOLELE 1 - 17', 'TOTAL "
        "CAPITOLELE 18 - 20') As IdGrupa, IIf(a.IdStareExternare In (5,6),1,Null) AS IsDecedat " +
            branch +
            "           UNION ALL\r\n"
            "SELECT a.IdPacientFisa, a.IdSpital, b.CodProcedura2011, b.DenProcedura, "
            "b.IdBloc AS Cantitate, b.IdBloc, IIF(c.IdCapitol<=17,'TOTAL CAPITOLELE 1 - "
            "17', 'TOTAL CAPITOLELE 18 - 20'), Null As IsDecedat " +
            branch +
            "       ) a\r\n       Group By a.IdSpital, a.CodProcedura, a.DenProcedura, a.IdBloc, "
            "a.IdGrupa]. AS a\r\nINNER JOIN Lista_Spitale___Filtrat AS b ON a.IdSpital = "
            "b.IdSpital) INNER JOIN Lista_Judete AS d ON b.IdJudet = d.IdJudet\r\n" +
            InApp()));
}

// --- outer joins written as a chain -------------------------------------------------------

// Sheets 1 to 4: sheet 2's diagnosis and DRG are missing, sheet 3's ward is missing, sheet
// 4's ward has no entry in the ward list.
class JoinChainTest : public JetSqlTest {
  protected:
    void SetUp() override {
        JetSqlTest::SetUp();
        // Sheet 2's IdK is Null, so a join to K keeps it only as the kept side; K's row 200 meets
        // no sheet.
        Exec(app_, R"(
            CREATE TABLE Fisa (Id INTEGER PRIMARY KEY, IdD LONG, IdSectie LONG, IdK LONG);
            CREATE TABLE D (IdD INTEGER PRIMARY KEY, Cod TEXT);
            CREATE TABLE Sec (IdSectie INTEGER PRIMARY KEY, Cod TEXT);
            CREATE TABLE L (Cod TEXT, Den TEXT);
            CREATE TABLE K (IdK INTEGER PRIMARY KEY, Nume TEXT);
            INSERT INTO Fisa VALUES (1, 1, 10, 100), (2, 9, 10, NULL), (3, 1, 99, 100),
                (4, 2, 20, 100);
            INSERT INTO D VALUES (1, 'A'), (2, 'B');
            INSERT INTO Sec VALUES (10, 'S1'), (20, 'X');
            INSERT INTO L VALUES ('S1', 'Interne');
            INSERT INTO K VALUES (100, 'Drg'), (200, 'Alt');)");
    }
};

// The sheet loads' form: each level of RIGHT JOINs and INNER JOINs nested to the right.
constexpr const char* kNestedJoins =
    "SELECT f.Id, d.Cod, s.Cod, l.Den, k.Nume FROM K AS k RIGHT JOIN (L AS l INNER JOIN "
    "(Sec AS s INNER JOIN (D AS d RIGHT JOIN Fisa AS f ON d.IdD = f.IdD) ON s.IdSectie = "
    "f.IdSectie) ON l.Cod = s.Cod) ON k.IdK = f.IdK";

TEST_F(JoinChainTest, RightJoinsGiveJetsRowsAndColumns) {
    // The nested chain keeps sheets 1 and 2 only. Its INNER JOINs with Sec and L drop sheet 3
    // (ward 99 missing) and sheet 4 (ward X has no L row), while sheet 2's Null IdK still survives
    // the outer RIGHT JOIN to K. When the group (Sec INNER JOIN L) is the non-kept side, sheet 4
    // gets Nulls instead of being dropped.
    const struct {
        std::string jet;
        std::vector<std::string> rows;
    } cases[] = {
        {"SELECT f.Id, d.Cod FROM D AS d RIGHT JOIN Fisa AS f ON d.IdD = f.IdD ORDER BY f.Id",
         {"1|A", "2|<null>", "3|A", "4|B"}},
        {std::string(kNestedJoins) + " ORDER BY f.Id",
         {"1|A|S1|Interne|Drg", "2|<null>|S1|Interne|<null>"}},
        {"SELECT f.Id, s.Cod FROM Sec AS s INNER JOIN (D AS d RIGHT JOIN Fisa AS f ON d.IdD = "
         "f.IdD) ON s.IdSectie = f.IdSectie ORDER BY f.Id",
         {"1|S1", "2|S1", "4|X"}},
        // The kept side of a RIGHT JOIN against a group: the group's rows join as a whole
        // (sheet 4's ward is in no row of it).
        {"SELECT f.Id, s.Cod, l.Den FROM (Sec AS s INNER JOIN L AS l ON s.Cod = l.Cod) RIGHT "
         "JOIN Fisa AS f ON s.IdSectie = f.IdSectie ORDER BY f.Id",
         {"1|S1|Interne", "2|S1|Interne", "3|<null>|<null>", "4|<null>|<null>"}},
        {"SELECT f.Id, s.Cod, l.Den FROM Fisa AS f LEFT JOIN (Sec AS s INNER JOIN L AS l ON "
         "s.Cod = l.Cod) ON s.IdSectie = f.IdSectie ORDER BY f.Id",
         {"1|S1|Interne", "2|S1|Interne", "3|<null>|<null>", "4|<null>|<null>"}},
        // * lists the columns in the order the FROM clause names the tables; a.* its own.
        {"SELECT * FROM D AS d RIGHT JOIN Fisa AS f ON d.IdD = f.IdD WHERE f.Id < 3 ORDER BY "
         "f.Id",
         {"1|A|1|1|10|100", "<null>|<null>|2|9|10|<null>"}},
        {"SELECT d.*, f.Id FROM D AS d RIGHT JOIN Fisa AS f ON d.IdD = f.IdD WHERE f.Id < 3 "
         "ORDER BY f.Id",
         {"1|A|1", "<null>|<null>|2"}},
    };
    // Each case runs through the untyped translation, compares the full list of rows, and prints
    // the statement when it fails.
    for (const auto& c : cases) EXPECT_EQ(Query(c.jet), c.rows) << c.jet;
}

TEST_F(JoinChainTest, KeptTableIsReachedThroughItsKey) {
    // With f.Id bound as a parameter, the join chain can start from the one sheet.
    auto t = Translate(std::string(kNestedJoins) + " WHERE f.Id=?");
    // The translated SQL holds no RIGHT JOIN: the chain is written another way, with f as the kept
    // table.
    EXPECT_THAT(t->sql, ::testing::Not(HasSubstr("RIGHT JOIN")));
    EXPECT_THAT(RunSql(app_, t->sql, {"1"}), ElementsAre("1|A|S1|Interne|Drg"));
    // EXPLAIN QUERY PLAN of the same text, with the parameter bound again. Each plan row is joined
    // into one text to search.
    std::vector<std::string> plan = RunSql(app_, "EXPLAIN QUERY PLAN " + t->sql, {"1"});
    std::string details;
    for (const std::string& row : plan) details += row + "\n";
    // f is found through its INTEGER PRIMARY KEY, with no full scan of f and no materialised
    // subquery.
    EXPECT_THAT(details, HasSubstr("SEARCH f USING INTEGER PRIMARY KEY"));
    EXPECT_THAT(details, ::testing::Not(HasSubstr("SCAN f")));
    EXPECT_THAT(details, ::testing::Not(HasSubstr("MATERIALIZE")));
}

// --- translation ---------------------------------------------------------------------------

TEST(JetSqlTranslation, SingleTableSelectsCarryTheirBaseTable) {
    // A single-table SELECT with an alias. sqlWithRowid appends the alias's rowid as __rowid__
    // after the last listed column, and the table is qualified with main.
    auto t = Translate(
        "Select a.IdPacientProcedura, a.IdPacientFisa, Cantitate FROM "
        "Pacient_Proceduri a WHERE a.IdPacientProcedura=5");
    EXPECT_TRUE(t->returnsRows);
    EXPECT_EQ(t->baseTable, "Pacient_Proceduri");
    EXPECT_EQ(t->baseSchema, "main");
    EXPECT_THAT(t->sqlWithRowid,
                HasSubstr("Cantitate, a.rowid AS __rowid__ FROM main.Pacient_Proceduri AS a"));
    // A join, DISTINCT, an aggregate without GROUP BY, GROUP BY, a UNION and a derived table each
    // leave no base table.
    for (const char* sql :
         {"SELECT a.x FROM A a INNER JOIN B b ON a.k = b.k", "SELECT DISTINCT a.x FROM A a",
          "SELECT Count(*) FROM A", "SELECT a.x FROM A a GROUP BY a.x",
          "SELECT x FROM A UNION SELECT x FROM B", "SELECT a.x FROM (SELECT x FROM A) a"}) {
        auto u = Translate(sql);
        EXPECT_EQ(u->baseTable, "") << sql;
        EXPECT_EQ(u->sqlWithRowid, "") << sql;
    }
    // An IN clause makes the base schema the path's schema name.
    auto external = Translate("SELECT CazID FROM Fise IN '/x/y.db'");
    EXPECT_EQ(external->baseSchema, SchemaNameForPath("/x/y.db"));
    EXPECT_FALSE(Translate("INSERT INTO T (a) VALUES (1)")->returnsRows);
    // SELECT ... INTO writes a table and returns no rows.
    EXPECT_FALSE(Translate("SELECT a INTO B FROM A")->returnsRows);
}

TEST(JetSqlTranslation, CachedPerStatementTextAcrossThreads) {
    // The cache key is the statement text, so a second Translate of the same text returns the same
    // object.
    const std::string sql = "SELECT a.X FROM Cache_T a WHERE a.Y=1";
    auto first = Translate(sql);
    EXPECT_EQ(Translate(sql).get(), first.get());
    std::vector<std::thread> threads;
    std::vector<const Translation*> seen(8);
    // Eight threads translate 200 other statements each, so the cache grows while they read it,
    // and then fetch the first statement. Every thread must get the object made before they
    // started. Each thread writes only its own slot of seen, which is read after join.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            for (int k = 0; k < 200; ++k)
                Translate("SELECT a.X FROM Cache_T a WHERE a.Y=" + std::to_string(k));
            seen[i] = Translate(sql).get();
        });
    for (auto& t : threads) t.join();
    for (const Translation* t : seen) EXPECT_EQ(t, first.get());
}

TEST(JetSqlTranslation, MalformedStatementsFailWithJetsTexts) {
    struct Case {
        const char* sql;
        const char* error;
    };
    // Each case expects Jet's exact description, and all fail at translation. This covers an empty
    // or blank command, text after the first statement, and invalid dates: 13/13 fits neither the
    // month-first nor the day-first reading, and 2/30 is no day.
    const Case cases[] = {
        {"", "Command text was not set for the command object."},
        {" \r\n ; ", "Command text was not set for the command object."},
        {"SELECT a FROM T; DELETE FROM T", "Characters found after end of SQL statement."},
        {"EXEC x",
         "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
         "'UPDATE'."},
        {"SELECT a FROM T WHERE a = 'x", "Syntax error in string in query expression ''x'."},
        {"SELECT a FROM T WHERE d > #13/13/2009#",
         "Syntax error in date in query expression '#13/13/2009#'."},
        {"SELECT a FROM T WHERE d > #2/30/2009#",
         "Syntax error in date in query expression '#2/30/2009#'."},
        {"SELECT a FROM T WHERE a = = 1",
         "Syntax error (missing operator) in query expression 'a = ='."},
        {"SELECT a FROM T WHERE (a = 1",
         "Syntax error (missing operator) in query expression '(a = 1'."},
        {"SELECT a FROM T INNER JOIN U", "Syntax error in JOIN operation."},
        {"SELECT a FROM T, WHERE a=1", "Syntax error in FROM clause."},
        {"SELECT a FROM T x y", "Syntax error in FROM clause."},
        {"SELECT a FROM [T", "Invalid bracketing of name '[T'."},
        {"INSERT T VALUES (1)", "Syntax error in INSERT INTO statement."},
        {"INSERT INTO T (a, b) VALUES (1)",
         "Number of query values and destination fields are not the same."},
        {"UPDATE T a = 1", "Syntax error in UPDATE statement."},
        {"DELETE FROM A a INNER JOIN B b ON a.k = b.k",
         "Specify the table containing the records you want to delete."},
        {"SELECT Left(a) FROM T",
         "Wrong number of arguments used with function in query expression 'Left'."},
        {"TRANSFORM Sum(x) SELECT a FROM T PIVOT b", "Syntax error in TRANSFORM statement."},
    };
    // Nesting beyond what a statement can sensibly hold is refused, not a stack overflow.
    const std::string deep = "SELECT " + std::string(100000, '(') + "1" + std::string(100000, ')');
    // Three shapes are refused with "Query is too complex.": 100000 nested parentheses, 100000
    // unary minus signs, and a flat chain of 5000 additions that nests no parentheses at all.
    const std::string unary = "SELECT " + std::string(100000, '-') + "1";
    std::string chain = "SELECT 1";
    for (int i = 0; i < 5000; ++i) chain += " + 1";
    for (const std::string& sql : {deep, unary, chain}) {
        try {
            // A statement that translates is itself the failure.
            Translate(sql);
            ADD_FAILURE() << "accepted";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.Description(), "Query is too complex.");
        }
    }
    // error stays empty when Translate accepts the text, so a case that is accepted fails the
    // comparison.
    for (const Case& c : cases) {
        std::string error;
        try {
            Translate(c.sql);
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.Number(), automation::errors::kProviderError);
            error = e.Description();
        }
        EXPECT_EQ(error, c.error) << c.sql;
    }
}

TEST(JetSqlTranslation, DateLiteralsInBothLayouts) {
    struct Case {
        const char* text;
        automation::DateParts parts;  // year 0: not a date
    };
    // A first number above 12 is read day-first (13/1/2009 is 13 January). Dotted dates are
    // day.month.year (03.05.2009 is 3 May). Two-digit years 08 and 45 become 2008 and 1945, 12:30
    // am is 00:30, and a time alone falls on 12/30/1899, the day of automation date zero. Refused:
    // 2/29/2009 and 31.2.2009 (no such days), 24:00 and 10:60 (no such times), trailing text, an
    // empty text, and a year and month alone.
    const Case cases[] = {
        {"3/5/2009", {2009, 3, 5}},
        {"3/31/2009 23:59:59", {2009, 3, 31, 23, 59, 59}},
        {" 1/1/2008 ", {2008, 1, 1}},
        {"2008/01/31", {2008, 1, 31}},
        {"2008/01/31 23:59", {2008, 1, 31, 23, 59}},
        {"2008-1-31", {2008, 1, 31}},
        {"12-31-2007", {2007, 12, 31}},
        {"1/2/08", {2008, 1, 2}},
        {"1/2/45", {1945, 1, 2}},
        {"2/29/2008 12:00 PM", {2008, 2, 29, 12}},
        {"2/28/2009 12:30 am", {2009, 2, 28, 0, 30}},
        {"14:05", {1899, 12, 30, 14, 5}},
        {"1/1/1800", {1800, 1, 1}},
        {"2/29/2009", {0}},
        {"13/1/2009", {2009, 1, 13}},
        {"31/12/2009", {2009, 12, 31}},
        {"03.05.2009", {2009, 5, 3}},
        {"31.12.2009 23:59:59", {2009, 12, 31, 23, 59, 59}},
        {"31.2.2009", {0}},
        {"3/5/2009 24:00", {0}},
        {"3/5/2009 10:60", {0}},
        {"2009/1", {0}},
        {"", {0}},
        {"3/5/2009x", {0}},
    };
    // Only accepted texts are compared. The value must equal FromParts of the same parts, with the
    // fields not given being zero.
    for (const Case& c : cases) {
        double value = -1;
        const bool ok = ParseDateLiteral(c.text, value);
        EXPECT_EQ(ok, c.parts.year != 0) << c.text;
        if (ok && c.parts.year) {
            EXPECT_EQ(value, automation::FromParts(c.parts).value) << c.text;
        }
    }
}

TEST(JetSqlTranslation, BracketedNamesThatReadLikeSelect) {
    // [Select x] stays a bracketed name and is not read as a keyword. Each plain column is given
    // AS with its own name, and the table is qualified with main.
    EXPECT_EQ(Translate("SELECT [Select x], t.[Den Spital] FROM [Tabel 1] t")->sql,
              "SELECT [Select x] AS [Select x], t.[Den Spital] AS [Den Spital] FROM main.[Tabel 1] "
              "AS t");
    // A bracketed derived table ending in "]." becomes a parenthesised subquery, and the table
    // inside gets its own name as alias (main.T AS T).
    EXPECT_EQ(Translate("SELECT a.x FROM [SELECT x FROM T]. AS a")->sql,
              "SELECT a.x AS x FROM (SELECT x AS x FROM main.T AS T) AS a");
}

TEST(JetSqlTranslation, DataDefinitionPassesThrough) {
    // Data definition passes through as written, losing only the trailing semicolon, and returns
    // no rows.
    auto t = Translate("ALTER TABLE T ADD COLUMN C TEXT(10) Not Null Default 0;");
    EXPECT_EQ(t->sql, "ALTER TABLE T ADD COLUMN C TEXT(10) Not Null Default 0");
    EXPECT_FALSE(t->returnsRows);
}

}  // namespace
}  // namespace ado::jet_sql
