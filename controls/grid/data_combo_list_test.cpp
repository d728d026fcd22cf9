#include "controls/grid/internal/data_combo_list.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/automation/automation_error.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using automation::AutomationError;
using automation::Variant;

class DataComboListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("grid_list_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(dir_);
        path_ = (dir_ / "liste.db").string();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      db,
                      "CREATE TABLE Lista_Medici (IdMedic INTEGER PRIMARY KEY, DenMedic TEXT);"
                      "INSERT INTO Lista_Medici VALUES (7, 'Popescu'), (3, 'Ionescu'), (9, NULL);",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string path_;
};

TEST_F(DataComboListTest, ReadsTheListAndKeepsNoConnection) {
    const auto list =
        DataComboList::Open("SELECT IdMedic, DenMedic FROM Lista_Medici ORDER BY IdMedic",
                            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path_ + ";");
    EXPECT_EQ(list.fields, (std::vector<std::string>{"IdMedic", "DenMedic"}));
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0][0], Variant(int32_t{3}));
    EXPECT_EQ(list.rows[0][1], Variant("Ionescu"));
    EXPECT_TRUE(list.rows[2][1].IsNull());
    // Nothing holds the file: it can go at once.
    EXPECT_TRUE(fs::remove(path_));
}

TEST_F(DataComboListTest, RefusesWhatCannotServeAsAList) {
    const std::string conn = "Data Source=" + path_;
    EXPECT_THROW(DataComboList::Open("SELECT IdMedic FROM Lista_Medici", conn), AutomationError);
    EXPECT_THROW(DataComboList::Open("SELECT * FROM Nimic", conn), AutomationError);
    EXPECT_THROW(DataComboList::Open("SELECT 1, 2", "Data Source=" + (dir_ / "lipsa.db").string()),
                 AutomationError);
    EXPECT_FALSE(fs::exists(dir_ / "lipsa.db"));  // a missing database is not created
}

}  // namespace
}  // namespace quillet
