#include "platform/adox/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ado/connection.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/test_database.h"

namespace adox {
namespace {

using ado::test::ErrorOf;
using ado::test::Scalar;
using automation::Variant;

class CatalogTest : public test_support::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ado::test::CreateSampleSchema(*conn);
        catalog.ActiveConnection(conn);
    }
    Catalog catalog;
};

TEST_F(CatalogTest, ListsTablesAndFindsThemByName) {
    std::vector<std::string> names = catalog.TableNames();
    for (const char* name : {"Medici", "Specialitati", "Fise"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(std::find(names.begin(), names.end(), "StoredQueries"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(catalog.Tables("medici").Name(), "Medici");
    EXPECT_EQ(ErrorOf([&] { catalog.Tables("Nimic"); }).Number(), ado::errors::kItemNotFound);
    EXPECT_EQ(catalog.Tables("Fise").Columns(),
              (std::vector<std::string>{"IdPacientFisa", "IdMedic", "CazID"}));

    Catalog unset;
    EXPECT_EQ(ErrorOf([&] { unset.TableNames(); }).Number(), ado::errors::kInvalidConnection);
    auto closed = std::make_shared<ado::Connection>();
    EXPECT_EQ(ErrorOf([&] { unset.ActiveConnection(closed); }).Number(),
              ado::errors::kInvalidConnection);
}

TEST_F(CatalogTest, IndexesAreLookedUpAndAppended) {
    Table fisa = catalog.Tables("Fise");
    EXPECT_EQ(ErrorOf([&] { fisa.Indexes("ix_CazID"); }).Number(), ado::errors::kItemNotFound);
    EXPECT_FALSE(fisa.HasIndex("ix_CazID"));
    fisa.AppendIndex({"ix_CazID", {"CazID"}, false});
    Index found = fisa.Indexes("IX_CAZID");
    EXPECT_EQ(found.Name, "ix_CazID");
    EXPECT_EQ(found.Columns, std::vector<std::string>{"CazID"});
    EXPECT_FALSE(found.Unique);
    EXPECT_EQ(ErrorOf([&] {
                  fisa.AppendIndex({"ix_CazID", {"CazID"}, false});
              }).Number(),
              automation::errors::kProviderError);

    // A unique index over duplicate values is refused and leaves no index.
    conn->Execute("INSERT INTO Fise (IdMedic, CazID) VALUES (1, '{a}')");
    EXPECT_NE(ErrorOf([&] {
                  fisa.AppendIndex({"CU_CazID", {"CazID"}, true});
              })
                  .Description()
                  .find("duplicate values"),
              std::string::npos);
    EXPECT_FALSE(fisa.HasIndex("CU_CazID"));
    Index unique = catalog.Tables("Medici").Indexes("CU_CodParafa");
    EXPECT_TRUE(unique.Unique);
}

TEST_F(CatalogTest, AddsAndAltersColumns) {
    Table medici = catalog.Tables("Medici");
    medici.AddColumn("Telefon", "TEXT(20) Null Default '-'");
    EXPECT_EQ(Scalar(*conn, "SELECT group_concat(Telefon) FROM Medici"), "-,-,-");
    medici.AlterColumn("Telefon", "TEXT(30)");
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Medici WHERE Telefon IS NULL"), "0");
    EXPECT_TRUE(medici.HasIndex("CU_CodParafa"));
}

TEST_F(CatalogTest, StoredQueriesKeepTheirJetText) {
    EXPECT_EQ(catalog.ProcedureNames().size(), 0u);
    EXPECT_EQ(ErrorOf([&] { catalog.ProcedureText("qMedici", "SELECT 1"); }).Number(),
              ado::errors::kItemNotFound);
    const std::string text = "UPDATE Medici SET Activ = True WHERE IdSpecialitate = ?";
    catalog.AppendProcedure("qActiveaza", text);
    EXPECT_EQ(ErrorOf([&] { catalog.AppendProcedure("QACTIVEAZA", "SELECT 1"); }).Description(),
              "Object 'QACTIVEAZA' already exists.");
    EXPECT_EQ(catalog.ProcedureText("qactiveaza"), text);
    EXPECT_EQ(catalog.ExecuteProcedure("qActiveaza", {Variant(int32_t{2})}), 1);
    EXPECT_EQ(Scalar(*conn, "SELECT Activ FROM Medici WHERE IdMedic = 2"), "-1");

    catalog.ProcedureText("qActiveaza", "DELETE FROM Fise");
    EXPECT_EQ(catalog.ProcedureText("qActiveaza"), "DELETE FROM Fise");
    // A text that does not parse is refused and the stored one stays.
    EXPECT_EQ(ErrorOf([&] { catalog.ProcedureText("qActiveaza", "DELETE FROM WHERE"); }).Number(),
              automation::errors::kProviderError);
    EXPECT_EQ(catalog.ProcedureText("qActiveaza"), "DELETE FROM Fise");
    EXPECT_EQ(catalog.ProcedureNames(), std::vector<std::string>{"qActiveaza"});
    catalog.DeleteProcedure("qActiveaza");
    EXPECT_EQ(ErrorOf([&] { catalog.ProcedureText("qActiveaza"); }).Number(),
              ado::errors::kItemNotFound);
}

}  // namespace
}  // namespace adox
