#include "exchange/common/exchange_column.h"

#include <string>

#include <gtest/gtest.h>

#include "exchange/common/exchange_file.h"
#include "exchange/common/sheet_import.h"
#include "exchange/daycase/daycase_columns.h"
#include "exchange/inpatient/inpatient_columns.h"
#include "platform/ado/connection.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/test_database.h"

namespace tarvelin {
namespace {

// "Name TYPE, ..." for the columns of a file's sheet table, in their places.
std::string Layout(std::span<const ExchangeColumn> table, ExchangeFileKind kind) {
    std::string text;
    for (const ExchangeColumn* column : FileColumns(table, kind)) {
        if (!text.empty()) text += ", ";
        text += std::string(column->name) + " " + std::string(FileColumnType(*column, kind));
    }
    return text;
}

// The files' DDL states the layouts the column tables build the statements from: a column
// added to one and not the other would be written, read or imported wrongly.
TEST(ExchangeColumnTest, EachFilesSheetTableIsLaidOutAsItsColumnTableSays) {
    struct Case {
        const char* ddl;
        const char* sheetTable;
        std::span<const ExchangeColumn> columns;
        ExchangeFileKind kind;
    };
    const Case cases[] = {
        {"inpatient_national.sql", "Pacient_Fisa", InpatientSheetColumns(),
         ExchangeFileKind::National},
        {"inpatient_internal.sql", "Pacient_Fisa", InpatientSheetColumns(),
         ExchangeFileKind::Internal},
        {"daycase_national.sql", "Pacient_Fisa___SZ", DaycaseSheetColumns(),
         ExchangeFileKind::National},
        {"daycase_internal.sql", "Pacient_Fisa___SZ", DaycaseSheetColumns(),
         ExchangeFileKind::Internal},
    };
    test_support::TestDatabase db;
    for (const Case& c : cases) {
        const std::string file = db.Folder().File(c.ddl + std::string(".db"));
        CreateExchangeFile(file, c.ddl);
        ado::Connection connection;
        ado::ConnectionOptions options;
        options.dataSource = file;
        connection.Open(options);
        // The row key that numbers a file's sheets (pk) is the file's own, not a column.
        EXPECT_EQ(
            ado::test::Scalar(connection,
                              "SELECT group_concat(name || ' ' || type, ', ') FROM (SELECT "
                              "name, type FROM pragma_table_info('" +
                                  std::string(c.sheetTable) + "') WHERE pk = 0 ORDER BY cid)"),
            Layout(c.columns, c.kind))
            << c.ddl;
    }
}

// One entry carries a column to every place: the export of each file it is placed in (in
// the file's order, with the national file's own expression), and the import's row.
TEST(ExchangeColumnTest, OneEntryReachesTheExportsAndTheImport) {
    using K = ColumnKind;
    constexpr ExchangeColumn kTable[] = {
        {"Secret", "TEXT(13)", "a.Secret", 3, 4, Copied(K::Text), "Cipher(a.Secret)", "TEXT(50)"},
        {"CazID", "TEXT(50)", "a.CazID", 1, 1, Copied(K::Text)},
        {"CodSpital", "TEXT(10)", "b.CodSpital", 2, 2, LocalKey(ImportAs::Hospital, "IdSpital")},
        {"Strada", "TEXT(100)", "a.Strada", 0, 3, CopiedEmptyAsNull()},
        {"Info", "TEXT(255)", "", 0, 5},
    };
    EXPECT_EQ(ExportSheetHead(kTable, ExchangeFileKind::National, "T"),
              "INSERT INTO T(CazID, CodSpital, Secret)\r\nSELECT a.CazID, b.CodSpital, "
              "Cipher(a.Secret)");
    EXPECT_EQ(ExportSheetHead(kTable, ExchangeFileKind::Internal, "T"),
              "INSERT INTO T(CazID, CodSpital, Strada, Secret)\r\nSELECT a.CazID, b.CodSpital, "
              "a.Strada, a.Secret");
    EXPECT_EQ(FileColumnNames(kTable, ExchangeFileKind::Internal),
              (std::vector<std::string_view>{"CazID", "CodSpital", "Strada", "Secret", "Info"}));

    const ImportedSheet sheet(kTable, "L");
    EXPECT_EQ(
        sheet.InsertSql(),
        "INSERT INTO L (CazID, IdSpital, Strada, Secret, IdUtilizator) VALUES (?, ?, ?, ?, ?)");
    using automation::Variant;
    EXPECT_EQ(
        sheet.Values({Variant("{A}"), Variant("X"), Variant(""), Variant(int32_t{5}), Variant("i")},
                     7, {}),
        (std::vector<Variant>{Variant("{A}"), Variant(int32_t{7}), Variant(automation::Null),
                              Variant("5"), Variant(int32_t{1})}));
}

}  // namespace
}  // namespace tarvelin
