/*
 * Builds the INSERT ... SELECT texts of a day-case export: one for the sheets, then one per child
 * table. Each text joins a head from ExportHead, a FROM line, the IN clause naming the application
 * database and one shared where clause. Child statements add an ORDER BY on the child's key.
 * ExportSZWhere decides which sheets are taken from kind, hospital, mark and period. Because every
 * statement uses alias a for the sheet table and the same where clause, child rows follow the
 * sheet selection.
 */
#include "exchange/daycase/export_sz_statements.h"

#include "core/global_bl.h"
#include "exchange/common/exchange_file.h"
#include "exchange/daycase/daycase_columns.h"

namespace tarvelin {

namespace {

// Parts are joined with CR LF, so each part sits on a line of its own in the final text.
constexpr const char* kCrLf = "\r\n";

// Ward, doctor and first diagnosis must be known for a sheet to travel; the second
// diagnosis may be missing.
constexpr const char* kSheetFrom =
    "FROM Lista_Diagnostice AS Lista_Diagnostice_1 RIGHT JOIN (Lista_Diagnostice INNER JOIN "
    "((Pacient_Fisa___SZ AS a INNER JOIN (Lista_Spitale___Filtrat AS b INNER JOIN "
    "Lista_Sectii___Filtrat AS c ON b.IdSpital = c.IdSpital) ON a.IdSectie = c.IdSectie) "
    "INNER JOIN Lista_Medici ON a.IdMedic = Lista_Medici.IdMedic) ON "
    "Lista_Diagnostice.IdDiagnostic = a.IdDP1) ON Lista_Diagnostice_1.IdDiagnostic = a.IdDP2 ";

// A child table: its columns, the FROM line and the ORDER BY.
struct ChildStatement {
    const char* table;
    std::span<const ExchangeColumn> (*columns)();
    const char* from;
    const char* order;
};

// Child FROM lines join only the sheet table, not wards, doctors or diagnoses, so children of a
// sheet that kSheetFrom leaves out still travel. Procedures and analyses inner-join their lists,
// so a row with an unknown code is dropped; services join no list and travel with any
// IdTipServiciu.
constexpr ChildStatement kChildStatements[] = {
    {"Pacient_DiagnosticeSecundare___SZ", &DaycaseDiagnosisColumns,
     "FROM Lista_Diagnostice AS c INNER JOIN (Pacient_Fisa___SZ AS a INNER JOIN "
     "Pacient_DiagnosticeSecundare___SZ AS b ON a.IdPacientFisa = b.IdPacientFisa) ON "
     "c.IdDiagnostic = b.IdDiagnosticSecundar",
     "ORDER BY b.IdPacientDiagnosticSecundar"},
    {"Pacient_Vizite___SZ", &DaycaseVisitColumns,
     "FROM Pacient_Fisa___SZ AS a INNER JOIN Pacient_Vizite___SZ AS b ON a.IdPacientFisa = "
     "b.IdPacientFisa",
     "ORDER BY b.IdPacientVizita"},
    {"Pacient_Proceduri___SZ", &DaycaseProcedureColumns,
     "FROM Lista_Proceduri AS d INNER JOIN ((Pacient_Fisa___SZ AS a INNER JOIN "
     "Pacient_Vizite___SZ AS b ON a.IdPacientFisa = b.IdPacientFisa) INNER JOIN "
     "Pacient_Proceduri___SZ AS c ON b.IdPacientVizita = c.IdPacientVizita) ON d.IdProcedura "
     "= c.IdProcedura",
     "ORDER BY c.IdPacientProcedura"},
    {"Pacient_AnalizeLaborator___SZ", &DaycaseAnalysisColumns,
     "FROM ((Pacient_Fisa___SZ AS a INNER JOIN Pacient_Vizite___SZ AS b ON a.IdPacientFisa = "
     "b.IdPacientFisa) INNER JOIN Pacient_AnalizeLaborator___SZ AS c ON b.IdPacientVizita = "
     "c.IdPacientVizita) INNER JOIN Lista_Analize AS d ON c.IdAnaliza = d.IdAnaliza",
     "ORDER BY c.IdPacientAnaliza"},
    {"Pacient_TipServicii___SZ", &DaycaseServiceColumns,
     "FROM (Pacient_Fisa___SZ AS a INNER JOIN Pacient_Vizite___SZ AS b ON a.IdPacientFisa = "
     "b.IdPacientFisa) INNER JOIN Pacient_TipServicii___SZ AS c ON b.IdPacientVizita = "
     "c.IdPacientVizita",
     "ORDER BY c.IdPacientTipServiciu"},
};

}  // namespace

std::string ExportSZWhere(const ExportSZSelection& s) {
    if (s.TipFisierExport != 1 && s.TipFisierExport != 2) return "";
    const std::string id = std::to_string(s.IdSpital);
    // The `true` makes the end of the period cover the whole of Data2's day. A sheet closed at
    // 23:30 on Data2 is taken, one closed on the next day is not.
    const std::string period = " And a.DataInchidereFisa Between " + FormatSqlDate(s.Data1) +
                               " And " + FormatSqlDate(s.Data2, true);
    // The national kind always needs Finalizat=-1. With the mark, the period is ignored: a
    // finalised, marked sheet closed outside the period is still taken.
    if (s.TipFisierExport == 1)
        return "Where a.IdSpital=" + id +
               (s.IsSelectieExport ? " And a.Finalizat=-1 AND a.SelectieExport=-1"
                                   : " And a.Finalizat=-1" + period);
    // The internal kind has no finalised condition, so open sheets travel. With the mark, an open
    // sheet closed after the period is taken too.
    return "Where a.IdSpital=" + id + (s.IsSelectieExport ? " AND a.SelectieExport=-1" : period);
}

std::vector<std::string> ExportSZStatements(const ExportSZSelection& s) {
    if (s.TipFisierExport != 1 && s.TipFisierExport != 2) return {};
    const bool national = s.TipFisierExport == 1;
    // The same IN clause is used in every statement, so all of them read one application database.
    const std::string in = InClause(s.applicationDatabase);
    const std::string where = ExportSZWhere(s);

    // The kind picks each table's column set, which is what separates encrypted national columns
    // from the internal file's clear ones.
    const auto kind = national ? ExchangeFileKind::National : ExchangeFileKind::Internal;
    std::vector<std::string> statements;
    // The sheet statement comes first. ExportSZ counts sheets from the first result and names
    // tables by this order.
    statements.push_back(ExportHead(DaycaseSheetColumns(), kind, "Pacient_Fisa___SZ") + kCrLf +
                         kSheetFrom + kCrLf + in + kCrLf + where);
    // Table order here (diagnoses, visits, procedures, analyses, services) must stay in step with
    // the table names ExportSZ prints.
    for (const ChildStatement& c : kChildStatements)
        statements.push_back(ExportHead(c.columns(), kind, c.table) + kCrLf + c.from + kCrLf + in +
                             kCrLf + where + kCrLf + c.order);
    return statements;
}

}  // namespace tarvelin
