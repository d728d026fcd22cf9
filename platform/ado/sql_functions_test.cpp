// The jet_* functions, called directly in SQL on a real SQLite database.
#include "platform/ado/internal/sql_functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ado/jet_sql.h"
#include "platform/automation/c_number.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/ole_date.h"

namespace ado::jet_sql {
namespace {

namespace fs = std::filesystem;

// Each test gets a new database file in its own temporary directory with the jet_* functions
// registered on it. TearDown resets the clock hook with an empty function, so the clock that
// DatesAndFormat fixes does not carry into a later test.
class SqlFunctionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern string becomes the new
        // directory's path; data() gives it the writable buffer it needs.
        std::string pattern = (fs::temp_directory_path() / "sql-functions-XXXXXX").string();
        // A null result means no directory was made, and the ASSERT ends SetUp before dir_ or db_
        // is set.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_EQ(sqlite3_open((dir_ / "f.db").c_str(), &db_), SQLITE_OK);
        // Registration must come before any Eval, because every case calls a jet_* name that this
        // connection only knows once it is registered on the handle.
        RegisterFunctions(db_);
    }
    void TearDown() override {
        // The database is closed before its directory is removed, so the file is no longer open
        // when it is deleted.
        sqlite3_close(db_);
        fs::remove_all(dir_);
        automation::SetClockForTesting({});
    }

    // The first column of the first row as text, "<null>", or "error: <message>".
    std::string Eval(const std::string& expression) {
        sqlite3_stmt* stmt = nullptr;
        // Prefixing SELECT lets a case pass either a bare expression or an expression followed by
        // a FROM clause, as SingleTakesAtMostOneRow does.
        const std::string sql = "SELECT " + expression;
        // A compile failure, such as an unknown function name, gets its own prefix, so it cannot
        // pass for an error that a function raises while the statement runs.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return "prepare: " + std::string(sqlite3_errmsg(db_));
        std::string out;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // SQLite's text form keeps the storage class visible: an integer 7 reads "7" and a
            // real 123 reads "123.0". This is why jet_val(7) expects "7" while jet_val(' 1 2
            // 3abc') expects "123.0".
            out = text ? reinterpret_cast<const char*>(text) : "<null>";
        } else if (rc == SQLITE_DONE) {
            out = "<no row>";
        } else {
            // A function that fails the statement makes the step return an error code, and its
            // message is read from the connection.
            out = "error: " + std::string(sqlite3_errmsg(db_));
        }
        // Reached on every path after a successful prepare, including the error path, so no
        // statement is left open when TearDown closes the database.
        sqlite3_finalize(stmt);
        return out;
    }

    struct Case {
        std::string expression;
        std::string expected;
    };
    void ExpectCases(std::initializer_list<Case> cases) {
        // The streamed expression names the failing case within a long list.
        for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    }

    fs::path dir_;
    sqlite3* db_ = nullptr;
};

// Builds the date's serial number through the automation date code and prints it as number text,
// so a case can splice an exact date value into SQL as a literal.
std::string DateSql(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return automation::FormatGeneral(automation::FromParts({y, m, d, h, n, s}).value, 17);
}

TEST_F(SqlFunctionsTest, Conversions) {
    const std::string mismatch = "error: Data type mismatch in criteria expression.";
    // CLng rounds halves to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 2147483648 is one
    // past the largest Long. CInt(32767.5) rounds to the even 32768, which is past the largest
    // Integer, so it overflows instead of truncating.
    ExpectCases({{"jet_cstr(12)", "12"},
                 {"jet_cstr(2.0)", "2"},
                 {"jet_cstr(2.5)", "2.5"},
                 {"jet_cstr(1e16)", "1E+16"},
                 {"jet_cstr('x')", "x"},
                 {"jet_cstr(NULL)", "<null>"},
                 {"jet_clng('0012')", "12"},
                 {"jet_clng(' 7 ')", "7"},
                 {"jet_clng(2.5)", "2"},
                 {"jet_clng(3.5)", "4"},
                 {"jet_clng(-2.5)", "-2"},
                 {"jet_clng(NULL)", "<null>"},
                 {"jet_clng('12a')", mismatch},
                 {"jet_clng('')", mismatch},
                 {"jet_clng(2147483648)", "error: Overflow"},
                 {"jet_cint('12')", "12"},
                 {"jet_cint(32767.5)", "error: Overflow"},
                 {"jet_cint('x')", mismatch},
                 {"jet_val(' 1 2 3abc')", "123.0"},
                 {"jet_val('&H1F')", "31.0"},
                 {"jet_val('-1.5e2x')", "-150.0"},
                 {"jet_val('abc')", "0.0"},
                 {"jet_val(7)", "7"},
                 {"jet_val(NULL)", "<null>"}});
}

TEST_F(SqlFunctionsTest, TextCountsCharacters) {
    // Lengths and positions count characters, not bytes. 'Ș' is two bytes in UTF-8 but counts as
    // one, so Left 2 gives "Șt". A Null string gives Null, but a Null length is an error.
    ExpectCases({{"jet_left('Ștefan', 2)", "Șt"},
                 {"jet_right('Ștefan', 3)", "fan"},
                 {"jet_mid('Ștefan', 2, 3)", "tef"},
                 {"jet_mid('abc', 2)", "bc"},
                 {"jet_mid('abc', 5)", ""},
                 {"jet_left(12345, 2)", "12"},
                 {"jet_left(NULL, 2)", "<null>"},
                 {"jet_len('Ștefan')", "6"},
                 {"jet_len(2.5)", "3"},
                 {"jet_len(NULL)", "<null>"},
                 {"jet_ucase('ștefan')", "ȘTEFAN"},
                 {"jet_lcase('ABC')", "abc"},
                 {"jet_trim('  a b  ')", "a b"},
                 {"jet_ltrim('  a ')", "a "},
                 {"jet_rtrim(' a  ')", " a"},
                 {"jet_left('abc', -1)", "error: Invalid procedure call or argument"},
                 {"jet_mid('abc', 0)", "error: Invalid procedure call or argument"},
                 {"jet_mid('abc', 1, -1)", "error: Invalid procedure call or argument"},
                 {"jet_left('abc', NULL)", "error: Invalid use of Null"}});
}

TEST_F(SqlFunctionsTest, DatesAndFormat) {
    // d is 5 March 2008 at 14:07:30, so dd/mm gives "05/03".
    const std::string d = DateSql(2008, 3, 5, 14, 7, 30);
    // DateDiff 'd' counts midnights crossed: 23:00 to 01:00 the next day is 1 even though only two
    // hours pass, and the reverse order is -1. 'yyyy' counts year boundaries. Adding -1 year to 29
    // February 2008 lands on 28 February 2007, which has no 29th.
    ExpectCases(
        {{"jet_format(" + d + ", 'dd/mm/yyyy hh:nn')", "05/03/2008 14:07"},
         {"jet_format(2.5, '0.00')", "2.50"},
         {"jet_format(NULL, 'dd/mm/yyyy')", "<null>"},
         {"jet_year(" + d + ")", "2008"},
         {"jet_month(" + d + ")", "3"},
         {"jet_day(" + d + ")", "5"},
         {"jet_year(NULL)", "<null>"},
         {"jet_year('abc')", "error: Data type mismatch in criteria expression."},
         {"jet_datediff('d', " + DateSql(2009, 3, 1, 23) + ", " + DateSql(2009, 3, 2, 1) + ")",
          "1"},
         {"jet_datediff('d', " + DateSql(2009, 3, 2, 1) + ", " + DateSql(2009, 3, 1, 23) + ")",
          "-1"},
         {"jet_datediff('yyyy', " + DateSql(2000, 12, 31) + ", " + DateSql(2001, 1, 1) + ")", "1"},
         {"jet_datediff('d', NULL, 1)", "<null>"},
         {"jet_format(jet_dateadd('yyyy', -1, " + DateSql(2008, 2, 29) + "), 'dd/mm/yyyy')",
          "28/02/2007"},
         {"jet_dateadd('d', 1, NULL)", "<null>"},
         {"jet_datediff('x', 1, 2)", "error: Invalid procedure call or argument"}});
    // With the clock fixed, jet_now equals the full moment and jet_date equals its midnight; SQL
    // prints a true comparison as "1".
    automation::SetClockForTesting([] { return automation::FromParts({2010, 6, 15, 8, 30, 0}); });
    EXPECT_EQ(Eval("jet_now() = " + DateSql(2010, 6, 15, 8, 30)), "1");
    EXPECT_EQ(Eval("jet_date() = " + DateSql(2010, 6, 15)), "1");
}

// A number that Format's pattern takes past the double range fails the statement, as CLng's
// overflow does, rather than printing letters.
TEST_F(SqlFunctionsTest, FormatPastTheDoubleRangeIsAnOverflow) {
    // The '%' pattern multiplies by 100. 1e307 becomes 1e309, past the largest double, while 1e306
    // becomes 1e308, which still fits and prints as 1 followed by 308 zeros. SQLite reads 9e999 as
    // infinity.
    ExpectCases({{"jet_format(1e307, '0%')", "error: Overflow"},
                 {"jet_format(-1.7e308, '0.00%')", "error: Overflow"},
                 {"jet_format(9e999, '0')", "error: Overflow"},
                 {"jet_format(9e999)", "error: Overflow"},
                 {"jet_format(1e306, '0%')", "1" + std::string(308, '0') + "%"}});
    // A value that comes from a table column must fail the same way as a literal.
    ASSERT_EQ(sqlite3_exec(db_, "CREATE TABLE t (x REAL); INSERT INTO t VALUES (1e307)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Translate turns Format into jet_format. Eval adds its own SELECT, so the 7 characters of
    // "SELECT " are cut off once the ASSERT has confirmed that they lead the text.
    const std::string sql = Translate("SELECT Format(x, '0%') FROM t")->sql;
    ASSERT_EQ(sql.rfind("SELECT ", 0), 0u) << sql;
    EXPECT_EQ(Eval(sql.substr(7)), "error: Overflow") << sql;
}

TEST_F(SqlFunctionsTest, Operators) {
    // Concat skips Null and prints 2.0 as "2". Add concatenates two strings, adds a numeric string
    // to a number, and spills past the 64-bit maximum into a double. IntDiv rounds its operands
    // first: 7.5 becomes 8, giving 4, and 0.4 becomes 0, giving division by zero. Mod keeps the
    // dividend's sign, so -7 Mod 3 is -1.
    ExpectCases({{"jet_concat(NULL, 'a', 1, 2.5, 2.0)", "a12.52"},
                 {"jet_concat(NULL)", ""},
                 {"jet_add(1, 2)", "3"},
                 {"jet_add('a', 'b')", "ab"},
                 {"jet_add('1', 2.5)", "3.5"},
                 {"jet_add('a', 1)", "error: Data type mismatch in criteria expression."},
                 {"jet_add(NULL, 1)", "<null>"},
                 {"jet_add(9223372036854775807, 1)", "9.22337203685478e+18"},
                 {"jet_intdiv(7, 2)", "3"},
                 {"jet_intdiv(7.5, 2)", "4"},
                 {"jet_intdiv(-7, 2)", "-3"},
                 {"jet_intdiv(1, 0.4)", "error: Division by zero"},
                 {"jet_mod(-7, 3)", "-1"},
                 {"jet_mod(7, 0)", "error: Division by zero"},
                 {"jet_pow(2, 10)", "1024.0"},
                 {"jet_pow(NULL, 2)", "<null>"}});
}

TEST_F(SqlFunctionsTest, LikeFollowsJetPatterns) {
    struct LikeCase {
        const char* value;
        const char* pattern;
        const char* expected;
    };
    // '*' matches any run, '?' one character, '#' one digit, '[...]' a set and '[!...]' its
    // complement. Matching ignores case, including ă against Ă. '%' and '_' are plain characters.
    // An unclosed '[' or a reversed range such as [c-a] is invalid, and '[!]' matches a literal
    // '!'.
    const LikeCase cases[] = {
        {"Abc", "a*", "1"},
        {"abc", "?B?", "1"},
        {"abc", "?b", "0"},
        {"a1", "a#", "1"},
        {"ab", "a#", "0"},
        {"b", "[a-c]", "1"},
        {"d", "[!a-c]", "1"},
        {"b", "[!a-c]", "0"},
        {"ăb", "Ă*", "1"},
        {"a*b", "a[*]b", "1"},
        {"axb", "a[*]b", "0"},
        {"50%", "50%", "1"},
        {"5x", "5%", "0"},
        {"a_", "a_", "1"},
        {"ab", "a_", "0"},
        {"", "*", "1"},
        {"x", "", "0"},
        {"Popescu Ion", "*es*ion", "1"},
        {"aXbXc", "*X*X*", "1"},
        {"aXb", "*X*X*", "0"},
        {"a!", "a[!]", "1"},
        {"x", "[a", "error: Invalid pattern string."},
        {"x", "[c-a]", "error: Invalid pattern string."},
    };
    // Values and patterns are spliced inside single quotes, which works because none of them
    // contains a quote.
    for (const LikeCase& c : cases)
        EXPECT_EQ(Eval(std::string("jet_like('") + c.value + "', '" + c.pattern + "')"), c.expected)
            << c.value << " Like " << c.pattern;
    EXPECT_EQ(Eval("jet_like(NULL, 'a')"), "<null>");
    // A number is matched through its text, so 123 matches '1#3'.
    EXPECT_EQ(Eval("jet_like(123, '1#3')"), "1");
}

TEST_F(SqlFunctionsTest, SingleTakesAtMostOneRow) {
    // jet_single works as an aggregate: one row gives its value and no rows give Null.
    EXPECT_EQ(Eval("jet_single(v) FROM (SELECT 5 AS v)"), "5");
    EXPECT_EQ(Eval("jet_single(v) FROM (SELECT 5 AS v WHERE 0)"), "<null>");
    // A second row fails the whole statement rather than picking one of the rows.
    EXPECT_EQ(Eval("jet_single(v) FROM (SELECT 'a' AS v UNION ALL SELECT 'b')"),
              "error: At most one record can be returned by this subquery.");
}

}  // namespace
}  // namespace ado::jet_sql
