/*
 * Builds the summary statements and the table names and column lists they write to. Constant
 * column groups are joined into one cached column list per kind. Both the summary file's DDL and
 * InsertHead read that list, so the created tables and the INSERT column lists cannot drift apart.
 * BuildSummaryStatement checks the kind and breakdown, hands off to the summary:: statement
 * builder for the kind, and binds the period as the two parameters that SelectHead's leading "?,
 * ?" expects. The remaining summary:: helpers supply shared pieces: age bands, the breakdown and
 * period filters, the IN clause, the two heads and the line joining.
 */
#include "reports/summary_statement.h"

#include <array>
#include <initializer_list>

#include "core/global_bl.h"
#include "platform/ado/quoted_text.h"
#include "reports/summary_rules.h"

namespace tarvelin {

namespace {

constexpr std::string_view kLong = "LONG";
constexpr std::string_view kDouble = "DOUBLE";
// NOCASE collation makes comparisons and grouping on these text columns ignore letter case.
constexpr std::string_view kCode = "TEXT(10) COLLATE NOCASE";
constexpr std::string_view kName = "TEXT(255) COLLATE NOCASE";
constexpr std::string_view kLabel = "TEXT(50) COLLATE NOCASE";

constexpr SummaryColumn kHospitalColumns[] = {
    {"IdSpital", kLong}, {"CodSpital", kCode}, {"DenSpital", kName}, {"DenJudet", kLabel}};
constexpr SummaryColumn kDiagnosisColumns[] = {{"CodDiagnostic", kCode}, {"DenDiagnostic", kName}};
constexpr SummaryColumn kDiseaseLabelColumns[] = {{"IdSubGrupa", kLabel}, {"IdGrupa", kLabel}};
// Sixteen count columns: totals, men, deceased, rural, eleven age bands matching kDiseaseBands,
// and DS last.
constexpr SummaryColumn kCountColumns[] = {
    {"Total", kLong},     {"Barbati", kLong},   {"Decedati", kLong},      {"Rural", kLong},
    {"Sub1An", kLong},    {"V1_4Ani", kLong},   {"V5_14Ani", kLong},      {"V15_24Ani", kLong},
    {"V25_34Ani", kLong}, {"V35_44Ani", kLong}, {"V45_54Ani", kLong},     {"V55_64Ani", kLong},
    {"V65_74Ani", kLong}, {"V75_84Ani", kLong}, {"V85AniSiPeste", kLong}, {"DS", kLong}};

// The procedure family has twenty columns of its own. The totals and age bands are DOUBLE, while
// the deceased flags stay LONG.
constexpr SummaryColumn kProcedureColumns[] = {
    {"CodProcedura", kCode},
    {"DenProcedura", kName},
    {"IdBloc", kLong},
    {"DenBloc", kName},
    {"IdCapitol", kLong},
    {"DenCapitol", kName},
    {"IdGrupa", kLabel},
    {"Total", kDouble},
    {"V0_4Ani", kDouble},
    {"V5_14Ani", kDouble},
    {"V15_24Ani", kDouble},
    {"V25_39Ani", kDouble},
    {"V40_59Ani", kDouble},
    {"V60_79Ani", kDouble},
    {"V80AniSiPeste", kDouble},
    {"IsDecedat", kLong},
    {"IsDecedatIntraoperator", kLong},
    {"IsDecedatPostOperator0zile", kLong},
    {"IsDecedatPostOperator1zile", kLong},
    {"IsDecedatPostOperator2zileInSus", kLong},
};

// Flattens the spans in the order given, so the column order of each kind is the order of the
// parts passed in.
std::vector<SummaryColumn> Concat(std::initializer_list<std::span<const SummaryColumn>> parts) {
    std::vector<SummaryColumn> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Both checks rely on the enumerators being contiguous from the first listed to the last. The
// range test is what keeps the array indexing below in bounds.
bool ValidKind(RaportCentralizator kind) {
    return kind >= BOLI && kind <= PROCEDURI;
}
bool ValidTip(TipCentralizator tip) {
    return tip >= TOTAL && tip <= FEMININ;
}

// By kind, the file's tables in the order of the breakdowns' values.
constexpr std::array<std::array<std::string_view, 5>, 3> kFileTables = {{
    {"CentralizatoareBoala", "CentralizatoareBoala_U", "CentralizatoareBoala_R",
     "CentralizatoareBoala_Masculin", "CentralizatoareBoala_Feminin"},
    {"CentralizatoareCauzeExterne", "CentralizatoareCauzeExterne_U",
     "CentralizatoareCauzeExterne_R", "CentralizatoareCauzeExterne_Masculin",
     "CentralizatoareCauzeExterne_Feminin"},
    {"CentralizatoareProceduri", "CentralizatoareProceduri_U", "CentralizatoareProceduri_R",
     "CentralizatoareProceduri_Masculin", "CentralizatoareProceduri_Feminin"},
}};
// Indexed by the kind's value in the same way as kFileTables. kTips follows the breakdowns' order,
// the same order as the inner arrays of kFileTables.
constexpr std::array<std::string_view, 3> kApplicationTables = {
    "CentralizatorBoli", "CentralizatorCauzeExterne", "CentralizatorProceduri"};
constexpr std::array<std::string_view, 5> kTips = {"TOTAL", "URBAN", "RURAL", "MASCULIN",
                                                   "FEMININ"};

}  // namespace

// Each list is built once, on first use, as a function-local static, and the returned span points
// into it. BOLI has 4+2+2+16 = 24 columns, CAUZEEXTERNE 4+2+16 = 22, and PROCEDURI 4+20 = 24. Any
// other value falls out of the switch and gets an empty span.
std::span<const SummaryColumn> SummaryColumns(RaportCentralizator kind) {
    switch (kind) {
        case BOLI: {
            static const std::vector<SummaryColumn> columns =
                Concat({kHospitalColumns, kDiagnosisColumns, kDiseaseLabelColumns, kCountColumns});
            return columns;
        }
        case CAUZEEXTERNE: {
            static const std::vector<SummaryColumn> columns =
                Concat({kHospitalColumns, kDiagnosisColumns, kCountColumns});
            return columns;
        }
        case PROCEDURI: {
            static const std::vector<SummaryColumn> columns =
                Concat({kHospitalColumns, kProcedureColumns});
            return columns;
        }
    }
    return {};
}

std::string SummaryFileTable(RaportCentralizator kind, TipCentralizator tip) {
    if (!ValidKind(kind) || !ValidTip(tip)) return {};
    // Indexes by enumerator value. For example, the second kind and third breakdown give
    // "CentralizatoareCauzeExterne_R".
    return std::string(kFileTables[kind][tip]);
}

std::string SummaryApplicationTable(RaportCentralizator kind) {
    return ValidKind(kind) ? std::string(kApplicationTables[kind]) : std::string();
}

std::string_view SummaryTip(TipCentralizator tip) {
    return ValidTip(tip) ? kTips[tip] : std::string_view();
}

SummaryStatement BuildSummaryStatement(RaportCentralizator kind, TipCentralizator tip,
                                       const SummaryScope& scope) {
    SummaryStatement statement;
    // An invalid kind or breakdown returns both an empty sql and empty params, so callers can test
    // sql.empty().
    if (!ValidKind(kind) || !ValidTip(tip)) return statement;
    switch (kind) {
        case BOLI:
            statement.sql = summary::DiseaseStatement(tip, scope);
            break;
        case CAUZEEXTERNE:
            statement.sql = summary::ExternalCauseStatement(tip, scope);
            break;
        case PROCEDURI:
            statement.sql = summary::ProcedureStatement(tip, scope);
            break;
    }
    // These two values fill the two leading "?" of SelectHead, in both forms. Binding them keeps
    // regional date text out of the SQL.
    statement.params = {automation::Variant(scope.Data1), automation::Variant(scope.Data2)};
    return statement;
}

namespace summary {

namespace {
// Each test is appended directly after the age expression. A leading space keeps the word
// "Between" apart from the expression's closing parenthesis, while the operator tests need none.
constexpr AgeBand kDiseaseBands[] = {
    {"Sub1An", "<1"},
    {"V1_4Ani", " Between 1 And 4"},
    {"V5_14Ani", " Between 5 And 14"},
    {"V15_24Ani", " Between 15 And 24"},
    {"V25_34Ani", " Between 25 And 34"},
    {"V35_44Ani", " Between 35 And 44"},
    {"V45_54Ani", " Between 45 And 54"},
    {"V55_64Ani", " Between 55 And 64"},
    {"V65_74Ani", " Between 65 And 74"},
    {"V75_84Ani", " Between 75 And 84"},
    {"V85AniSiPeste", ">=85"},
};
constexpr AgeBand kProcedureBands[] = {
    {"V0_4Ani", "<=4"},
    {"V5_14Ani", " Between 5 And 14"},
    {"V15_24Ani", " Between 15 And 24"},
    {"V25_39Ani", " Between 25 And 39"},
    {"V40_59Ani", " Between 40 And 59"},
    {"V60_79Ani", " Between 60 And 79"},
    {"V80AniSiPeste", ">=80"},
};
}  // namespace

std::span<const AgeBand> DiseaseAgeBands() {
    return kDiseaseBands;
}
std::span<const AgeBand> ProcedureAgeBands() {
    return kProcedureBands;
}

// The sex breakdowns compare a.Sex with -1 or 0. The residence breakdowns qualify Mediu with the
// caller's alias, so "c" and URBAN give " And c.Mediu='Urban'". TOTAL, and any value outside the
// enumeration, adds no filter.
std::string BreakdownFilter(TipCentralizator tip, std::string_view locality) {
    switch (tip) {
        case MASCULIN:
            return " And a.Sex=-1";
        case FEMININ:
            return " And a.Sex=0";
        case URBAN:
            return " And " + std::string(locality) + ".Mediu='Urban'";
        case RURAL:
            return " And " + std::string(locality) + ".Mediu='Rural'";
        case TOTAL:
            break;
    }
    return {};
}

std::string PeriodWhere(const SummaryScope& scope, TipCentralizator tip,
                        std::string_view locality) {
    // IdSpital is written as a number, not bound. The closing bound is formatted with the second
    // argument set, which the declaration describes as the last day at 23:59:59.
    return "WHERE a.IdSpital=" + std::to_string(scope.IdSpital) + " And a.IdStareRecord<>2" +
           BreakdownFilter(tip, locality) + " And a.DataExternare Between " +
           FormatSqlDate(scope.Data1) + " And " + FormatSqlDate(scope.Data2, true);
}

std::string InClause(const SummaryScope& scope) {
    // An empty applicationDatabase marks the application form. In that form the source tables are
    // local, so no IN clause is written.
    if (scope.applicationDatabase.empty()) return {};
    return "IN " + ado::QuoteText(scope.applicationDatabase, '\'');
}

std::string InsertHead(RaportCentralizator kind, TipCentralizator tip, const SummaryScope& scope) {
    // In the file form the target is the kind-and-breakdown table with DataStart and DataEnd. In
    // the application form it is the kind's single table, with Data1, Data2 and a Tip column that
    // SelectHead fills with the quoted breakdown text.
    const bool file = !scope.applicationDatabase.empty();
    std::string head = "INSERT INTO " +
                       (file ? SummaryFileTable(kind, tip) : SummaryApplicationTable(kind)) +
                       (file ? " (DataStart, DataEnd" : " (Data1, Data2, Tip");
    for (const SummaryColumn& column : SummaryColumns(kind)) {
        head += ", ";
        head += column.name;
    }
    return head + ")";
}

std::string SelectHead(TipCentralizator tip, const SummaryScope& scope) {
    if (!scope.applicationDatabase.empty()) return "SELECT ?, ?, ";
    return "SELECT ?, ?, '" + std::string(SummaryTip(tip)) + "' As Tip, ";
}

std::string JoinLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        // Empty lines are skipped, so no separator is doubled. For example, {"a", "", "b"} yields
        // "a\r\nb".
        if (line.empty()) continue;
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

}  // namespace summary
}  // namespace tarvelin
