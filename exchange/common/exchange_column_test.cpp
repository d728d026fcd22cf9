#include "exchange/common/exchange_column.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "daycase/fsz.h"
#include "exchange/common/exchange_file.h"
#include "exchange/common/imported_row.h"
#include "exchange/common/internal_file_travel_test_util.h"
#include "exchange/daycase/daycase_columns.h"
#include "exchange/inpatient/inpatient_columns.h"
#include "inpatient/focg.h"
#include "platform/ado/connection.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/automation/strings.h"
#include "testing/test_database.h"

namespace tarvelin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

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
TEST(ExchangeColumnTest, EachFilesTablesAreLaidOutAsTheirColumnTablesSay) {
    struct Table {
        const char* name;
        std::span<const ExchangeColumn> columns;
    };
    const Table inpatient[] = {
        {"Pacient_Fisa", InpatientSheetColumns()},
        {"Pacient_Proceduri", InpatientProcedureColumns()},
        {"Pacient_DiagnosticeSecundare", InpatientDiagnosisColumns()},
        {"Pacient_Sectii", InpatientStayColumns()},
    };
    const Table daycase[] = {
        {"Pacient_Fisa___SZ", DaycaseSheetColumns()},
        {"Pacient_DiagnosticeSecundare___SZ", DaycaseDiagnosisColumns()},
        {"Pacient_Vizite___SZ", DaycaseVisitColumns()},
        {"Pacient_Proceduri___SZ", DaycaseProcedureColumns()},
        {"Pacient_AnalizeLaborator___SZ", DaycaseAnalysisColumns()},
        {"Pacient_TipServicii___SZ", DaycaseServiceColumns()},
    };
    struct File {
        const char* ddl;
        std::span<const Table> tables;
        ExchangeFileKind kind;
    };
    const File files[] = {
        {"inpatient_national.sql", inpatient, ExchangeFileKind::National},
        {"inpatient_internal.sql", inpatient, ExchangeFileKind::Internal},
        {"daycase_national.sql", daycase, ExchangeFileKind::National},
        {"daycase_internal.sql", daycase, ExchangeFileKind::Internal},
    };
    test_support::TestDatabase db;
    for (const File& f : files) {
        const std::string path = db.Folder().File(f.ddl + std::string(".db"));
        CreateExchangeFile(path, f.ddl);
        ado::Connection connection;
        ado::ConnectionOptions options;
        options.dataSource = path;
        connection.Open(options);
        for (const Table& t : f.tables)
            // The row key that numbers a table's rows (pk) is the file's own, not a column.
            EXPECT_EQ(ado::test::Scalar(connection,
                                        "SELECT group_concat(name || ' ' || type, ', ') FROM "
                                        "(SELECT name, type FROM pragma_table_info('" +
                                            std::string(t.name) + "') WHERE pk = 0 ORDER BY cid)"),
                      Layout(t.columns, f.kind))
                << f.ddl << " " << t.name;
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
    EXPECT_EQ(ExportHead(kTable, ExchangeFileKind::National, "T"),
              "INSERT INTO T(CazID, CodSpital, Secret)\r\nSELECT a.CazID, b.CodSpital, "
              "Cipher(a.Secret)");
    EXPECT_EQ(ExportHead(kTable, ExchangeFileKind::Internal, "T"),
              "INSERT INTO T(CazID, CodSpital, Strada, Secret)\r\nSELECT a.CazID, b.CodSpital, "
              "a.Strada, a.Secret");
    EXPECT_EQ(FileColumnNames(kTable, ExchangeFileKind::Internal),
              (std::vector<std::string_view>{"CazID", "CodSpital", "Strada", "Secret", "Info"}));

    const ImportedRow sheet(kTable, "L");
    EXPECT_EQ(
        sheet.InsertSql(),
        "INSERT INTO L (CazID, IdSpital, Strada, Secret, IdUtilizator) VALUES (?, ?, ?, ?, ?)");
    using automation::Variant;
    EXPECT_EQ(
        sheet.SheetValues(
            {Variant("{A}"), Variant("X"), Variant(""), Variant(int32_t{5}), Variant("i")}, 7, {}),
        (std::vector<Variant>{Variant("{A}"), Variant(int32_t{7}), Variant(automation::Null),
                              Variant("5"), Variant(int32_t{1})}));
}

using travel_test::ImportedInto;

// Where a sheet's stored fields and the internal file's columns disagree: a stored field
// that no column imports into and that its table entry does not mark local, a field marked
// local that a column imports into, and a column imported into the sheet's table that no
// stored field writes (other than `writtenByImports`). Each names the class and the field
// or column.
template <class D>
std::vector<std::string> TravelProblems(const FieldTable<D>& t,
                                        std::span<const ExchangeColumn> columns,
                                        std::span<const std::string_view> writtenByImports = {}) {
    const std::string cls(t.className);
    std::vector<std::string> problems;
    for (const auto& f : t.Fields()) {
        if (f.column.empty()) continue;
        const auto entry = std::find_if(columns.begin(), columns.end(), [&](const auto& c) {
            return automation::EqualsText(ImportedInto(c), f.column);
        });
        if (entry == columns.end() && !f.staysLocal)
            problems.push_back(cls + ": the stored field " + std::string(f.name) +
                               " travels in no column of the internal file and is not marked "
                               "local");
        if (entry != columns.end() && f.staysLocal)
            problems.push_back(cls + ": the field " + std::string(f.name) +
                               " is marked local, but the internal file's column " +
                               std::string(entry->name) + " imports into it");
    }
    for (const ExchangeColumn& c : columns) {
        const std::string_view local = ImportedInto(c);
        const auto is = [&](std::string_view name) { return automation::EqualsText(name, local); };
        if (local.empty() || std::any_of(writtenByImports.begin(), writtenByImports.end(), is) ||
            std::any_of(t.Fields().begin(), t.Fields().end(),
                        [&](const auto& f) { return is(f.column); }))
            continue;
        problems.push_back(cls + ": the internal file's column " + std::string(c.name) +
                           " imports into " + std::string(local) +
                           ", which no stored field of the sheet writes");
    }
    return problems;
}

// A field stored by a sheet and left out of the internal file would never reach the other
// installation, and no other test would notice.
TEST(ExchangeColumnTest, EveryStoredFieldOfASheetTravelsInTheInternalFileOrIsMarkedLocal) {
    // The grouping result's values: written by the imports, never by the sheet's Save.
    constexpr std::string_view kGroupingResults[] = {"VR", "DMS", "LI", "LS"};
    EXPECT_THAT(TravelProblems(FOCG::Particulars(), InpatientSheetColumns(), kGroupingResults),
                IsEmpty());
    EXPECT_THAT(TravelProblems(FSZ::Particulars(), DaycaseSheetColumns()), IsEmpty());

    // An entry left out, and one that imports into a column no field stores, are named.
    std::vector<ExchangeColumn> columns;
    for (const ExchangeColumn& c : InpatientSheetColumns())
        if (c.name != "GreutateInternare") columns.push_back(c);
    columns.push_back({"FaraCamp", "TEXT(255)", "a.FaraCamp", 0, 61, Copied(ColumnKind::Text)});
    EXPECT_THAT(TravelProblems(FOCG::Particulars(), columns, kGroupingResults),
                ElementsAre("FOCG: the stored field GreutateInternare travels in no column of the "
                            "internal file and is not marked local",
                            "FOCG: the internal file's column FaraCamp imports into FaraCamp, "
                            "which no stored field of the sheet writes"));
    // A local field that travels after all.
    columns.push_back({"IdUtilizator", "LONG", "a.IdUtilizator", 0, 62, Copied(ColumnKind::Long)});
    EXPECT_THAT(
        TravelProblems(FOCG::Particulars(), columns, kGroupingResults),
        ::testing::Contains("FOCG: the field IdUtilizator is marked local, but the internal "
                            "file's column IdUtilizator imports into it"));
}

}  // namespace
}  // namespace tarvelin
