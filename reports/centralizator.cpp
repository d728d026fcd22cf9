#include "reports/centralizator.h"

#include "core/caller_file.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "core/transaction_scope.h"
#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"
#include "reports/summary_file.h"
#include "reports/summary_statement.h"

namespace tarvelin {

namespace {

// The stages of an export, each with the text put before the error's description.
enum class Stage { Connection, Diseases, ExternalCauses, Procedures };

std::string_view StageText(Stage stage) {
    switch (stage) {
        case Stage::Connection:
            return "Eroare la deschiderea conexiunii pe fisierul destinatie.";
        case Stage::Diseases:
            return "Eroare la exportul centralizatoarelor de boli.";
        case Stage::ExternalCauses:
            return "Eroare la exportul centralizatoarelor de cauze externe.";
        case Stage::Procedures:
            return "Eroare la exportul centralizatoarelor de proceduri.";
    }
    return {};
}

struct ExportStep {
    RaportCentralizator kind;
    TipCentralizator tip;
    std::string_view message;
};

// The fifteen summaries in the order they are written, with their progress texts.
constexpr ExportStep kExportSteps[] = {
    {BOLI, TOTAL, "Generarea centralizatorului de boli (TOTAL) s-a incheiat cu succes!"},
    {BOLI, MASCULIN, "Generarea centralizatorului de boli (MASCULIN) s-a incheiat cu succes!"},
    {BOLI, FEMININ, "Generarea centralizatorului de boli (FEMININ) s-a incheiat cu succes!"},
    {BOLI, URBAN, "Generarea centralizatorului de boli (URBAN) s-a incheiat cu succes!"},
    {BOLI, RURAL, "Generarea centralizatorului de boli (RURAL) s-a incheiat cu succes!"},
    {CAUZEEXTERNE, TOTAL,
     "Generarea centralizatorului de cauze externe (Total) s-a incheiat cu succes!"},
    {CAUZEEXTERNE, MASCULIN,
     "Generarea centralizatorului de cauze externe (Masculin) s-a incheiat cu succes!"},
    {CAUZEEXTERNE, FEMININ,
     "Generarea centralizatorului de cauze externe (Feminin) s-a incheiat cu succes!"},
    {CAUZEEXTERNE, URBAN,
     "Generarea centralizatorului de cauze externe (Urban) s-a incheiat cu succes!"},
    {CAUZEEXTERNE, RURAL,
     "Generarea centralizatorului de cauze externe (Rural) s-a incheiat cu succes!"},
    {PROCEDURI, TOTAL, "Generarea centralizatorului de proceduri s-a incheiat cu succes!"},
    {PROCEDURI, MASCULIN,
     "Generarea centralizatorului de proceduri (MASCULIN) s-a incheiat cu succes!"},
    {PROCEDURI, FEMININ,
     "Generarea centralizatorului de proceduri (FEMININ) s-a incheiat cu succes!"},
    {PROCEDURI, URBAN, "Generarea centralizatorului de proceduri (URBAN) s-a incheiat cu succes!"},
    {PROCEDURI, RURAL, "Generarea centralizatorului de proceduri (RURAL) s-a incheiat cu succes!"},
};

Stage StageOf(RaportCentralizator kind) {
    switch (kind) {
        case BOLI:
            return Stage::Diseases;
        case CAUZEEXTERNE:
            return Stage::ExternalCauses;
        case PROCEDURI:
            break;
    }
    return Stage::Procedures;
}

// The rows of an application-form summary, worked out before its transaction into a
// temporary table of the connection, so that the write lock is held only while the old
// rows go and the new ones are copied: the scan of the period's sheets, which grows with
// the database, then keeps no user's save waiting. The copy inserts the same values in
// the same order as the statement itself would. When the statement is not an INSERT ...
// SELECT of the connection's own tables, nothing is prepared and Insert runs it as it is.
class PreparedSummaryRows {
  public:
    PreparedSummaryRows(ado::Connection& connection, const SummaryStatement& statement)
        : connection_(connection), statement_(statement) {
        if (statement.sql.empty() || connection.State() != ado::adStateOpen) return;
        const auto translation = connection.Translate(statement.sql);
        const std::string& sql = translation->sql;
        const size_t columnsEnd = sql.find(')');
        if (!translation->attachments.empty() || sql.rfind("INSERT INTO ", 0) != 0 ||
            columnsEnd == std::string::npos)
            return;
        const size_t select = sql.find_first_not_of(" \t\r\n", columnsEnd + 1);
        if (select == std::string::npos || sql.compare(select, 7, "SELECT ") != 0) return;
        connection.ExecuteNative(std::string(kDrop));
        connection.ExecuteNative("CREATE TEMP TABLE summary_rows AS " + sql.substr(select),
                                 statement.params);
        copy_ = sql.substr(0, columnsEnd + 1) + " SELECT * FROM temp.summary_rows";
    }
    ~PreparedSummaryRows() {
        if (copy_.empty()) return;
        try {
            connection_.ExecuteNative(std::string(kDrop));
        } catch (...) {
            // The table goes with the connection.
        }
    }
    PreparedSummaryRows(const PreparedSummaryRows&) = delete;
    PreparedSummaryRows& operator=(const PreparedSummaryRows&) = delete;

    void Insert() {
        if (copy_.empty())
            connection_.Execute(statement_.sql, statement_.params);
        else
            connection_.ExecuteNative(copy_);
    }

  private:
    static constexpr std::string_view kDrop = "DROP TABLE IF EXISTS temp.summary_rows";
    ado::Connection& connection_;
    const SummaryStatement& statement_;
    std::string copy_;
};

}  // namespace

Centralizator::Centralizator() {
    Clear();
}

Centralizator::~Centralizator() {
    try {
        if (destination_ && destination_->State() == ado::adStateOpen) destination_->Close();
    } catch (...) {
    }
}

void Centralizator::Clear() {
    Fisier_.clear();
    MyFisierMdwAccess_.clear();
    User_.clear();
    Parola_.clear();
    IdSpital_ = 0;
    Data1_ = {};
    Data2_ = {};
    destination_ = std::make_shared<ado::Connection>();
}

bool Centralizator::ExecutaExport() {
    Stage stage = Stage::Connection;
    try {
        CheckCallerFile(Fisier_, {*destination_});
        // The data layer skips the account check when no workgroup file is named; the
        // summary file is always opened with one, so an empty name is a missing file.
        if (MyFisierMdwAccess_.empty())
            RaiseError(automation::errors::kProviderError,
                       std::string(ado::texts::kWorkgroupMissing));
        connectionString_ = SummaryFileConnectionString(Fisier_, MyFisierMdwAccess_);
        destination_->CursorLocation(ado::adUseClient);
        destination_->Open(connectionString_, "", "");
        destination_->BeginTrans();

        for (const ExportStep& step : kExportSteps) {
            stage = StageOf(step.kind);
            SummaryScope scope{IdSpital_, Data1_, Data2_,
                               SharedConnection()->Property("Data Source Name")};
            SummaryStatement statement = BuildSummaryStatement(step.kind, step.tip, scope);
            ExecuteSql(statement.sql, statement.params);
            MesajExportFOCG(std::string(step.message));
        }
        destination_->CommitTrans();
        return true;
    } catch (...) {
        CaughtError error = CurrentError();
        if (stage != Stage::Connection) {
            try {
                destination_->RollbackTrans();
            } catch (...) {
                // A transaction the engine ended by itself leaves nothing to roll back.
            }
        }
        KeepAndRaise(error.number, std::string(StageText(stage)) + error.description);
    }
}

bool Centralizator::CentralizatorRecordset(RaportCentralizator pRaport, TipCentralizator pTip) {
    return WithHandler([&] {
        const SummaryStatement statement =
            BuildSummaryStatement(pRaport, pTip, SummaryScope{IdSpital_, Data1_, Data2_, {}});
        auto connection = SharedConnection();
        PreparedSummaryRows rows(*connection, statement);
        TransactionScope transaction(connection, true);
        const std::string table = SummaryApplicationTable(pRaport);
        if (!table.empty()) connection->Execute("Delete From " + table);
        rows.Insert();
        transaction.Commit();
        return true;
    });
}

void Centralizator::ExecuteSql(const std::string& sql,
                               const std::vector<automation::Variant>& params) {
    destination_->Execute(sql, params);
}

}  // namespace tarvelin
