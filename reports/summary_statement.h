// The statements of the three statistical summaries (diseases, external causes,
// procedures), each one INSERT ... SELECT in Jet SQL, written once for both places they
// go: the summary file (the file form: run on the file's own connection, every source
// table reached through IN clauses naming the application database, period columns
// DataStart and DataEnd, one table per kind and breakdown) and the application's own
// tables (the application form: run on the shared connection, one table per kind, the
// breakdown told by a Tip column). The first two values of every statement, the period
// written into the rows, are bound parameters (`params`), so that no regional date text
// ever enters the SQL; the period's filter uses the fixed month/day/year literals.
//
// Library-internal. Pure functions of their arguments; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"
#include "reports/centralizator_enums.h"

namespace tarvelin {

// One column of a summary family: its name and the type the summary tables declare.
struct SummaryColumn {
    std::string_view name;
    std::string_view type;
};

// The columns of a kind's rows from IdSpital to the last count, in table order (the same
// in the file's tables and the application's); empty for a kind outside the enumeration.
std::span<const SummaryColumn> SummaryColumns(RaportCentralizator kind);

// The table of the summary file that receives a kind and breakdown ("" outside the
// enumerations), and the application's table of a kind ("" outside).
std::string SummaryFileTable(RaportCentralizator kind, TipCentralizator tip);
std::string SummaryApplicationTable(RaportCentralizator kind);
// The breakdown's Tip text ("TOTAL", "URBAN", ...; "" outside the enumeration).
std::string_view SummaryTip(TipCentralizator tip);

struct SummaryScope {
    int32_t IdSpital = 0;
    automation::OleDate Data1;
    automation::OleDate Data2;
    // The file form: the application database's path that the IN clauses name. Empty:
    // the application form.
    std::string applicationDatabase;
};

struct SummaryStatement {
    std::string sql;  // empty for a kind or breakdown outside its enumeration
    std::vector<automation::Variant> params;
};

// The statement of one kind and breakdown in the form the scope asks for.
SummaryStatement BuildSummaryStatement(RaportCentralizator kind, TipCentralizator tip,
                                       const SummaryScope& scope);

}  // namespace tarvelin
