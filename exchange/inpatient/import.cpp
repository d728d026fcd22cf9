/*
 * Writes the outside grouper's results back onto the local sheets. ExecutaImport opens the result
 * file read-only and streams its result rows through results_. It also opens client-side keyset
 * row sets over every sheet, secondary diagnosis and procedure on the thread's SharedConnection;
 * any failure in this setup stops the run. For each result row, ApplyGroupingResult opens a
 * transaction, filters the sheets by CazID and copies the kCopied columns. It then hands the
 * returned diagnoses and procedures to ApplyRowValidity, which looks up their list identifiers
 * (cached in codeIds_) and sets Invalid. inCase_ tells the failure handler whether this object's
 * own transaction is open and must be rolled back.
 */
#include "exchange/inpatient/import.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/caller_file.h"
#include "core/error_handler.h"
#include "core/fair_pause.h"
#include "core/global_bl.h"
#include "core/outside_file_connection_string.h"
#include "exchange/common/exchange_file.h"
#include "exchange/common/file_rows.h"
#include "exchange/common/staged_failure.h"
#include "exchange/inpatient/grouping_result_file.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/variant.h"

namespace tarvelin {

namespace {

using automation::Variant;

// Selects every sheet with no WHERE clause; each case narrows it with Filter. IdPacientFisa is
// read so that the case's diagnoses and procedures can be matched to the sheet.
constexpr const char* kSheets =
    "SELECT a.IdPacientFisa, a.CazID, a.IdStareValidare, a.IdDRG, a.CodValiditateDRG, "
    "a.CodValiditateICP, a.CodValiditateDP1, a.CodValiditateDP2, a.VR, a.DMS, a.LI, a.LS, "
    "a.RegulaIncalcata, a.ReinternatTransfer FROM Pacient_Fisa a ";
// Every sheet's secondary diagnoses; ApplyRowValidity filters them by sheet and diagnosis
// identifier and writes Invalid.
constexpr const char* kDiagnoses =
    "Select a.IdPacientDiagnosticSecundar, a.IdPacientFisa, a.IdDiagnosticSecundar, a.Invalid "
    "FROM Pacient_DiagnosticeSecundare a ";
// Every sheet's procedures, filtered and written the same way as the diagnoses.
constexpr const char* kProcedures =
    "Select a.IdPacientProcedura, a.IdPacientFisa, a.IdProcedura, a.Invalid FROM "
    "Pacient_Proceduri a ";

// The result's columns and the sheet's columns that receive them, in the order written.
constexpr std::pair<std::string_view, std::string_view> kCopied[] = {
    {"StareValidare", "IdStareValidare"},
    {"IdDRG", "IdDRG"},
    {"CodValiditateDRG", "CodValiditateDRG"},
    {"CodValiditateICP", "CodValiditateICP"},
    {"CodValiditateDP1", "CodValiditateDP1"},
    {"CodValiditateDP2", "CodValiditateDP2"},
    {"VR", "VR"},
    {"DMS", "DMS"},
    {"LI", "LI"},
    {"LS", "LS"},
    {"RegulaIncalcata", "RegulaIncalcata"},
    {"ReinternatTransferat48", "ReinternatTransfer"},
};

// Null and Empty both give "". So a result row with a null Caz_ID filters on CazID='' rather than
// failing in the conversion.
std::string Text(const Variant& v) {
    return v.IsNull() || v.IsEmpty() ? std::string() : automation::CStr(v);
}

// The client cursor location must be set before Open, because it takes effect when the row set
// opens; the Filter calls below then work on the fetched rows.
void OpenClient(ado::Recordset& rs, const char* sql, const std::shared_ptr<ado::Connection>& c,
                int32_t cursorType, int32_t lockType) {
    rs.CursorLocation(ado::adUseClient);
    rs.Open(sql, c, cursorType, lockType);
}

// Discards the field values a failed case set but did not write. It runs inside the failure
// handler, so its own errors are swallowed and the case's original error is the one reported.
void CancelQuietly(ado::Recordset& rs) noexcept {
    try {
        if (rs.State() == ado::adStateOpen && rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
    } catch (...) {
        // Nothing pending.
    }
}

// Used only by the destructor, for row sets that may never have been opened.
void CloseQuietly(ado::Recordset& rs) noexcept {
    try {
        if (rs.State() == ado::adStateOpen) rs.Close();
    } catch (...) {
        // The end of the object ignores every error.
    }
}

}  // namespace

// The connection exists from construction, so the destructor can test its State even when
// ExecutaImport never ran. Mode is set here, while the connection is still closed.
Import::Import() : connection_(std::make_shared<ado::Connection>()) {
    // The results are only read: the file stays as the grouper wrote it.
    connection_->Mode(ado::adModeRead);
}

// The order is the stream first, then the three row sets, then the connection the stream was built
// on.
Import::~Import() {
    results_.reset();
    for (ado::Recordset* rs : {&sheets_, &diagnoses_, &procedures_}) CloseQuietly(*rs);
    try {
        if (connection_->State() == ado::adStateOpen) connection_->Close();
    } catch (...) {
        // As above.
    }
}

void Import::Clear() {
    Fisier_.clear();
    MyFisierMdwAccess_.clear();
    User_.clear();
    Parola_.clear();
}

bool Import::ExecutaImport() {
    int32_t total = 0;
    try {
        CheckCallerFile(Fisier_, {*connection_});
        OpenExchangeFile(*connection_,
                         OutsideFileConnectionString(Fisier_, MyFisierMdwAccess_, User_, Parola_),
                         MyFisierMdwAccess_);
        // The file is read as the run goes: a result row at a time, with the rows it returns.
        results_ = StreamGroupingResults(connection_);
        // The sheets live in the application database on the thread's shared connection, not in
        // the result file; all writes go through this connection.
        const auto shared = SharedConnection();
        OpenClient(sheets_, kSheets, shared, ado::adOpenKeyset, ado::adLockOptimistic);
        OpenClient(diagnoses_, kDiagnoses, shared, ado::adOpenKeyset, ado::adLockOptimistic);
        OpenClient(procedures_, kProcedures, shared, ado::adOpenKeyset, ado::adLockOptimistic);
        // Counted once, before the loop; every Increment sends this same number as its second
        // value.
        total = results_->Count();
        // The filters' indexes of the local rows are made here, before the first case's
        // transaction, so that no case holds the write lock while they are built.
        for (auto [rs, criteria] :
             {std::pair{&sheets_, GroupingCaseCriteria("CazID", "")},
              std::pair{&diagnoses_, Variant("IdPacientFisa=0 And IdDiagnosticSecundar=0")},
              std::pair{&procedures_, Variant("IdPacientFisa=0 And IdProcedura=0")}}) {
            // The dummy criteria have the same form as each case's filters (the same columns), and
            // clearing the filter at once leaves every row set unfiltered for the first case.
            rs->Filter(criteria);
            rs->Filter(Variant(int32_t{ado::adFilterNone}));
        }
    } catch (...) {
        // Any setup failure keeps its number and gains the suffix. For example, a description "X"
        // becomes "X", CR LF, "Nu se va importa nimic.".
        const CaughtError error = CurrentError();
        automation::RaiseError(error.number,
                               error.description + "\r\n" + std::string(kNothingImported));
    }

    // Counts cases that returned without an error, including those whose CazID matched no sheet.
    int32_t handled = 0;
    FairPause pause;
    while (NextResult()) {
        // Read before the try block, so the handler can still name the case when
        // ApplyGroupingResult fails.
        const std::string caseId = Text(Result("Caz_ID"));
        try {
            ApplyGroupingResult();
            ++handled;
        } catch (...) {
            const CaughtError error = CurrentError();
            // Pending edits are cancelled on all three row sets before the rollback, because the
            // failure may have come from any of them.
            for (ado::Recordset* rs : {&sheets_, &diagnoses_, &procedures_}) CancelQuietly(*rs);
            const auto shared = SharedConnection();
            // inCase_ is only true after this object's BeginTrans succeeded. If BeginTrans itself
            // threw, no level of a caller's transaction is rolled back here.
            if (inCase_) RollbackQuietly(*shared);
            inCase_ = false;
            // The event receives the screened text, so a provider message that names the file or
            // an account does not reach the handler.
            const std::string message = SafeMessage(error.number, error.description);
            EroareImport(caseId, message);
            // A caller's transaction that the database ended lost every case before this
            // one: the run stops, as a failure before the loop does.
            if (shared->TransactionEnded())
                automation::RaiseError(error.number, NoteTransactionEnded(*shared, message) +
                                                         "\r\n" + std::string(kNothingImported));
        }
        // Runs after success and after a handled failure alike, so each result row gives exactly
        // one Increment.
        Increment(handled, total);
        pause.AfterUnit();
    }
    return true;
}

bool Import::NextResult() {
    try {
        return results_->Next();
    } catch (...) {
        // A file that cannot be read further (damaged after the rows read so far) ends the
        // run as a failure before the loop does; the cases applied before it stay.
        const CaughtError error = CurrentError();
        automation::RaiseError(error.number,
                               error.description + "\r\n" + std::string(kNothingImported));
    }
}

// The column name must be one of kGroupingResultColumns; the value comes from the stream's current
// row through that list.
const Variant& Import::Result(std::string_view column) const {
    return SheetColumnValue(kGroupingResultColumns, results_->Sheet(), column);
}

// Every case opens and commits its own transaction, even one whose CazID matches no sheet. Such a
// case writes nothing and still counts as handled.
void Import::ApplyGroupingResult() {
    const auto shared = SharedConnection();
    shared->BeginTrans();
    // Set right after BeginTrans succeeds, so any later throw in this method makes the handler
    // roll back.
    inCase_ = true;
    const std::string key = Text(Result("Caz_ID"));
    // The key is quoted by GroupingCaseCriteria, so a key holding an apostrophe matches literally
    // instead of breaking the criteria.
    sheets_.Filter(GroupingCaseCriteria("CazID", key));
    if (!sheets_.Eof()) {
        // The sheet's identifier is read before the update; both children filters use it.
        const std::string sheetId = automation::CStr(sheets_.Fields("IdPacientFisa").Value());
        // Each pair writes the result column into its sheet column, such as ReinternatTransferat48
        // into ReinternatTransfer. The single Update below stores all twelve values.
        for (const auto& [from, to] : kCopied) sheets_.Fields(to).Value(Result(from));
        sheets_.Update();
        // Children(0) holds the diagnoses and Children(1) the procedures, in the order
        // StreamGroupingResults lists them. Swapping the indexes would look codes up in the wrong
        // list.
        ApplyRowValidity(results_->Children(0), diagnoses_, "Lista_Diagnostice", "IdDiagnostic",
                         "CodDiagnostic", "IdDiagnosticSecundar", sheetId,
                         "Diagnosticul secundar %s nu se afla pe foaie sau in nomenclator.");
        ApplyRowValidity(results_->Children(1), procedures_, "Lista_Proceduri", "IdProcedura",
                         "CodProcedura", "IdProcedura", sheetId,
                         "Procedura %s nu se afla pe foaie sau in nomenclator.");
    }
    // The filter is cleared before the commit, so the next case starts from the unfiltered sheets.
    sheets_.Filter(Variant(int32_t{ado::adFilterNone}));
    shared->CommitTrans();
    inCase_ = false;
}

// Each returned row holds the case at index 0, the code at 1 and the validity at 2, as
// StreamGroupingResults selects them. A code missing from the sheet raises a business error; that
// error rolls back the whole case, including the sheet row already updated.
void Import::ApplyRowValidity(const std::vector<std::vector<Variant>>& returned,
                              ado::Recordset& local, const char* table, const char* idColumn,
                              const char* codeField, const char* localIdColumn,
                              const std::string& sheetId, std::string_view missing) {
    for (const std::vector<Variant>& row : returned) {
        const std::string code = Text(row.at(1));
        // The lists do not change during a run: each code is looked up once.
        auto [known, added] = codeIds_.try_emplace(std::string(table) + '\n' + code, 0);
        if (added) known->second = GetIdByCode(table, idColumn, codeField, code);
        const int32_t id = known->second;
        // Both values are numbers, so they go into the criteria unquoted.
        local.Filter(Variant("IdPacientFisa=" + sheetId + " And " + localIdColumn + "=" +
                             std::to_string(id)));
        if (local.Eof()) {
            std::string text(missing);
            // The code replaces "%s", giving for example "Procedura P9 nu se afla pe foaie sau in
            // nomenclator.".
            text.replace(text.find("%s"), 2, code);
            automation::RaiseError(automation::errors::kBusiness, text);
        }
        // The flag is written to the current row, which is the first row the filter leaves.
        local.Fields("Invalid").Value(row.at(2));
        local.Update();
        local.Filter(Variant(int32_t{ado::adFilterNone}));
    }
}

// Empty settings are skipped because find of an empty string always matches; without that check
// every message would be replaced. For example, error 3044 whose description contains Fisier_
// becomes "Eroare 3044 la aplicarea rezultatului de grupare.".
std::string Import::SafeMessage(int32_t number, const std::string& description) const {
    std::string appDatabase;
    try {
        // The application database's own name is also screened, because provider messages can name
        // it.
        appDatabase = SharedConnection()->Property("Data Source Name");
    } catch (...) {
        // A closed connection names no file.
    }
    for (const std::string* secret : std::initializer_list<const std::string*>{
             &Fisier_, &MyFisierMdwAccess_, &User_, &Parola_, &appDatabase})
        if (!secret->empty() && description.find(*secret) != std::string::npos)
            return "Eroare " + std::to_string(number) + " la aplicarea rezultatului de grupare.";
    return description;
}

}  // namespace tarvelin
