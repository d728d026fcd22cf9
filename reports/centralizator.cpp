#include "reports/centralizator.h"

#include "core/caller_file.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "core/transaction_scope.h"
#include "platform/ado/connection.h"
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
        CheckCallerFile(Fisier_);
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
        TransactionScope transaction(connection, true);
        const std::string table = SummaryApplicationTable(pRaport);
        if (!table.empty()) connection->Execute("Delete From " + table);
        connection->Execute(statement.sql, statement.params);
        transaction.Commit();
        return true;
    });
}

void Centralizator::ExecuteSql(const std::string& sql,
                               const std::vector<automation::Variant>& params) {
    destination_->Execute(sql, params);
}

}  // namespace tarvelin
