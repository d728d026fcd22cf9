/*
 * Runs a day-case export into an exchange file that already exists. ExecutaExport checks and opens
 * the file, then copies nomenclatures in a transaction of their own: internal lists for kind 2,
 * hospital codes for kind 1. It then runs the statement list from ExportSZStatements in one
 * transfer transaction, raising MesajExportFOCG once per statement. Before any failure is raised,
 * the stage variable records the step that was running. For the national kind, cipher functions
 * are registered on the connection first, so the sheet statement writes codes already encrypted.
 * The password is wiped on Clear and in the destructor.
 */
#include "exchange/daycase/export_sz.h"

#include "cipher/cipher_factory.h"
#include "core/caller_file.h"
#include "core/global_bl.h"
#include "exchange/common/code_cipher_functions.h"
#include "exchange/common/exchange_file.h"
#include "exchange/common/nomenclature_copy.h"
#include "exchange/common/staged_failure.h"
#include "exchange/daycase/daycase_exchange_file.h"
#include "exchange/daycase/export_sz_statements.h"

namespace tarvelin {

namespace {

enum class Stage { Opening, Nomenclatures, Data };

// The stage text is placed before the failure's own description, so the caller can tell opening,
// nomenclature and data failures apart.
const char* StageText(Stage stage) {
    switch (stage) {
        case Stage::Opening:
            return "Eroare la deschiderea conexiunii pe fisierul destinatie.";
        case Stage::Nomenclatures:
            return "Eroare la exportul nomenclatoarelor.";
        case Stage::Data:
            return "Eroare la exportul datelor specifice documentelor FSZ.";
    }
    return "";
}

// Overwrites a secret before its text is dropped, so that no copy of it lingers in the
// string's buffer.
void Wipe(std::string& secret) {
    // The volatile pointer keeps the zeroing stores from being treated as dead writes and dropped
    // before clear() runs.
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

}  // namespace

ExportSZ::ExportSZ() {
    Clear();
    codeCipher_ = sorvadin::CreateCriptareInformatii();
}

ExportSZ::~ExportSZ() {
    // Closes only an opened connection. An exception leaving a destructor would end the program,
    // so every error here is swallowed.
    try {
        if (connection_ && connection_->State() != ado::adStateClosed) connection_->Close();
    } catch (...) {
        // The end of the object ignores every error.
    }
    Wipe(Parola_);
}

void ExportSZ::Clear() {
    Fisier_.clear();
    MyFisierMdwAccess_.clear();
    User_.clear();
    Wipe(Parola_);
    IdSpital_ = 0;
    Data1_ = {};
    Data2_ = {};
    IsSelectieExport_ = false;
    // The new connection is unopened, which is what lets a second ExecutaExport pass the opening
    // stage after a Clear. TipFisierExport_ is left as it was.
    connection_ = std::make_shared<ado::Connection>();
}

bool ExportSZ::ExecutaExport() {
    // The stage only moves forward before each step, so the catch reports the step that raised. An
    // unknown kind skips both nomenclature branches and fails in the Data stage.
    Stage stage = Stage::Opening;
    try {
        CheckCallerFile(Fisier_, {*connection_});
        connectionString_ = DaycaseExchangeConnectionString(Fisier_, MyFisierMdwAccess_);
        // A second call on the same object fails here, inside the Opening stage, because the
        // connection is still open.
        OpenExchangeFile(*connection_, connectionString_, MyFisierMdwAccess_);
        if (TipFisierExport_ == 2) {
            stage = Stage::Nomenclatures;
            CopyNomenclaturesInternal();
        }
        if (TipFisierExport_ == 1) {
            stage = Stage::Nomenclatures;
            CopyHospitalCodes();
        }
        stage = Stage::Data;
        TransferSheets();
        return true;
    } catch (...) {
        RaiseStagedFailure(StageText(stage), kNothingExported);
    }
}

void ExportSZ::TransferSheets() {
    // The application database is named by the shared connection's "Data Source Name". Its path
    // ends up in every statement's IN clause.
    const std::vector<std::string> statements =
        ExportSZStatements({TipFisierExport_, IdSpital_, Data1_, Data2_, IsSelectieExport_,
                            SharedConnection()->Property("Data Source Name")});
    connection_->BeginTrans();
    try {
        // A kind of file the export does not know has no statement: the empty command fails.
        if (statements.empty()) connection_->Execute("");
        // The national file's codes are encrypted by the sheet statement on their way in.
        if (TipFisierExport_ == 1) RegisterCodeCipherFunctions(*connection_, codeCipher_);
        // Parallel to the statement order (sheets, secondary diagnoses, visits, procedures,
        // analyses, services). Index i names the table in the progress message.
        static const char* const kTables[] = {
            "Pacient_Fisa",      "Pacient_DiagnosticeSecundare", "Pacient_Vizite",
            "Pacient_Proceduri", "Pacient_AnalizeLaborator",     "Pacient_Servicii"};
        int32_t sheets = 0;
        for (size_t i = 0; i < statements.size(); ++i) {
            const int32_t count = connection_->Execute(statements[i]);
            // The first statement's count is the number of sheets, repeated in every message.
            // Example: 5 sheets with 6 visits gives "Inregistrari transferate 6. (5 documente
            // FSZ)".
            if (i == 0) sheets = count;
            MesajExportFOCG(std::string("Tabela ") + kTables[i] +
                            " transferata cu succes. Inregistrari transferate " +
                            std::to_string(count) + ". (" + std::to_string(sheets) +
                            " documente FSZ)");
        }
        // The codes came encrypted: the pass the message announces has nothing left to do.
        if (TipFisierExport_ == 1) MesajExportFOCG("Criptare date confidentiale....");
        // Nothing the statements wrote is committed before this point. The progress messages,
        // including the encryption one, are all raised while the transaction is still open.
        connection_->CommitTrans();
    } catch (...) {
        // Whatever fails inside the transfer, the raised description is this fixed text after the
        // Data stage text. Nomenclature rows committed earlier stay in the file.
        RaiseTransferFailure(*connection_,
                             "Nu se poate genera fisierul de export cu criptare catre Orvenel "
                             "datorita prezentei unor foi cu acelasi numar.\r\nIdentificati "
                             "aceste foi in macheta Vizualizare FSZ, eliminati cazurile "
                             "duplicate si reveniti asupra operatiei!");
    }
}

void ExportSZ::CopyNomenclaturesInternal() {
    try {
        connection_->BeginTrans();
        CopyInternalNomenclatures(*connection_, IdSpital_);
        connection_->CommitTrans();
    } catch (...) {
        RaiseNomenclatureFailure(*connection_);
    }
}

void ExportSZ::CopyHospitalCodes() {
    try {
        connection_->BeginTrans();
        // Qualified so that the free function is called. Written bare inside this member, the name
        // would find the member itself.
        tarvelin::CopyHospitalCodes(*connection_, IdSpital_);
        connection_->CommitTrans();
    } catch (...) {
        RaiseNomenclatureFailure(*connection_);
    }
}

}  // namespace tarvelin
