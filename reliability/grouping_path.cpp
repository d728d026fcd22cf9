// Grouping: even steps write the grouping text file (its period growing with the step, so
// that each step's file is told apart by its number of lines); odd steps import a result
// file of their own (made whole before the import) whose values name the step: DRG, VR,
// DMS and the rows' Invalid flags. After a kill the text file is absent, the whole file of
// the last acknowledged export, or the whole file of the export in flight; every sheet
// holds the results of one import whole (the last acknowledged one or the one in flight),
// never a mix; no temporary file is left once the next run has swept the dead ones.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/connection.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/import.h"
#include "platform/ado/new_database_file.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "platform/automation/settings.h"
#include "reliability/path.h"
#include "schema/application_database.h"

namespace reliability {

namespace {

namespace fs = std::filesystem;
using automation::Variant;

constexpr int kSheets = 20;
constexpr double kFirstDay = 39814;  // 1 January 2009: sheet i is discharged on day i

std::string TextFile(const Workspace& ws) {
    return ws.File("grupare.txt");
}
std::string ReferenceFile(const Workspace& ws) {
    return ws.File("reference.txt");
}

// Lines (after the header) of the export of step n.
int LinesOf(int64_t n) {
    return 1 + static_cast<int>((n / 2) % kSheets);
}

void Export(const Workspace&, const std::string& file, int lines) {
    tarvelin::Export e;
    e.Fisier(file);
    e.Data1({kFirstDay});
    e.Data2({kFirstDay + lines - 1});
    e.ExecutaExportGrupare();
}

void Prepare(const Workspace& ws) {
    auto c = ws.Open();
    c->ExecuteNative(
        "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
        "(1, 'A01', 'Febra'), (2, 'B02', 'Tuse')");
    c->ExecuteNative(
        "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
        "DenProcedura) VALUES (1, 'P1', 'Q1', 'Sutura')");
    c->ExecuteNative(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kSheets) +
        ") INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, DataNastere, "
        "DataInternare, DataExternare, IdDP1, Sex) SELECT i, '{G' || i || '}', 1, i, 20000, "
        "39800, " +
        automation::FormatGeneral(kFirstDay - 1, 17) + " + i + 0.5, 1, -1 FROM n");
    c->ExecuteNative(
        "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar) SELECT "
        "IdPacientFisa, 2 FROM Pacient_Fisa");
    c->ExecuteNative(
        "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) SELECT "
        "IdPacientFisa, 1, 1 FROM Pacient_Fisa");
    auto login = ws.LogIn();
    Export(ws, ReferenceFile(ws), kSheets);
    login->Disconnect();
}

// The result file of import step n: every sheet's case, its values naming the step.
void Import(const Workspace& ws, int64_t n) {
    const std::string file = ws.File("result-" + std::to_string(n) + ".db");
    if (!fs::exists(file)) {
        const std::string s = std::to_string(n), flag = std::to_string((n / 2) % 2);
        schema::CreateOutsideFile(
            file, schema::ExchangeFileDdl("grouping_result.sql") +
                      ";WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(kSheets) +
                      ") INSERT INTO Pacient_Grouper SELECT '{G' || i || '}', 1, " + s +
                      ", 1, 1, 1, 1, " + s + ", " + s +
                      ", 1, 2, 'R', 1 FROM n; INSERT INTO Pacient_DiagnosticeSecundare SELECT "
                      "Caz_ID, 'B02', " +
                      flag +
                      " FROM Pacient_Grouper; INSERT INTO Pacient_Proceduri SELECT Caz_ID, "
                      "'Q1', " +
                      flag + " FROM Pacient_Grouper;");
    }
    const auto& settings = automation::Settings::Get();
    tarvelin::Import import;
    import.Fisier(file);
    import.MyFisierMdwAccess(ws.Workgroup());
    import.User(settings.WorkgroupDefaultAccount());
    import.Parola(settings.WorkgroupDefaultPassword());
    std::string failure;
    import.EroareImport.Subscribe(
        [&](const std::string& caz, const std::string& text) { failure = caz + ": " + text;
});
import.ExecutaImport();
if (!failure.empty()) automation::RaiseError(automation::errors::kBusiness, failure);
}  // namespace

void Step(const Workspace& ws, int64_t n) {
    if (n % 2 == 0)
        Export(ws, TextFile(ws), LinesOf(n));
    else
        Import(ws, n);
}

std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The header and the first `lines` lines of the reference file.
std::string Expected(const std::string& reference, int lines) {
    size_t at = 0;
    for (int i = 0; i <= lines; ++i) at = reference.find("\r\n", at) + 2;
    return reference.substr(0, at);
}

// The steps of one parity that may show: the last acknowledged one and any in flight after
// it (none acknowledged: "absent" is allowed too, as -1).
std::set<int64_t> Allowed(const Progress& progress, int parity) {
    int64_t last = -1;
    for (int64_t n : progress.done)
        if (n % 2 == parity) last = std::max(last, n);
    std::set<int64_t> allowed{last};
    for (int64_t n : progress.uncertain)
        if (n % 2 == parity && n > last) allowed.insert(n);
    return allowed;
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    std::vector<std::string> problems;
    // What the next run of an export does first: the dead writers' temporary files go.
    ado::NewDatabaseFile::RemoveStaleTemporaryFiles(ws.Folder().string());

    const std::string reference = Read(ReferenceFile(ws));
    bool fileMatches = false;
    for (int64_t n : Allowed(progress, 0)) {
        if (n < 0
                ? !fs::exists(TextFile(ws))
                : fs::exists(TextFile(ws)) && Read(TextFile(ws)) == Expected(reference, LinesOf(n)))
            fileMatches = true;
    }
    if (!fileMatches) problems.push_back("the grouping file is no whole file of an allowed step");

    const std::set<int64_t> imports = Allowed(progress, 1);
    auto c = ws.Open();
    for (const auto& row :
         Rows(c,
              "SELECT a.IdPacientFisa, a.IdDRG, a.VR, a.DMS, b.Invalid, c.Invalid FROM "
              "(Pacient_Fisa a INNER JOIN Pacient_DiagnosticeSecundare b ON a.IdPacientFisa = "
              "b.IdPacientFisa) INNER JOIN Pacient_Proceduri c ON a.IdPacientFisa = "
              "c.IdPacientFisa")) {
        const std::string sheet = "sheet " + row[0].ToString();
        const int64_t step = row[1].IsNull() ? -1 : row[1].ToLong();
        if (!imports.count(step)) {
            problems.push_back(sheet + " holds the results of step " + std::to_string(step));
            continue;
        }
        const bool flag = step >= 0 && (step / 2) % 2 != 0;
        if (step >= 0 && (row[2].ToDouble() != static_cast<double>(step) ||
                          row[3].ToDouble() != static_cast<double>(step) ||
                          row[4].ToBoolean() != flag || row[5].ToBoolean() != flag))
            problems.push_back(sheet + " holds a part of the results of step " +
                               std::to_string(step));
    }
    for (const auto& entry : fs::directory_iterator(ws.Folder()))
        if (entry.path().filename().string().starts_with("result-"))
            for (auto& p : DatabaseProblems(entry.path().string())) problems.push_back(p);
    return problems;
}

}  // namespace reliability

Path GroupingPath() {
    return {"grouping", Prepare, Step, Check};
}

}  // namespace reliability
