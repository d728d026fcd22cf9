// The columns of a query's result as a Recordset gives them: their names after nested
// joins, and the Jet types of computed columns, which decide the Variants read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "schema/application_database.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Currency;
using automation::Null;
using automation::OleDate;
using automation::Variant;

// Doctor 1 (Alba): Salariu 1234.5678, DataAngajare 39876.5 (4 March 2009 12:00), Activ
// True, Coef 1.5, Grad 3. Doctor 2 (Arad): Salariu 0, Coef Null. Doctor 3: Salariu Null.
constexpr int64_t kSalary = 12345678;
// Appended to a select list, this restricts the result to doctor 1, whose values the expected
// Variants below are built from.
constexpr const char* kFirst = " FROM Medici a WHERE a.IdMedic = 1";

// One expected column: its name is checked by position and its value by name lookup, so both must
// match.
struct Column {
    std::string name;
    Variant value;  // compared with its Variant type
};

struct Case {
    std::string sql;
    std::vector<Column> columns;  // of the first row
};

// Each test starts from the sample schema on a fresh fixture connection, so the doctors' values
// listed above hold at the start of every test.
class ResultColumnsTest : public test_support::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn);
    }

    // For each case, this opens the SQL and checks only the first row. A failed ASSERT returns
    // from Check, so the remaining cases of that call are not run.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sql);
            Recordset rs;
            rs.Open(c.sql, conn);
            // Every case must return at least one row; an empty result would leave no row to read.
            ASSERT_FALSE(rs.Eof());
            // An extra or missing column fails here, before any per-column check.
            ASSERT_EQ(rs.FieldCount(), static_cast<int32_t>(c.columns.size()));
            for (size_t i = 0; i < c.columns.size(); ++i) {
                Field& field = rs.Fields(static_cast<int32_t>(i));
                EXPECT_EQ(field.Name(), c.columns[i].name);
                // Reading the value by name, not by index, also checks that the name resolves to
                // this column; the streamed name labels a failure.
                EXPECT_EQ(rs.Fields(c.columns[i].name).Value(), c.columns[i].value)
                    << c.columns[i].name;
            }
        }
    }
};

TEST_F(ResultColumnsTest, ColumnsKeepTheirNamesThroughNestedJoins) {
    // Columns taken from a nested join keep the bare source column name, with no table prefix,
    // while aliased ones keep their alias.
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

TEST_F(ResultColumnsTest, ComputedColumnsHaveTheTypesJetGivesThem) {
    // This is a correlated subquery that reads one column of the same doctor's row. For example,
    // subSelect("Grad") yields "(Select x.Grad From Medici x Where x.IdMedic = a.IdMedic)".
    const std::string sub = "(Select x.%s From Medici x Where x.IdMedic = a.IdMedic)";
    auto subSelect = [&](const std::string& column) {
        std::string out = sub;
        // Only the first "%s" is replaced; the template holds exactly one.
        return out.replace(out.find("%s"), 2, column);
    };
    // Currency values are 64-bit integers scaled by 10000, so 1234.5678 is Currency{12345678}. In
    // the arithmetic case, P = 1234.5678 + 1 gives kSalary + 10000, and C2 = 1524157.65279684
    // rounds to 15241576528. Zile is 39876.5 − 39814 (1/1/2009) = 62.5. DateSerial's month 13
    // rolls over to 1/1/2010, which is 40179. In the aggregates, Avg skips doctor 3's Null:
    // (1234.5678 + 0) / 2. Sum(Activ) adds True as −1 for two rows, giving −2.
    Check({
        {"SELECT " + subSelect("Salariu") + " AS VR, " + subSelect("DataAngajare") + " AS D, " +
             subSelect("Activ") + " AS Activ, " + subSelect("DenMedic") + " AS Den, " +
             subSelect("Grad") + " AS Grad" + kFirst,
         {{"VR", Variant(Currency{kSalary})},
          {"D", Variant(OleDate{39876.5})},
          {"Activ", Variant(true)},
          {"Den", Variant("Alba")},
          {"Grad", Variant(int16_t{3})}}},
        {std::string("SELECT IIf(a.Activ, a.Salariu, Null) AS VR, IIf(a.Activ, a.DataAngajare, "
                     "#1/1/2000#) AS D, IIf(a.Coef > 1, a.Salariu, 0) AS Z, IIf(a.Activ, 'Da', "
                     "'Nu') AS T, IIf(a.Activ, a.Salariu, a.Coef) AS W, Nz(a.Salariu, 0) AS N") +
             kFirst,
         {{"VR", Variant(Currency{kSalary})},
          {"D", Variant(OleDate{39876.5})},
          {"Z", Variant(Currency{kSalary})},
          {"T", Variant("Da")},
          {"W", Variant(kSalary / 10000.0)},
          {"N", Variant(Currency{kSalary})}}},
        {"SELECT Sum(a.Salariu) AS S, Min(a.DataAngajare) AS Mn, Max(a.Salariu) AS Mx, "
         "Count(a.Coef) AS N, Avg(a.Salariu) AS A, Sum(a.Activ) AS Activi FROM Medici a",
         {{"S", Variant(Currency{kSalary})},
          {"Mn", Variant(OleDate{39876.5})},
          {"Mx", Variant(Currency{kSalary})},
          {"N", Variant(int32_t{2})},
          {"A", Variant(kSalary / 2.0 / 10000.0)},
          {"Activi", Variant(int32_t{-2})}}},
        {std::string("SELECT a.Salariu + a.IdMedic AS P, a.Salariu * 2 AS M, a.Salariu - a.Grad "
                     "AS Mi, a.Salariu * a.Coef AS D, a.Salariu / 2 AS Q, a.Salariu * a.Salariu "
                     "AS C2, a.DataAngajare + 1 AS Maine, a.DataAngajare - #1/1/2009# AS Zile") +
             kFirst,
         {{"P", Variant(Currency{kSalary + 10000})},
          {"M", Variant(Currency{2 * kSalary})},
          {"Mi", Variant(Currency{kSalary - 30000})},
          {"D", Variant(kSalary / 10000.0 * 1.5)},
          {"Q", Variant(kSalary / 10000.0 / 2)},
          {"C2", Variant(Currency{15241576528})},
          {"Maine", Variant(OleDate{39877.5})},
          {"Zile", Variant(62.5)}}},
        {std::string("SELECT a.DenMedic & ' ' & a.Salariu AS T, Format(a.DataAngajare, "
                     "'dd/mm/yyyy') AS F, CStr(a.Salariu) AS S, a.CodParafa + '-' + a.DenMedic "
                     "AS C, DateAdd('d', 1, a.DataAngajare) AS DA, DateSerial(2009, 13, 1) AS DS, "
                     "#3/4/2009# AS DL, CLng(a.Grad) AS L, Year(a.DataAngajare) AS Y, 7 AS K") +
             kFirst,
         {{"T", Variant("Alba 1234.5678")},
          {"F", Variant("04/03/2009")},
          {"S", Variant("1234.5678")},
          {"C", Variant("A100-Alba")},
          {"DA", Variant(OleDate{39877.5})},
          {"DS", Variant(OleDate{40179})},
          {"DL", Variant(OleDate{39876})},
          {"L", Variant(int32_t{3})},
          {"Y", Variant(int16_t{2009})},
          {"K", Variant(int32_t{7})}}},
        // Currency compared with plain numbers.
        {"SELECT a.DenMedic FROM Medici a WHERE a.Salariu > 1000 And a.Salariu Between 1234 "
         "And 1235 And a.Salariu In (0, 1234.5678)",
         {{"DenMedic", Variant("Alba")}}},
    });
}

TEST_F(ResultColumnsTest, FieldTypeAndGetStringFollowTheColumnType) {
    Recordset rs;
    rs.Open(
        "SELECT (Select x.Salariu From Medici x Where x.IdMedic = a.IdMedic) AS VR, "
        "(Select x.Activ From Medici x Where x.IdMedic = a.IdMedic) AS Activ FROM Medici a "
        "ORDER BY a.IdMedic",
        conn);
    // The subquery keeps its source column's Jet type rather than a generic one.
    EXPECT_EQ(rs.Fields("VR").Type(), JetType::Currency);
    EXPECT_EQ(rs.Fields("Activ").Type(), JetType::YesNo);
    // Rows are joined with "|", columns with ";", and Null is shown as "-". Doctor 1 gives
    // "1234.5678;True", doctor 2 gives "0;False", and doctor 3's Null salary gives "-;True".
    EXPECT_EQ(rs.GetString(adClipString, -1, ";", "|", "-"), "1234.5678;True|0;False|-;True|");
}

// Columns read from another file through IN '<path>' take their types from that file's
// declarations.
TEST_F(ResultColumnsTest, TypesComeFromTheFileReadAndTheSchemaAsItIsNow) {
    const std::string path = db->Folder().File("tarife.db");
    // The 15000 inserted is the stored scaled value, so it reads back as Currency{15000}, and
    // doubling it gives Currency{30000}.
    schema::CreateOutsideFile(path,
                              "CREATE TABLE Tarife (Id LONG, VR CURRENCY, Data DATETIME);"
                              "INSERT INTO Tarife VALUES (1, 15000, 40000);");
    Check({
        {"SELECT (Select x.VR From Tarife x IN '" + path +
             "' Where x.Id = f.IdPacientFisa) AS VR FROM Fise f",
         {{"VR", Variant(Currency{15000})}}},
        {"SELECT t.VR * 2 AS Dublu, IIf(t.Id = 1, t.Data, Null) AS D FROM Tarife t IN '" + path +
             "'",
         {{"Dublu", Variant(Currency{30000})}, {"D", Variant(OleDate{40000})}}},
    });
    // The same text after a column changed its type.
    const std::string grade =
        std::string("SELECT (Select x.Grad From Medici x Where x.IdMedic = a.IdMedic) AS G") +
        kFirst;
    // The same SQL text is run before and after the ALTER. The type changes from int16 to int32,
    // so a column's type is looked up again rather than reused for identical text.
    Check({{grade, {{"G", Variant(int16_t{3})}}}});
    conn->Execute("ALTER TABLE Medici ALTER COLUMN Grad LONG");
    Check({{grade, {{"G", Variant(int32_t{3})}}}});
}

// Each write stores Currency as the scaled integer, rounded to four decimals. For example,
// 1234.5678 × 1.1 = 1358.02458, which is stored as 13580246. Doctor 2's 0 + 1 is stored as 10000.
TEST_F(ResultColumnsTest, WritesStoreCurrencyInItsScale) {
    conn->Execute("UPDATE Medici SET Salariu = Salariu * 1.1 WHERE IdMedic = 1");
    conn->Execute("UPDATE Medici SET Salariu = Salariu + 1 WHERE IdMedic = 2");
    // This row gets no IdMedic, so it is not matched by doctor 3's WHERE in the next insert.
    conn->Execute("INSERT INTO Medici (DenMedic, CodParafa, Salariu) VALUES ('Nou', 'N1', 1.5)");
    conn->Execute(
        "INSERT INTO Medici (DenMedic, CodParafa, Salariu) SELECT 'Copie', 'N2', a.Coef FROM "
        "Medici a WHERE a.IdMedic = 3");
    // Doctor 3's salary stays Null after the updates, and group_concat leaves it out. That is why
    // four values remain, the last being the copy's Coef in the same scale.
    EXPECT_EQ(test::Scalar(*conn, "SELECT group_concat(Salariu) FROM Medici"),
              "13580246,10000,15000,22500");
}

}  // namespace
}  // namespace ado
