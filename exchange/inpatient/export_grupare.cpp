// Export::ExecutaExportGrupare: the grouping text file for the outside DRG grouper.
//
// The file: text in the configured code page (automation/code_page.h), no byte-order
// mark, every line ended by CR LF. A header line, then one line per sheet discharged in
// the period (from Data1 00:00 to Data2 23:59:00, every hospital), in ascending
// IdPacientFisa; a sheet whose principal diagnosis is missing from the list is left out.
// A line holds 21 fields joined by "#", nothing quoted: ID, DP, DS (the secondary
// diagnoses' codes joined by ","), PP and PS (procedure codes CodProcedura2011), the
// birth, admission and discharge dates as year, month, day, the days from birth to
// admission, the difference of their years, the days of stay, the admission weight, the
// discharge type ("09" "06" "01" "08" for types 1 to 4, else empty), the sex ("1" yes,
// "2" no, "4" neither) and "CazID:<case>,NFO:<number>". Numbers are decimal without
// leading zeros.
//
// The sheets are read through the statements the grouper's peers expect, the sheet's
// identifier bound into the two per-sheet queries, which are prepared once.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/caller_file.h"
#include "core/global_bl.h"
#include "exchange/common/staged_failure.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/export_grupare_file.h"
#include "platform/ado/connection.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/code_page.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"
#include "platform/jet/file_kind.h"

namespace tarvelin {

namespace {

using automation::OleDate;
using automation::Variant;

constexpr const char* kCrLf = "\r\n";
// Basic's "Path/File access error".
constexpr int32_t kPathFileAccess = 75;

constexpr const char* kHeader =
    "ID#DP#DS#PP#PS#N_an#N_luna#N_zi#I_an#I_luna#I_zi#E_an#E_luna#E_zi#Vzile#V_ani#"
    "DurataSpitalizare#Greutate admitere#Tip externare#Sex#Obs";

constexpr const char* kSecondaryDiagnoses =
    "SELECT  Lista_Diagnostice.CodDiagnostic"
    " FROM Lista_Diagnostice INNER JOIN Pacient_DiagnosticeSecundare ON "
    "Lista_Diagnostice.IdDiagnostic = Pacient_DiagnosticeSecundare.IdDiagnosticSecundar"
    " where IdPacientFisa= ?"
    " ORDER BY Pacient_DiagnosticeSecundare.IdPacientDiagnosticSecundar";

constexpr const char* kProcedures =
    "SELECT  Lista_Proceduri.CodProcedura2011"
    " FROM Lista_Proceduri INNER JOIN Pacient_Proceduri ON (Lista_Proceduri.IdProcedura = "
    "Pacient_Proceduri.IdProcedura) AND (Lista_Proceduri.IdProcedura = "
    "Pacient_Proceduri.IdProcedura)"
    " where IdPacientFisa= ?"
    " ORDER BY Pacient_Proceduri.IdPacientProcedura";

// yyyy/mm/dd
std::string PeriodDay(OleDate date) {
    const automation::DateParts p = automation::ToParts(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", p.year, p.month, p.day);
    return text;
}

std::string Selection(OleDate data1, OleDate data2) {
    return std::string(
               "SELECT Pacient_Fisa.IdPacientFisa, Pacient_Fisa.CazID, Pacient_Fisa.NFO, "
               "Lista_Diagnostice.CodDiagnostic, Lista_Proceduri.CodProcedura2011, "
               "Pacient_Fisa.DataNastere, Pacient_Fisa.DataInternare, "
               "Pacient_Fisa.DataExternare, Pacient_Fisa.GreutateInternare, "
               "Pacient_Fisa.IdTipExternare, Pacient_Fisa.Sex") +
           kCrLf +
           "FROM Lista_Proceduri RIGHT JOIN (Pacient_Fisa INNER JOIN Lista_Diagnostice ON "
           "Pacient_Fisa.IdDP1 = Lista_Diagnostice.IdDiagnostic) ON Lista_Proceduri.IdProcedura "
           "= Pacient_Fisa.IdICP" +
           kCrLf + "where Pacient_Fisa.DataExternare >= #" + PeriodDay(data1) +
           "# and Pacient_Fisa.DataExternare <=#" + PeriodDay(data2) + " 23:59# " + kCrLf +
           "ORDER BY Pacient_Fisa.IdPacientFisa;";
}

// A prepared Jet query, translated once and run again for each value bound.
class Query {
  public:
    Query(ado::Connection& c, std::string_view jetSql) : statement_(c.Prepare(jetSql)) {}
    void Run(const std::vector<Variant>& params) {
        statement_.Reset();
        statement_.BindAll(params);
    }
    bool Step() { return statement_.Step(); }
    Variant Value(int32_t column) const { return statement_.Value(column); }

  private:
    ado::Statement statement_;
};

std::string Text(const Variant& v) {
    return v.IsNull() || v.IsEmpty() ? std::string() : automation::CStr(v);
}

// The codes a per-sheet query answers, joined by ",".
std::string Codes(Query& query, const Variant& id) {
    query.Run({id});
    std::string codes;
    for (bool first = true; query.Step(); first = false) {
        if (!first) codes += ',';
        codes += Text(query.Value(0));
    }
    return codes;
}

// The calendar date of a date the sheet must hold; Basic's "Invalid use of Null" when
// it is empty.
OleDate Day(const Variant& v) {
    if (v.IsNull() || v.IsEmpty()) automation::RaiseError(automation::errors::kInvalidUseOfNull);
    return automation::DateValue(automation::CDate(v));
}

std::string TipExternare(const Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return "";
    switch (automation::CLng(v)) {
        case 1:
            return "09";
        case 2:
            return "06";
        case 3:
            return "01";
        case 4:
            return "08";
    }
    return "";
}

std::string Sex(const Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return "4";
    return automation::CBool(v) ? "1" : "2";
}

std::string DateFields(OleDate date) {
    const automation::DateParts p = automation::ToParts(date);
    return std::to_string(p.year) + "#" + std::to_string(p.month) + "#" + std::to_string(p.day);
}

std::string Days(OleDate from, OleDate to) {
    return std::to_string(static_cast<int64_t>(to.value - from.value));
}

// The text file replaces whatever the target holds: never a database (an SQLite or Jet
// file by its header), least of all the application's, which a slip of the file dialog
// would overwrite. Raises 75 without naming the path.
void RefuseDatabaseTarget(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const jet::FileKind kind = jet::DetectFileKind(path);
    if (kind == jet::FileKind::Sqlite || jet::IsJet(kind) || IsApplicationDatabase(path))
        automation::RaiseError(kPathFileAccess, "Path/File access error");
}

}  // namespace

bool Export::ExecutaExportGrupare() {
    try {
        auto conn = SharedConnection();
        Query sheets(*conn, Selection(Data1_, Data2_));
        Query secondary(*conn, kSecondaryDiagnoses);
        Query procedures(*conn, kProcedures);
        sheets.Run({});
        if (!sheets.Step()) return true;

        RefuseDatabaseTarget(Fisier_);
        ExportGrupareFile file(Fisier_);
        file.Write(std::string(kHeader) + kCrLf);
        do {
            const Variant id = sheets.Value(0);
            const OleDate born = Day(sheets.Value(5));
            const OleDate admitted = Day(sheets.Value(6));
            const OleDate discharged = Day(sheets.Value(7));
            std::string line = Text(id);
            line += '#' + Text(sheets.Value(3));
            line += '#' + Codes(secondary, id);
            line += '#' + Text(sheets.Value(4));
            line += '#' + Codes(procedures, id);
            line += '#' + DateFields(born);
            line += '#' + DateFields(admitted);
            line += '#' + DateFields(discharged);
            line += '#' + Days(born, admitted);
            line += '#' + std::to_string(automation::Year(admitted) - automation::Year(born));
            line += '#' + Days(admitted, discharged);
            line += '#' + Text(sheets.Value(8));
            line += '#' + TipExternare(sheets.Value(9));
            line += '#' + Sex(sheets.Value(10));
            line += "#CazID:" + Text(sheets.Value(1)) + ",NFO:" + Text(sheets.Value(2));
            file.Write(automation::ToCodePage(line) + kCrLf);
        } while (sheets.Step());
        file.Commit();
        return true;
    } catch (...) {
        RaiseStagedFailure("Eroare la exportul datelor pentru grupare.", kNothingExported);
    }
}

}  // namespace tarvelin
