// The columns of a query's result as a Recordset gives them: their names after nested
// joins, and the Jet types of computed columns, which decide the Variants read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;

struct Column {
    std::string name;
    Variant value;  // compared with its Variant type
};

struct Case {
    std::string sql;
    std::vector<Column> columns;  // of the first row
};

class ResultColumnsTest : public test_support::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn);
    }

    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sql);
            Recordset rs;
            rs.Open(c.sql, conn);
            ASSERT_FALSE(rs.Eof());
            ASSERT_EQ(rs.FieldCount(), static_cast<int32_t>(c.columns.size()));
            for (size_t i = 0; i < c.columns.size(); ++i) {
                Field& field = rs.Fields(static_cast<int32_t>(i));
                EXPECT_EQ(field.Name(), c.columns[i].name);
                EXPECT_EQ(rs.Fields(c.columns[i].name).Value(), c.columns[i].value)
                    << c.columns[i].name;
            }
        }
    }
};

TEST_F(ResultColumnsTest, ColumnsKeepTheirNamesThroughNestedJoins) {
    Check({
        {"SELECT a.IdSpecialitate, c.DenMedic, b.IdSpecialitate AS Spec FROM (Medici a INNER "
         "JOIN Specialitati b ON a.IdSpecialitate = b.IdSpecialitate) INNER JOIN Medici c ON "
         "c.IdSpecialitate = b.IdSpecialitate WHERE a.IdMedic = 2",
         {{"IdSpecialitate", Variant(int32_t{2})},
          {"DenMedic", Variant("Arad")},
          {"Spec", Variant(int32_t{2})}}},
        {"SELECT b.IdSpecialitate, c.IdSpecialitate AS Alt, c.DenMedic FROM Medici a INNER "
         "JOIN (Specialitati b INNER JOIN Medici c ON b.IdSpecialitate = c.IdSpecialitate) ON "
         "a.IdSpecialitate = b.IdSpecialitate WHERE a.IdMedic = 2",
         {{"IdSpecialitate", Variant(int32_t{2})},
          {"Alt", Variant(int32_t{2})},
          {"DenMedic", Variant("Arad")}}},
        {"SELECT c.IdMedic, b.IdSpecialitate, f.IdMedic AS Fisa FROM Fise f RIGHT JOIN (Medici "
         "a INNER JOIN (Specialitati b LEFT JOIN Medici c ON b.IdSpecialitate = "
         "c.IdSpecialitate) ON a.IdSpecialitate = b.IdSpecialitate) ON f.IdMedic = a.IdMedic "
         "WHERE a.IdMedic = 2",
         {{"IdMedic", Variant(int32_t{2})},
          {"IdSpecialitate", Variant(int32_t{2})},
          {"Fisa", Variant(int32_t{2})}}},
    });
}

}  // namespace
}  // namespace ado
