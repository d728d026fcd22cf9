// JETTEXT: the order in which the translated SQL sorts text.
#include "platform/ado/internal/collation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ado::jet_sql {
namespace {

// Reduces a comparison result to -1, 0 or 1, so only its sign is checked.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(JetTextCollation, ComparesIgnoringCaseWithRomanianLettersBesideTheirBase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Each pair also runs reversed. The letters ă and â sort after a, î after i, ș after s and ț
    // after t, each before the next base letter. The cedilla and comma forms of ș and ț compare
    // equal.
    const Case cases[] = {
        {"a", "B", -1}, {"A", "a", 0},    {"Ab", "aB", 0},  {"a", "ă", -1},   {"ă", "â", -1},
        {"â", "b", -1}, {"Ă", "ă", 0},    {"i", "î", -1},   {"î", "j", -1},   {"s", "ș", -1},
        {"ș", "t", -1}, {"ș", "Ş", 0},    {"ț", "Ţ", 0},    {"t", "ț", -1},   {"ț", "u", -1},
        {"Z", "ș", 1},  {"abc", "ab", 1}, {"", "a", -1},    {"", "", 0},      {"1", "a", -1},
        {" ", "0", -1}, {"é", "z", 1},    {"sz", "șa", -1}, {"\xff", "z", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareJetText(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        // The reversed call must give the opposite sign.
        EXPECT_EQ(Sign(CompareJetText(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(JetTextCollation, OrdersRowsOfASqliteQueryAndLeavesNumbersAlone) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "collation-XXXXXX").string();
    // mkdtemp rewrites XXXXXX in place, so pattern becomes the path of the created directory.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(pattern) / "c.db").c_str(), &db), SQLITE_OK);
    // Registered before the statement is prepared, since the statement names the JETTEXT
    // collation.
    RegisterJetTextCollation(db);
    sqlite3_exec(db,
                 "CREATE TABLE t (v); INSERT INTO t VALUES ('Zalău'), ('șimleu'), ('Surduc'), "
                 "('sărmășag'), ('Arad'), ('ăla'), (10), (9), (NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT v FROM t ORDER BY v COLLATE JETTEXT", -1, &stmt, nullptr),
        SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // A NULL column gives a null pointer, recorded as "<null>".
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    fs::remove_all(pattern);
    // NULL sorts first, then the numbers by value (9 before 10), then text with each Romanian
    // letter beside its base letter and case ignored.
    EXPECT_THAT(rows, ::testing::ElementsAre("<null>", "9", "10", "Arad", "ăla", "sărmășag",
                                             "Surduc", "șimleu", "Zalău"));
}

}  // namespace
}  // namespace ado::jet_sql
