/*
 * Builds the text of the SQL statements that copy inpatient data into an exchange file. There is
 * one statement for Pacient_Fisa and one for each child table in kChildStatements. Each is joined
 * from an ExportHead head, a FROM line, the IN clause naming the application database and a WHERE
 * text from SelectionText, separated by CR LF. The national and internal kinds share the child
 * FROM lines but differ in the sheet FROM line and in the ward-stay ordering.
 */
#include "exchange/inpatient/export_statements.h"

#include "core/global_bl.h"
#include "exchange/common/exchange_file.h"
#include "exchange/inpatient/inpatient_columns.h"

namespace tarvelin {

namespace {

constexpr const char* kCrLf = "\r\n";

// Joins each sheet a to its hospital, both wards, attending and operating doctor, three diagnoses
// and the main procedure. The RIGHT JOINs keep sheets whose operator, second diagnosis or
// procedure is null or unmatched. The INNER JOINs drop sheets with no matching hospital, ward,
// attending doctor, DI or DP1 diagnosis.
constexpr const char* kNationalSheetFrom =
    "FROM Lista_Spitale___Filtrat AS b INNER JOIN (Lista_Sectii___Filtrat AS c2 INNER JOIN "
    "(Lista_Proceduri AS f RIGHT JOIN (Lista_Medici AS d2 RIGHT JOIN (Lista_Diagnostice AS e3 "
    "RIGHT JOIN (Lista_Diagnostice AS e2 INNER JOIN (Lista_Diagnostice AS e1 INNER JOIN "
    "(Lista_Medici AS d1 INNER JOIN (Lista_Sectii___Filtrat AS c1 INNER JOIN Pacient_Fisa AS a "
    "ON c1.IdSectie = a.IdSectieInternare) ON d1.IdMedic = a.IdMedicCurant) ON e1.IdDiagnostic "
    "= a.IdDI) ON e2.IdDiagnostic = a.IdDP1) ON e3.IdDiagnostic = a.IdDP2) ON d2.IdMedic = "
    "a.IdMedicOperator) ON f.IdProcedura = a.IdICP) ON c2.IdSectie = a.IdSectieExternare) ON "
    "b.IdSpital = a.IdSpital";

// The national joins, bracketed and then LEFT JOINed to Lista_CoduriDRG as g, so a sheet without a
// matching IdDRG is still kept.
constexpr const char* kInternalSheetFrom =
    "FROM (Lista_Spitale___Filtrat AS b INNER JOIN (Lista_Sectii___Filtrat AS c2 INNER JOIN "
    "(Lista_Proceduri AS f RIGHT JOIN (Lista_Medici AS d2 RIGHT JOIN (Lista_Diagnostice AS e3 "
    "RIGHT JOIN (Lista_Diagnostice AS e2 INNER JOIN (Lista_Diagnostice AS e1 INNER JOIN "
    "(Lista_Medici AS d1 INNER JOIN (Lista_Sectii___Filtrat AS c1 INNER JOIN Pacient_Fisa AS a "
    "ON c1.IdSectie = a.IdSectieInternare) ON d1.IdMedic = a.IdMedicCurant) ON e1.IdDiagnostic "
    "= a.IdDI) ON e2.IdDiagnostic = a.IdDP1) ON e3.IdDiagnostic = a.IdDP2) ON d2.IdMedic = "
    "a.IdMedicOperator) ON f.IdProcedura = a.IdICP) ON c2.IdSectie = a.IdSectieExternare) ON "
    "b.IdSpital = a.IdSpital) LEFT JOIN Lista_CoduriDRG AS g ON a.IdDRG = g.IdDRG ";

// A child table: its columns, the FROM line and each file's ORDER BY.
struct ChildStatement {
    // Table name handed to ExportHead.
    const char* table;
    // Called once per export to get the child's column table for its head.
    std::span<const ExchangeColumn> (*columns)();
    // Each child FROM binds Pacient_Fisa as a, so the sheet WHERE text from SelectionText also
    // filters the children.
    const char* from;
    // Only Pacient_Sectii differs between the kinds: internal rows are ordered by IdPacientFisa
    // instead of CazID.
    const char* nationalOrder;
    const char* internalOrder;
};

// Array order fixes the statement order after the sheet: procedures, secondary diagnoses, ward
// stays.
constexpr ChildStatement kChildStatements[] = {
    {"Pacient_Proceduri", &InpatientProcedureColumns,
     "FROM Lista_Proceduri AS c INNER JOIN (Pacient_Fisa AS a INNER JOIN Pacient_Proceduri AS b "
     "ON a.IdPacientFisa = b.IdPacientFisa) ON c.IdProcedura = b.IdProcedura",
     "Order By a.CazID, b.IdPacientProcedura", "Order By a.CazID, b.IdPacientProcedura"},
    {"Pacient_DiagnosticeSecundare", &InpatientDiagnosisColumns,
     "FROM Lista_Diagnostice AS c INNER JOIN (Pacient_Fisa AS a INNER JOIN "
     "Pacient_DiagnosticeSecundare AS b ON a.IdPacientFisa = b.IdPacientFisa) ON c.IdDiagnostic "
     "= b.IdDiagnosticSecundar",
     "Order By a.CazID, b.IdPacientDiagnosticSecundar",
     "Order By a.CazID, b.IdPacientDiagnosticSecundar"},
    {"Pacient_Sectii", &InpatientStayColumns,
     "FROM ((Pacient_Fisa AS a INNER JOIN Pacient_Sectii AS b ON a.IdPacientFisa = "
     "b.IdPacientFisa) INNER JOIN Lista_Sectii___Filtrat AS c ON b.IdSectie = c.IdSectie) INNER "
     "JOIN Lista_Spitale___Filtrat AS d ON a.IdSpital = d.IdSpital ",
     "Order By a.CazID, b.IdPacientSectie", "Order By b.IdPacientFisa, b.IdPacientSectie"},
};

// Example: kind 1, no export selection, IdSpital 1, state -3 gives "Where a.IdSpital=1 And
// a.Finalizat=-1 And a.DataExternare Between <Data1> And <Data2>", with no validation filter.
std::string SelectionText(const ExportSelection& s) {
    std::string text = "Where a.IdSpital=" + std::to_string(s.IdSpital);
    const std::string period = " And a.DataExternare Between " + FormatSqlDate(s.Data1) + " And " +
                               FormatSqlDate(s.Data2, true);
    // The national file takes only finalised sheets. With IsSelectieExport it takes the flagged
    // ones whatever their discharge date; otherwise the discharge period applies. The internal
    // branch has no Finalizat filter.
    if (s.TipFisierExport == 1)
        text += s.IsSelectieExport ? " And a.Finalizat=-1 AND a.SelectieExport=-1"
                                   : " And a.Finalizat=-1" + period;
    else
        text += s.IsSelectieExport ? " AND a.SelectieExport=-1" : period;
    // -2 matches state 0 or null, -3 adds nothing, and any other value is matched exactly; for
    // example 5 appends " AND a.IdStareValidare=5".
    if (s.IdStareValidare == -2)
        text += " AND (a.IdStareValidare=0 Or a.IdStareValidare Is Null)";
    else if (s.IdStareValidare != -3)
        text += " AND a.IdStareValidare=" + std::to_string(s.IdStareValidare);
    return text;
}

}  // namespace

std::vector<std::string> ExportStatements(const ExportSelection& s) {
    // Any other kind returns before any text is built.
    if (s.TipFisierExport != 1 && s.TipFisierExport != 2) return {};
    const bool national = s.TipFisierExport == 1;
    // One IN clause and one WHERE text are shared by all four statements.
    const std::string in = InClause(s.applicationDatabase);
    const std::string where = SelectionText(s);

    const auto kind = national ? ExchangeFileKind::National : ExchangeFileKind::Internal;
    std::vector<std::string> statements;
    // The sheet statement has no ORDER BY, unlike each child statement.
    statements.push_back(ExportHead(InpatientSheetColumns(), kind, "Pacient_Fisa") + kCrLf +
                         (national ? kNationalSheetFrom : kInternalSheetFrom) + kCrLf + in + kCrLf +
                         where);
    for (const ChildStatement& c : kChildStatements)
        statements.push_back(ExportHead(c.columns(), kind, c.table) + kCrLf + c.from + kCrLf + in +
                             kCrLf + where + kCrLf +
                             (national ? c.nationalOrder : c.internalOrder));
    return statements;
}

}  // namespace tarvelin
