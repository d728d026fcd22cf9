// The procedure summary: the main procedure of each of the period's sheets (quantity 1,
// with the death flags) and every procedure listed on it (its quantity), summed per
// hospital, procedure, block, chapter and chapter group inside the derived table, then
// joined to the hospital and its county.
#include "reports/summary_rules.h"

namespace tarvelin::summary {

namespace {

constexpr std::string_view kDeathColumns[] = {
    "IsDecedat", "IsDecedatIntraoperator", "IsDecedatPostOperator0zile",
    "IsDecedatPostOperator1zile", "IsDecedatPostOperator2zileInSus"};

// The main procedure's death flags, in the order of kDeathColumns.
constexpr std::string_view kDeathTests[] = {
    kDeceased,
    "a.IdStareExternare=6",
    "DateDiff('d', a.DataICP, a.DataExternare)=0 And a.IdStareExternare=5",
    "DateDiff('d', a.DataICP, a.DataExternare)=1 And a.IdStareExternare=5",
    "DateDiff('d', a.DataICP, a.DataExternare)>=2 And a.IdStareExternare=5",
};

// One selection of occurrences: `procedure`, `block` and `chapter` are the aliases of
// the procedure, its block and the block's chapter; `quantity` the occurrence's
// quantity; `main` whether it carries the death flags.
std::string Occurrences(std::string_view procedure, std::string_view block,
                        std::string_view chapter, std::string_view quantity, bool main) {
    const std::string p(procedure), b(block), c(chapter), q(quantity);
    std::string select = "SELECT a.IdPacientFisa, a.IdSpital, " + p +
                         ".CodProcedura2011 AS CodProcedura, " + p + ".DenProcedura, " + q +
                         " As Cantitate, " + p + ".IdBloc, " + b + ".DenBloc, " + b +
                         ".IdCapitol, " + c + ".DenCapitol, IIF(" + b +
                         ".IdCapitol<=17,'TOTAL CAPITOLELE 1 - 17', 'TOTAL CAPITOLELE 18 - 20') "
                         "As IdGrupa";
    for (const AgeBand& band : ProcedureAgeBands())
        select += ", IIf(" + std::string(kAge) + std::string(band.test) + "," + q + ",Null) As " +
                  std::string(band.column);
    for (size_t i = 0; i < std::size(kDeathColumns); ++i)
        select += (main ? ", IIf(" + std::string(kDeathTests[i]) + ",1,Null)" : ", Null") + " As " +
                  std::string(kDeathColumns[i]);
    return select;
}

}  // namespace

std::string ProcedureStatement(TipCentralizator tip, const SummaryScope& scope) {
    std::string select = SelectHead(tip, scope) +
                         "b.IdSpital, b.CodSpital, b.DenSpital, d.DenJudet, a.CodProcedura, "
                         "a.DenProcedura, a.IdBloc, a.DenBloc, a.IdCapitol, a.DenCapitol, "
                         "a.IdGrupa, a.Total";
    std::string sums =
        "FROM ([SELECT  a.IdSpital, a.CodProcedura, a.DenProcedura, a.IdBloc, a.DenBloc, "
        "a.IdCapitol, a.DenCapitol, a.IdGrupa, Sum(Cantitate) As Total";
    for (const AgeBand& band : ProcedureAgeBands()) {
        const std::string column(band.column);
        select += ", a." + column;
        sums += ", Sum(a." + column + ") As " + column;
    }
    for (std::string_view death : kDeathColumns) {
        const std::string column(death);
        select += ", a." + column;
        sums += ", Count(a." + column + ") As " + column;
    }

    // The residence plays a part only in the urban and rural breakdowns.
    const bool byResidence = tip == URBAN || tip == RURAL;
    const std::string locality =
        byResidence ? " INNER JOIN Lista_Localitati AS f ON f.CodLocalitateSIRUTA = a.IdLocalitate"
                    : "";
    const std::string in = InClause(scope);
    const std::string where = PeriodWhere(scope, tip, "f");

    return JoinLines({
        InsertHead(PROCEDURI, tip, scope),
        select,
        sums,
        "       FROM",
        "       (",
        Occurrences("b", "c", "e", "1", true),
        (byResidence ? "FROM (((" : "FROM ((") +
            std::string("Lista_Proceduri___Capitole AS e INNER JOIN Lista_Proceduri___Blocuri "
                        "AS c ON e.IdCapitol = c.IdCapitol) INNER JOIN Lista_Proceduri AS b ON "
                        "c.IdBloc = b.IdBloc) INNER JOIN Pacient_Fisa AS a ON b.IdProcedura = "
                        "a.IdICP") +
            (byResidence ? ")" + locality : ""),
        in,
        where,
        "           UNION ALL",
        Occurrences("c", "d", "e", "b.Cantitate", false),
        (byResidence ? "FROM ((((" : "FROM (((") +
            std::string("Pacient_Fisa AS a INNER JOIN Pacient_Proceduri AS b ON a.IdPacientFisa "
                        "= b.IdPacientFisa) INNER JOIN Lista_Proceduri AS c ON b.IdProcedura = "
                        "c.IdProcedura) INNER JOIN Lista_Proceduri___Blocuri AS d ON c.IdBloc = "
                        "d.IdBloc) INNER JOIN Lista_Proceduri___Capitole AS e ON d.IdCapitol = "
                        "e.IdCapitol") +
            (byResidence ? ")" + locality : ""),
        in,
        where,
        "       ) a",
        "       Group By a.IdSpital, a.CodProcedura, a.DenProcedura, a.IdBloc, a.DenBloc, "
        "a.IdCapitol, a.DenCapitol, a.IdGrupa]. AS a",
        "INNER JOIN Lista_Spitale___Filtrat AS b ON a.IdSpital = b.IdSpital) INNER JOIN "
        "Lista_Judete AS d ON b.IdJudet = d.IdJudet",
        in,
    });
}

}  // namespace tarvelin::summary
