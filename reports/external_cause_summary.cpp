// The external-cause summary: on the period's sheets whose principal diagnosis is an
// injury, every external cause carried as second principal diagnosis (with the sheet's
// days of stay) or as a secondary diagnosis (with none) is one occurrence; occurrences
// are counted per hospital and cause code after the join to the hospital lists.
#include "reports/summary_rules.h"

namespace tarvelin::summary {

namespace {

// The flags of one occurrence on four lines of their own, the last ending with `days`
// "AS DS".
std::string OccurrenceFlags(std::string_view days) {
    const auto bands = DiseaseAgeBands();
    std::string lines = "\r\n   IIf(a.Sex=-1,1,Null) AS Barbati, IIf(" + std::string(kDeceased) +
                        ",1,Null) AS Decedati, IIf(c.Mediu='Rural',1,Null) AS Rural, ";
    for (size_t i = 0; i < bands.size(); ++i) {
        if (i == 0 || i * 3 / bands.size() != (i - 1) * 3 / bands.size()) lines += "\r\n   ";
        lines += "IIf(" + std::string(kAge) + std::string(bands[i].test) + ",1,Null) AS " +
                 std::string(bands[i].column) + ", ";
    }
    return lines + std::string(days) + " AS DS";
}

}  // namespace

std::string ExternalCauseStatement(TipCentralizator tip, const SummaryScope& scope) {
    std::string select = SelectHead(tip, scope) +
                         "a.IdSpital, b.CodSpital, c.DenSpital, d.DenJudet, a.CodDiagnostic, "
                         "a.DenDiagnostic, Count(*) AS Total";
    for (std::string_view column : {"Barbati", "Decedati", "Rural"})
        select += ", Count(a." + std::string(column) + ") AS " + std::string(column);
    for (const AgeBand& band : DiseaseAgeBands())
        select += ", Count(a." + std::string(band.column) + ") AS " + std::string(band.column);
    select += ", Sum(a.DS) AS DS";

    const std::string in = InClause(scope);
    const std::string innerIn = in.empty() ? std::string() : "   " + in;
    const std::string where = "   " + PeriodWhere(scope, tip, "c");

    return JoinLines({
        InsertHead(CAUZEEXTERNE, tip, scope),
        select,
        "FROM (Lista_Spitale___Filtrat AS c INNER JOIN Lista_Judete AS d ON c.IdJudet = "
        "d.IdJudet) INNER JOIN",
        "([",
        "   SELECT a.IdSpital, d.CodDiagnostic, d.DenDiagnostic, " + OccurrenceFlags(kDaysOfStay),
        "   FROM Lista_Localitati AS c INNER JOIN (Lista_Diagnostice AS d INNER JOIN "
        "(Lista_Diagnostice AS b INNER JOIN Pacient_Fisa AS a ON b.IdDiagnostic = a.IdDP1) ON "
        "d.IdDiagnostic = a.IdDP2) ON c.CodLocalitateSIRUTA = a.IdLocalitate",
        innerIn,
        where + " And b.Traumatism=-1 And d.CauzaExterna=-1",
        "   UNION ALL",
        "   SELECT a.IdSpital, e.CodDiagnostic, e.DenDiagnostic, " + OccurrenceFlags("0"),
        "   FROM Lista_Diagnostice AS e INNER JOIN ((Lista_Localitati AS c INNER JOIN "
        "(Lista_Diagnostice AS b INNER JOIN Pacient_Fisa AS a ON b.IdDiagnostic = a.IdDP1) ON "
        "c.CodLocalitateSIRUTA = a.IdLocalitate) INNER JOIN Pacient_DiagnosticeSecundare AS d ON "
        "a.IdPacientFisa = d.IdPacientFisa) ON e.IdDiagnostic = d.IdDiagnosticSecundar",
        innerIn,
        where + " And b.Traumatism=-1 And e.CauzaExterna=-1",
        "]. AS a INNER JOIN Lista_Spitale___Filtrat AS b ON a.IdSpital = b.IdSpital) ON "
        "c.CodSpital = b.CodSpital",
        in,
        "GROUP BY a.IdSpital, b.CodSpital, c.DenSpital, d.DenJudet, a.CodDiagnostic, "
        "a.DenDiagnostic",
    });
}

}  // namespace tarvelin::summary
