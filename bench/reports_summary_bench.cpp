// The fifteen statistical summaries over kSheets inpatient sheets (each with two
// secondary diagnoses and two listed procedures; the period selects every sheet), through
// the library against the same statements written directly for SQLite, in one run:
// - file form: Centralizator::ExecutaExport (IN clauses, one transaction on the summary
//   file) against the fifteen INSERT ... SELECT on the file with the application database
//   ATTACHed, in one transaction;
// - application form: fifteen Centralizator::CentralizatorRecordset calls against the
//   same deletes and inserts (one transaction each) on a plain connection.
// The direct statements use the same expressions (the layer's date functions, registered
// on the plain connection); which form runs first alternates. Target: at most 1.5x
// (counter "ratio"); "s_per_million" is the library's time scaled to a million sheets
// (measured on kSheets: a million sheets take minutes to build and summarise).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support.h"
#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/com/thread_state.h"
#include "reports/centralizator.h"
#include "reports/summary_file.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace {

using bench_support::Alternate;
using bench_support::Clock;
using bench_support::Exec;
using bench_support::OpenPlain;
using bench_support::SharedConnectionScope;
using bench_support::TempFolder;

// The count of generated sheets, substituted for %SHEETS% in kData and used to scale
// s_per_million. With 50,000 sheets the fixture also holds 100,000 secondary-diagnosis rows and
// 100,000 listed-procedure rows, two of each per sheet.
constexpr int kSheets = 50000;
constexpr double kData1 = 39814;  // 1 January 2009
constexpr double kData2 = 40178;  // 31 December 2009

// Lists of every shape the summaries read: 2,000 diagnoses (S and T injuries, V to Y
// external causes), 3,000 procedures in 200 blocks of 20 chapters, 1,000 localities; then
// the sheets with their rows.
constexpr const char* kData = R"(
INSERT INTO Lista_Judete VALUES (1, 'Cluj');
INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, IdJudet)
    VALUES (1, 'H1', 'Spitalul Unu', 1);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, Mediu)
    SELECT i, CASE WHEN i % 2 = 0 THEN 'Urban' ELSE 'Rural' END FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)
INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic, Traumatism,
    CauzaExterna)
    SELECT i + 1, char(65 + i % 26) || printf('%02d.%d', (i / 26) % 100, i % 10),
        'Diagnostic ' || i, CASE WHEN i % 26 IN (18, 19) THEN -1 ELSE 0 END,
        CASE WHEN i % 26 IN (21, 22, 23, 24) THEN -1 ELSE 0 END FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Proceduri___Capitole SELECT i, 'Capitolul ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
INSERT INTO Lista_Proceduri___Blocuri SELECT i, 'Blocul ' || i, 1 + i % 20 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, DenProcedura, IdBloc)
    SELECT i, printf('P%05d', i), 'Procedura ' || i, 1 + i % 200 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %SHEETS%)
INSERT INTO Pacient_Fisa (IdPacientFisa, IdSpital, IdStareRecord, DataInternare,
    DataExternare, DataNastere, Sex, IdStareExternare, IdLocalitate, IdDP1, IdDP2, IdICP,
    DataICP)
    SELECT i, 1, CASE WHEN i % 100 = 0 THEN 2 ELSE 1 END, 39814 + i % 350 + 0.25,
        39814 + i % 350 + i % 9 + 0.5, 39814 + i % 350 - (i * 37) % 36500, -(i % 2),
        CASE WHEN i % 50 = 0 THEN 5 WHEN i % 97 = 0 THEN 6 ELSE 1 END, 1 + i % 1003,
        1 + (i * 7) % 2000, 1 + 26 * (i % 76) + 21 + i % 4,
        CASE WHEN i % 5 = 0 THEN NULL ELSE 1 + (i * 11) % 3000 END,
        39814 + i % 350 + i % 3 FROM n;
INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar)
    SELECT IdPacientFisa, 1 + 26 * ((IdPacientFisa * 7) % 76) + IdPacientFisa % 21
        FROM Pacient_Fisa
    UNION ALL SELECT IdPacientFisa, 1 + 26 * ((IdPacientFisa * 3) % 76) + 21 + IdPacientFisa % 4
        FROM Pacient_Fisa;
INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate)
    SELECT IdPacientFisa, 1 + (IdPacientFisa * 17) % 3000, 1 + IdPacientFisa % 3
        FROM Pacient_Fisa
    UNION ALL SELECT IdPacientFisa, 1 + (IdPacientFisa * 17 + 1) % 3000, 1 FROM Pacient_Fisa;
)";

// ---- The summaries written directly for SQLite ----------------------------------------

const std::string kAge =
    "iif(jet_dateadd('yyyy', jet_year(a.DataNastere) - jet_year(a.DataInternare), "
    "a.DataInternare) < a.DataNastere, jet_datediff('yyyy', a.DataNastere, a.DataInternare) - "
    "1, jet_datediff('yyyy', a.DataNastere, a.DataInternare))";
// The stay in days, never below 1, so a sheet discharged on its admission day still counts one
// day. In the fixture, sheet 9 is discharged 9 % 9 = 0 whole days after admission, so this yields
// 1, not 0.
const std::string kDays =
    "iif(jet_datediff('d', a.DataInternare, a.DataExternare) <= 0, 1, jet_datediff('d', "
    "a.DataInternare, a.DataExternare))";
// Pairs of a column name and the test appended to kAge. Disease and ExternalCause build their band
// expressions in this order, and the columns of their INSERT heads are matched by position, so the
// order here must follow those heads.
const std::vector<std::pair<std::string, std::string>> kDiseaseBands = {
    {"Sub1An", " < 1"},
    {"V1_4Ani", " BETWEEN 1 AND 4"},
    {"V5_14Ani", " BETWEEN 5 AND 14"},
    {"V15_24Ani", " BETWEEN 15 AND 24"},
    {"V25_34Ani", " BETWEEN 25 AND 34"},
    {"V35_44Ani", " BETWEEN 35 AND 44"},
    {"V45_54Ani", " BETWEEN 45 AND 54"},
    {"V55_64Ani", " BETWEEN 55 AND 64"},
    {"V65_74Ani", " BETWEEN 65 AND 74"},
    {"V75_84Ani", " BETWEEN 75 AND 84"},
    {"V85AniSiPeste", " >= 85"}};
// The procedure summaries' age bands. Procedure appends them in this order, positionally against
// V0_4Ani ... V80AniSiPeste in its INSERT head, so a reordering here misplaces counts.
const std::vector<std::pair<std::string, std::string>> kProcedureBands = {
    {"V0_4Ani", " <= 4"},
    {"V5_14Ani", " BETWEEN 5 AND 14"},
    {"V15_24Ani", " BETWEEN 15 AND 24"},
    {"V25_39Ani", " BETWEEN 25 AND 39"},
    {"V40_59Ani", " BETWEEN 40 AND 59"},
    {"V60_79Ani", " BETWEEN 60 AND 79"},
    {"V80AniSiPeste", " >= 80"}};

// Where one statement writes and where it reads from. File-form and application-form statements
// differ only in these fields, so the builders below stay shared by both forms.
struct Target {
    std::string table;   // "main.<file table>" or "main.<application table>"
    std::string head;    // "DataStart, DataEnd" or "Data1, Data2, Tip"
    std::string values;  // "?, ?" or "?, ?, 'TOTAL'"
    std::string source;  // "app." or "main."
    std::string filter;  // the breakdown's test, with `L` for the locality alias
    // True only for the urban and rural breakdowns, whose filter names the locality alias; it
    // decides whether Filter substitutes `L` and whether Procedure joins the locality list.
    bool residence;
};

// Replaces the first `L` in the filter with the statement's locality alias when the breakdown is
// residential. For example, " AND L.Mediu = 'Urban'" with "c" becomes " AND c.Mediu = 'Urban'".
// The other filters contain no `L`, so they pass through unchanged.
std::string Filter(const Target& t, const std::string& locality) {
    std::string f = t.filter;
    if (auto p = f.find('L'); p != std::string::npos && t.residence) f.replace(p, 1, locality);
    return f;
}

// The shared WHERE clause: hospital 1, record state other than 2, the breakdown, and a discharge
// from kData1 to the last second of kData2 (kData2 + 86399/86400). The fixture gives state 2 to
// each sheet whose number is a multiple of 100, so those 500 sheets never appear in any summary.
std::string Period(const Target& t, const std::string& locality) {
    return " WHERE a.IdSpital = 1 AND a.IdStareRecord <> 2" + Filter(t, locality) +
           " AND a.DataExternare BETWEEN 39814.0 AND 40178.999988425923";
}

// Groups sheets by main diagnosis (IdDP1) within three code ranges, per hospital. count(iif(test,
// 1, NULL)) counts only matching sheets, because count skips NULL. The inner join to the locality
// list leaves out sheets whose locality has no row, even in the TOTAL breakdown. The outer query
// then adds hospital and county names and derives the subgroup and group labels from the code
// range.
std::string Disease(const Target& t) {
    const std::string& s = t.source;
    std::string counts, outer;
    for (const auto& [name, test] : kDiseaseBands) {
        counts += ", count(iif(" + kAge + test + ", 1, NULL)) AS " + name;
        outer += ", a." + name;
    }
    return "INSERT INTO " + t.table + " (" + t.head +
           ", IdSpital, CodSpital, DenSpital, DenJudet, CodDiagnostic, DenDiagnostic, "
           "IdSubGrupa, IdGrupa, Total, Barbati, Decedati, Rural, Sub1An, V1_4Ani, V5_14Ani, "
           "V15_24Ani, V25_34Ani, V35_44Ani, V45_54Ani, V55_64Ani, V65_74Ani, V75_84Ani, "
           "V85AniSiPeste, DS) SELECT " +
           t.values +
           ", a.IdSpital, b.CodSpital, c.DenSpital, d.DenJudet, a.CodDiagnostic, "
           "a.DenDiagnostic, iif(a.CodDiagnostic BETWEEN 'A00.0' AND 'R99', '(A00.0 - R99)', "
           "iif(a.CodDiagnostic BETWEEN 'S00.00' AND 'T89.03', '(S00.00 - T89.03)', '(Z00.0 - "
           "Z99.9)')), iif(a.CodDiagnostic BETWEEN 'Z00.0' AND 'Z99.9', '(Z00.0 - Z99.9)', "
           "'(A00.0 - T89.03)'), a.Total, a.Barbati, a.Decedati, a.Rural" +
           outer + ", a.DS FROM (" + s + "Lista_Spitale___Filtrat AS c JOIN " + s +
           "Lista_Judete AS d ON c.IdJudet = d.IdJudet) JOIN ((SELECT a.IdSpital, "
           "b.CodDiagnostic, b.DenDiagnostic, count(*) AS Total, count(iif(a.Sex = -1, 1, "
           "NULL)) AS Barbati, count(iif(a.IdStareExternare IN (5, 6), 1, NULL)) AS Decedati, "
           "count(iif(c.Mediu = 'Rural', 1, NULL)) AS Rural" +
           counts + ", sum(" + kDays + ") AS DS FROM " + s + "Lista_Localitati AS c JOIN (" + s +
           "Lista_Diagnostice AS b JOIN " + s +
           "Pacient_Fisa AS a ON b.IdDiagnostic = a.IdDP1) ON c.CodLocalitateSIRUTA = "
           "a.IdLocalitate" +
           Period(t, "c") +
           " AND (b.CodDiagnostic BETWEEN 'A00.0' AND 'R99' OR b.CodDiagnostic BETWEEN "
           "'S00.00' AND 'T89.03' OR b.CodDiagnostic BETWEEN 'Z00.0' AND 'Z99.9') GROUP BY "
           "a.IdSpital, b.CodDiagnostic, b.DenDiagnostic) AS a JOIN " +
           s +
           "Lista_Spitale___Filtrat AS b ON a.IdSpital = b.IdSpital) ON c.CodSpital = b.CodSpital";
}

// Unions two sources of external causes, both taken only from sheets whose main diagnosis is an
// injury: the second diagnosis IdDP2, and each secondary diagnosis, each kept only when it is
// flagged as an external cause. Each row carries 1-or-NULL flags, and the outer count adds them up
// per code. The secondary-diagnosis branch contributes 0 days, so a sheet's stay is summed only
// through its IdDP2 row.
std::string ExternalCause(const Target& t) {
    const std::string& s = t.source;
    std::string flags =
        ", iif(a.Sex = -1, 1, NULL) AS Barbati, iif(a.IdStareExternare IN (5, "
        "6), 1, NULL) AS Decedati, iif(c.Mediu = 'Rural', 1, NULL) AS Rural";
    // Outer counts, one per age band, taken over the per-row flags built into flags.
    std::string outer;
    for (const auto& [name, test] : kDiseaseBands) {
        flags += ", iif(" + kAge + test + ", 1, NULL) AS " + name;
        outer += ", count(a." + name + ")";
    }
    return "INSERT INTO " + t.table + " (" + t.head +
           ", IdSpital, CodSpital, DenSpital, DenJudet, CodDiagnostic, DenDiagnostic, Total, "
           "Barbati, Decedati, Rural, Sub1An, V1_4Ani, V5_14Ani, V15_24Ani, V25_34Ani, "
           "V35_44Ani, V45_54Ani, V55_64Ani, V65_74Ani, V75_84Ani, V85AniSiPeste, DS) SELECT " +
           t.values +
           ", a.IdSpital, b.CodSpital, c.DenSpital, d.DenJudet, a.CodDiagnostic, "
           "a.DenDiagnostic, count(*), count(a.Barbati), count(a.Decedati), count(a.Rural)" +
           outer + ", sum(a.DS) FROM (" + s + "Lista_Spitale___Filtrat AS c JOIN " + s +
           "Lista_Judete AS d ON c.IdJudet = d.IdJudet) JOIN ((SELECT a.IdSpital, "
           "d.CodDiagnostic, d.DenDiagnostic" +
           flags + ", " + kDays + " AS DS FROM " + s + "Lista_Localitati AS c JOIN (" + s +
           "Lista_Diagnostice AS d JOIN (" + s + "Lista_Diagnostice AS b JOIN " + s +
           "Pacient_Fisa AS a ON b.IdDiagnostic = a.IdDP1) ON d.IdDiagnostic = a.IdDP2) ON "
           "c.CodLocalitateSIRUTA = a.IdLocalitate" +
           Period(t, "c") +
           " AND b.Traumatism = -1 AND d.CauzaExterna = -1 UNION ALL SELECT a.IdSpital, "
           "e.CodDiagnostic, e.DenDiagnostic" +
           flags + ", 0 AS DS FROM " + s + "Lista_Diagnostice AS e JOIN ((" + s +
           "Lista_Localitati AS c JOIN (" + s + "Lista_Diagnostice AS b JOIN " + s +
           "Pacient_Fisa AS a ON b.IdDiagnostic = a.IdDP1) ON c.CodLocalitateSIRUTA = "
           "a.IdLocalitate) JOIN " +
           s +
           "Pacient_DiagnosticeSecundare AS d ON a.IdPacientFisa = d.IdPacientFisa) ON "
           "e.IdDiagnostic = d.IdDiagnosticSecundar" +
           Period(t, "c") + " AND b.Traumatism = -1 AND e.CauzaExterna = -1) AS a JOIN " + s +
           "Lista_Spitale___Filtrat AS b ON a.IdSpital = b.IdSpital) ON c.CodSpital = "
           "b.CodSpital GROUP BY a.IdSpital, b.CodSpital, c.DenSpital, d.DenJudet, "
           "a.CodDiagnostic, a.DenDiagnostic";
}

// Unions one row per procedure occurrence. The main procedure (IdICP) counts a quantity of 1 and
// carries the death flags. Listed procedures carry their Cantitate and NULL death flags, so deaths
// are counted once per sheet. Sheets with no IdICP (every fifth sheet in the fixture) drop out of
// the first branch through its inner join, but their listed procedures still count.
std::string Procedure(const Target& t) {
    const std::string& s = t.source;
    // Builds one branch's SELECT list. p and b are that branch's aliases for the procedure and
    // block lists, and q is the quantity each occurrence adds to its age band.
    auto occurrences = [&](const std::string& p, const std::string& b, const std::string& q,
                           bool main) {
        std::string select = "SELECT a.IdPacientFisa, a.IdSpital, " + p +
                             ".CodProcedura2011 AS CodProcedura, " + p + ".DenProcedura, " + q +
                             " AS Cantitate, " + p + ".IdBloc, " + b + ".DenBloc, " + b +
                             ".IdCapitol, e.DenCapitol, iif(" + b +
                             ".IdCapitol <= 17, 'TOTAL CAPITOLELE 1 - 17', 'TOTAL CAPITOLELE 18 "
                             "- 20') AS IdGrupa";
        for (const auto& [name, test] : kProcedureBands)
            select += ", iif(" + kAge + test + ", " + q + ", NULL) AS " + name;
        // Death flags for the main procedure only: any death, intraoperative death (state 6), and
        // a death in state 5 split by whole days from the operation to discharge (0, 1, 2 or
        // more).
        if (main)
            select +=
                ", iif(a.IdStareExternare IN (5, 6), 1, NULL) AS IsDecedat, "
                "iif(a.IdStareExternare = 6, 1, NULL) AS IsDecedatIntraoperator, "
                "iif(jet_datediff('d', a.DataICP, a.DataExternare) = 0 AND a.IdStareExternare "
                "= 5, 1, NULL) AS IsDecedatPostOperator0zile, iif(jet_datediff('d', a.DataICP, "
                "a.DataExternare) = 1 AND a.IdStareExternare = 5, 1, NULL) AS "
                "IsDecedatPostOperator1zile, iif(jet_datediff('d', a.DataICP, a.DataExternare) "
                ">= 2 AND a.IdStareExternare = 5, 1, NULL) AS IsDecedatPostOperator2zileInSus";
        else
            select +=
                ", NULL AS IsDecedat, NULL AS IsDecedatIntraoperator, NULL AS "
                "IsDecedatPostOperator0zile, NULL AS IsDecedatPostOperator1zile, NULL AS "
                "IsDecedatPostOperator2zileInSus";
        return select;
    };
    // The locality join is added only for residential breakdowns. Their filter refers to alias f,
    // which would not exist otherwise, and the other breakdowns then skip the join's cost.
    const std::string locality =
        t.residence
            ? " JOIN " + s + "Lista_Localitati AS f ON f.CodLocalitateSIRUTA = a.IdLocalitate"
            : "";
    // Band quantities are summed because each occurrence already carries its quantity. The names
    // must follow the INSERT head's column order, as outer does.
    std::string sums, outer;
    for (const auto& [name, test] : kProcedureBands) {
        sums += ", sum(a." + name + ") AS " + name;
        outer += ", a." + name;
    }
    // Death flags are counted (non-NULL) rather than summed, giving the number of sheets with each
    // kind of death per procedure.
    const char* deaths[] = {"IsDecedat", "IsDecedatIntraoperator", "IsDecedatPostOperator0zile",
                            "IsDecedatPostOperator1zile", "IsDecedatPostOperator2zileInSus"};
    for (const char* death : deaths) {
        sums += ", count(a." + std::string(death) + ") AS " + death;
        outer += ", a." + std::string(death);
    }
    return "INSERT INTO " + t.table + " (" + t.head +
           ", IdSpital, CodSpital, DenSpital, DenJudet, CodProcedura, DenProcedura, IdBloc, "
           "DenBloc, IdCapitol, DenCapitol, IdGrupa, Total, V0_4Ani, V5_14Ani, V15_24Ani, "
           "V25_39Ani, V40_59Ani, V60_79Ani, V80AniSiPeste, IsDecedat, IsDecedatIntraoperator, "
           "IsDecedatPostOperator0zile, IsDecedatPostOperator1zile, "
           "IsDecedatPostOperator2zileInSus) SELECT " +
           t.values +
           ", b.IdSpital, b.CodSpital, b.DenSpital, d.DenJudet, a.CodProcedura, "
           "a.DenProcedura, a.IdBloc, a.DenBloc, a.IdCapitol, a.DenCapitol, a.IdGrupa, a.Total" +
           outer +
           " FROM ((SELECT a.IdSpital, a.CodProcedura, a.DenProcedura, a.IdBloc, a.DenBloc, "
           "a.IdCapitol, a.DenCapitol, a.IdGrupa, sum(a.Cantitate) AS Total" +
           sums + " FROM (" + occurrences("b", "c", "1", true) + " FROM ((" + s +
           "Lista_Proceduri___Capitole AS e JOIN " + s +
           "Lista_Proceduri___Blocuri AS c ON e.IdCapitol = c.IdCapitol) JOIN " + s +
           "Lista_Proceduri AS b ON c.IdBloc = b.IdBloc) JOIN " + s +
           "Pacient_Fisa AS a ON b.IdProcedura = a.IdICP" + locality + Period(t, "f") +
           " UNION ALL " + occurrences("c", "d", "b.Cantitate", false) + " FROM (((" + s +
           "Pacient_Fisa AS a JOIN " + s +
           "Pacient_Proceduri AS b ON a.IdPacientFisa = b.IdPacientFisa) JOIN " + s +
           "Lista_Proceduri AS c ON b.IdProcedura = c.IdProcedura) JOIN " + s +
           "Lista_Proceduri___Blocuri AS d ON c.IdBloc = d.IdBloc) JOIN " + s +
           "Lista_Proceduri___Capitole AS e ON d.IdCapitol = e.IdCapitol" + locality +
           Period(t, "f") +
           ") AS a GROUP BY a.IdSpital, a.CodProcedura, a.DenProcedura, a.IdBloc, a.DenBloc, "
           "a.IdCapitol, a.DenCapitol, a.IdGrupa) AS a JOIN " +
           s + "Lista_Spitale___Filtrat AS b ON a.IdSpital = b.IdSpital) JOIN " + s +
           "Lista_Judete AS d ON b.IdJudet = d.IdJudet";
}

// One of the five splits of every summary kind. suffix picks the file form's table for that split,
// and tip fills the application table's Tip column.
struct Breakdown {
    const char* suffix;  // of the file's tables
    const char* tip;
    const char* filter;
    bool residence;
};
// This order, total, men (Sex -1), women (Sex 0), urban and rural, matches the tip loop in
// BM_SummaryApplicationRatio. Each form therefore runs the same fifteen statements in the same
// sequence.
constexpr Breakdown kBreakdowns[] = {
    {"", "TOTAL", "", false},
    {"_Masculin", "MASCULIN", " AND a.Sex = -1", false},
    {"_Feminin", "FEMININ", " AND a.Sex = 0", false},
    {"_U", "URBAN", " AND L.Mediu = 'Urban'", true},
    {"_R", "RURAL", " AND L.Mediu = 'Rural'", true},
};

// The fifteen statements of one form, in the export's order.
std::vector<std::pair<std::string, std::string>> DirectStatements(bool file) {
    // In the file form the delete text is empty; that form's direct run skips it and empties the
    // tables separately between iterations.
    std::vector<std::pair<std::string, std::string>> all;  // (delete, insert)
    struct Kind {
        const char* fileTable;
        const char* applicationTable;
        std::string (*build)(const Target&);
    };
    // Three kinds times five breakdowns give the fifteen statements, in kind-major order.
    const Kind kinds[] = {
        {"CentralizatoareBoala", "CentralizatorBoli", Disease},
        {"CentralizatoareCauzeExterne", "CentralizatorCauzeExterne", ExternalCause},
        {"CentralizatoareProceduri", "CentralizatorProceduri", Procedure}};
    for (const Kind& kind : kinds) {
        for (const Breakdown& b : kBreakdowns) {
            Target t;
            // The file form has its own table per breakdown (for example CentralizatoareBoala_U).
            // The application form shares one table per kind and tells the breakdowns apart by
            // Tip.
            t.table = file ? std::string("main.") + kind.fileTable + b.suffix
                           : std::string("main.") + kind.applicationTable;
            t.head = file ? "DataStart, DataEnd" : "Data1, Data2, Tip";
            t.values = file ? "?, ?" : std::string("?, ?, '") + b.tip + "'";
            // The file form reads the application database ATTACHed as app; the application form
            // writes into the application database itself, so it reads from main.
            t.source = file ? "app." : "main.";
            t.filter = b.filter;
            t.residence = b.residence;
            // In the application form each insert is paired with a delete of its whole table, so
            // every run starts that table empty.
            all.emplace_back(file ? "" : "DELETE FROM " + t.table, kind.build(t));
        }
    }
    return all;
}

// Runs one insert with kData1 and kData2 bound to the two ? of t.values. A statement that fails to
// prepare prints its error and text, then aborts the process.
void Run(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), sql.c_str());
        std::abort();
    }
    sqlite3_bind_double(statement, 1, kData1);
    sqlite3_bind_double(statement, 2, kData2);
    while (sqlite3_step(statement) == SQLITE_ROW) {
    }
    sqlite3_finalize(statement);
}

// ---- The data, built once ------------------------------------------------------------

struct Fixture {
    // Every file lives in one temporary folder, shared by every iteration of both benchmarks.
    TempFolder folder;
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    // The library's summary file and the direct one are kept apart so that neither form's output
    // mixes with the other's.
    std::string layerFile = folder.File("layer.db");
    std::string directFile = folder.File("direct.db");
    Fixture() {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        tarvelin::CreateSummaryFile(layerFile);
        tarvelin::CreateSummaryFile(directFile);
        // The fixture rows are written through a plain SQLite connection, in one transaction,
        // before either form is timed.
        sqlite3* db = nullptr;
        sqlite3_open_v2(app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        std::string data = kData;
        // "%SHEETS%" is exactly 8 characters, so this replaces the whole placeholder with the
        // sheet count.
        data.replace(data.find("%SHEETS%"), 8, std::to_string(kSheets));
        Exec(db, "BEGIN; " + data + " COMMIT;");
        sqlite3_close(db);
    }
};

// Built on first use, so the costly data set is made once and reused by both benchmarks.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Deletes every row from all fifteen file tables in one transaction, so the next iteration inserts
// into empty tables and both forms write equal amounts.
void EmptySummaryFile(const std::string& path) {
    sqlite3* db = OpenPlain(path);
    std::string sql = "BEGIN;";
    for (const char* kind :
         {"CentralizatoareBoala", "CentralizatoareCauzeExterne", "CentralizatoareProceduri"})
        for (const Breakdown& b : kBreakdowns)
            sql += std::string("DELETE FROM ") + kind + b.suffix + ";";
    Exec(db, sql + "COMMIT;");
    sqlite3_close(db);
}

// Both counters use totals over all iterations. For example, 10 s of library time over 2
// iterations is 5 s per run, and 5 × 1e6 / 50,000 gives 100 for s_per_million.
void Report(benchmark::State& state, Clock::duration direct, Clock::duration through) {
    const double layer = std::chrono::duration<double>(through).count();
    state.counters["ratio"] = layer / std::chrono::duration<double>(direct).count();
    state.counters["s_per_million"] =
        layer / static_cast<double>(state.iterations()) * 1e6 / kSheets;
}

// Hospital 1, the whole year of the sheets.
void SetPeriod(tarvelin::Centralizator& c) {
    // The same hospital and bounds that Period and Run hard-code, so the library and the direct
    // statements select the same sheets.
    c.IdSpital(1);
    c.Data1({kData1});
    c.Data2({kData2});
}

// Compares the library's file export against the fifteen direct inserts writing into a separate
// summary file.
void BM_SummaryFileRatio(benchmark::State& state) {
    Fixture& f = Shared();
    SharedConnectionScope shared(f.app, f.workgroup);
    const auto statements = DirectStatements(true);
    // The path is bound as a parameter, so the ATTACH works without quoting the folder's path into
    // SQL text.
    auto runDirect = [&] {
        sqlite3* db = OpenPlain(f.directFile);
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS app", -1, &attach, nullptr);
        sqlite3_bind_text(attach, 1, f.app.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        // All fifteen inserts share one transaction, as the library's export does on its file.
        Exec(db, "BEGIN");
        // The delete half of each pair is not used here; EmptySummaryFile clears the tables
        // instead.
        for (const auto& [unused, insert] : statements) Run(db, insert);
        Exec(db, "COMMIT");
        sqlite3_close(db);
    };
    // A new Centralizator each run, pointed at the library's own summary file and at the workgroup
    // file for its account.
    auto runLayer = [&] {
        tarvelin::Centralizator c;
        SetPeriod(c);
        c.Fisier(f.layerFile);
        c.MyFisierMdwAccess(f.workgroup);
        benchmark::DoNotOptimize(c.ExecutaExport());
    };
    // Each duration accumulates the time of its form across every iteration, which Report then
    // turns into counters.
    Clock::duration direct{}, through{};
    for (auto _ : state) {
        Alternate(state.iterations(), runDirect, runLayer, direct, through);
        // Emptying the files is left out of both forms' times.
        state.PauseTiming();
        EmptySummaryFile(f.directFile);
        EmptySummaryFile(f.layerFile);
        state.ResumeTiming();
    }
    Report(state, direct, through);
}
// Two iterations, so each form runs twice, each in turn first.
BENCHMARK(BM_SummaryFileRatio)->Unit(benchmark::kSecond)->Iterations(2);

// Compares fifteen library recordsets against fifteen direct delete-and-insert pairs written into
// the application database's own summary tables.
void BM_SummaryApplicationRatio(benchmark::State& state) {
    Fixture& f = Shared();
    SharedConnectionScope shared(f.app, f.workgroup);
    const auto statements = DirectStatements(false);
    auto runDirect = [&] {
        sqlite3* db = OpenPlain(f.app);
        // One transaction per statement pair, matching the application form's per-summary
        // transactions.
        for (const auto& [remove, insert] : statements) {
            Exec(db, "BEGIN");
            Exec(db, remove);
            Run(db, insert);
            Exec(db, "COMMIT");
        }
        sqlite3_close(db);
    };
    auto runLayer = [&] {
        tarvelin::Centralizator c;
        SetPeriod(c);
        // Kind-major and tip-minor, the same order as DirectStatements and kBreakdowns.
        for (auto kind : {tarvelin::BOLI, tarvelin::CAUZEEXTERNE, tarvelin::PROCEDURI})
            for (auto tip : {tarvelin::TOTAL, tarvelin::MASCULIN, tarvelin::FEMININ,
                             tarvelin::URBAN, tarvelin::RURAL})
                benchmark::DoNotOptimize(c.CentralizatorRecordset(kind, tip));
    };
    Clock::duration direct{}, through{};
    // No emptying is needed between iterations: each direct pair deletes its table's rows before
    // inserting.
    for (auto _ : state) Alternate(state.iterations(), runDirect, runLayer, direct, through);
    Report(state, direct, through);
}
BENCHMARK(BM_SummaryApplicationRatio)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
