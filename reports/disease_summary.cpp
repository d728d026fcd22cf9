// The disease summary: the period's sheets by principal diagnosis (codes in three ranges),
// counted per hospital and code, then joined to every installation hospital of the same
// code and its county.
#include "reports/summary_rules.h"

namespace tarvelin::summary {

namespace {

constexpr std::string_view kCodeRanges =
    " And (b.CodDiagnostic between 'A00.0' And 'R99'  Or b.CodDiagnostic between 'S00.00' And "
    "'T89.03' Or b.CodDiagnostic between 'Z00.0' And 'Z99.9')";

constexpr std::string_view kLabels =
    "IIf(a.CodDiagnostic Between 'A00.0' And 'R99','(A00.0 - R99)',IIf(a.CodDiagnostic Between "
    "'S00.00' And 'T89.03','(S00.00 - T89.03)','(Z00.0 - Z99.9)')) AS IdSubGrupa, "
    "IIf(a.CodDiagnostic Between 'Z00.0' And 'Z99.9','(Z00.0 - Z99.9)','(A00.0 - T89.03)') AS "
    "IdGrupa";

std::string BandCount(const AgeBand& band) {
    return "Count(IIf(" + std::string(kAge) + std::string(band.test) + ",1,Null)) As " +
           std::string(band.column);
}

}  // namespace

std::string DiseaseStatement(TipCentralizator tip, const SummaryScope& scope) {
    const auto bands = DiseaseAgeBands();
    std::string select = SelectHead(tip, scope) +
                         "a.IdSpital, b.CodSpital, c.DenSpital, d.DenJudet, a.CodDiagnostic, "
                         "a.DenDiagnostic, " +
                         std::string(kLabels) + ", a.Total, a.Barbati, a.Decedati, a.Rural";
    for (const AgeBand& band : bands) select += ", a." + std::string(band.column);
    select += ", a.DS";

    // The inner counts on four lines: sex, death and residence, then the bands by thirds,
    // the last line ending with the days of stay.
    const std::string flags = "   Count(IIf(a.Sex=-1,1,Null)) As Barbati, Count(IIf(" +
                              std::string(kDeceased) +
                              ",1,Null)) As Decedati, Count(IIf(c.Mediu='Rural',1,Null)) As "
                              "Rural, ";
    std::string bandLines[3];
    for (size_t i = 0; i < bands.size(); ++i) {
        std::string& line = bandLines[i * 3 / bands.size()];
        line += (line.empty() ? "   " : " ") + BandCount(bands[i]) + ",";
    }
    bandLines[2] += " Sum(" + std::string(kDaysOfStay) + ") As DS";
    const std::string in = InClause(scope);

    return JoinLines({
        InsertHead(BOLI, tip, scope),
        select,
        "FROM (Lista_Spitale___Filtrat AS c INNER JOIN Lista_Judete AS d ON c.IdJudet = "
        "d.IdJudet) INNER JOIN",
        "([",
        "   SELECT a.IdSpital, b.CodDiagnostic, b.DenDiagnostic, Count(*) As Total, ",
        flags,
        bandLines[0],
        bandLines[1],
        bandLines[2],
        "   FROM Lista_Localitati AS c INNER JOIN (Lista_Diagnostice AS b INNER JOIN Pacient_Fisa "
        "AS a ON b.IdDiagnostic = a.IdDP1) ON c.CodLocalitateSIRUTA = a.IdLocalitate",
        in.empty() ? std::string() : "   " + in,
        "   " + PeriodWhere(scope, tip, "c") + std::string(kCodeRanges),
        "   Group By a.IdSpital, b.CodDiagnostic, b.DenDiagnostic",
        "]. AS a INNER JOIN Lista_Spitale___Filtrat AS b ON a.IdSpital = b.IdSpital) ON "
        "c.CodSpital = b.CodSpital",
        in,
    });
}

}  // namespace tarvelin::summary
