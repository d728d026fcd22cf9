#include "exchange/inpatient/import_intern.h"

#include <utility>

#include "cipher/cipher_factory.h"
#include "core/caller_file.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "core/transaction_scope.h"
#include "exchange/common/exchange_file.h"
#include "exchange/common/import_checks.h"
#include "exchange/common/nomenclature_merge.h"
#include "exchange/common/source_selection.h"
#include "exchange/common/staged_failure.h"
#include "exchange/inpatient/imported_sheet_writer.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "exchange/inpatient/internal_file_reader.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/settings.h"

namespace tarvelin {

namespace {

using automation::Variant;
namespace aerr = automation::errors;

constexpr int32_t kVersionRefused = static_cast<int32_t>(0x80040063u);
constexpr std::string_view kSourceTablesText = "Eroare la pregatirea tabelelor din fisierul sursa.";
constexpr std::string_view kDestinationTablesText =
    "Eroare la pregatirea tabelelor din baza de date pentru operatia de import. ";

// Moves the file to its next sheet. The file is read as the run goes: one that cannot be
// read further (damaged after the sheets read so far) ends the run as the source stage
// does; the sheets imported before it stay.
bool NextSheet(InternalFileReader& file) {
    try {
        return file.NextSheet();
    } catch (...) {
        RaiseStagedFailure(kSourceTablesText, kNothingImported);
    }
}

// The sheet's number as the failure text shows it ("" for none).
std::string NumberText(const Variant& NFO) {
    try {
        return NFO.IsNull() ? std::string() : NFO.ToString();
    } catch (...) {
        return std::string();
    }
}

}  // namespace

ImportIntern::ImportIntern() {
    Clear();
    source_ = std::make_shared<ado::Connection>();
    textCipher_ = brenthal::CreateCriptareDecriptare();
}

ImportIntern::~ImportIntern() {
    try {
        if (source_ && source_->State() != ado::adStateClosed) source_->Close();
    } catch (...) {
        // The end of the object ignores every error.
    }
}

void ImportIntern::Clear() {
    Fisier_.clear();
    MyFisierMdwAccess_.clear();
    User_.clear();
    Parola_.clear();
    IdSpital_ = 0;
    CodSpital_.clear();
    IdStareValidare_ = 0;
    Data1_ = {};
    Data2_ = {};
    SuprascrieMedic_ = false;
    SuprascrieSectie_ = false;
    SuprascrieFOCG_ = false;
}

void ImportIntern::PrepareSource() {
    auto local = SharedConnection();
    bool began = false;
    try {
        // Before anything is read of the file or written here: what the run would store
        // under a hospital that is not there would be found by no list of a hospital.
        CheckReceivingHospital(IdSpital_);
        CheckCallerFile(Fisier_, {*source_});
        OpenExchangeFile(*source_, InpatientExchangeConnectionString(Fisier_, MyFisierMdwAccess_),
                         MyFisierMdwAccess_);
        local->BeginTrans();
        began = true;
        ado::Recordset version;
        version.Open("Select Top 1 App From App", source_, ado::adOpenKeyset, ado::adLockReadOnly);
        if (version.Eof())
            automation::RaiseError(
                ado::errors::kNoCurrentRecord,
                "Either BOF or EOF is True, or the current record has been deleted.");
        const Variant tag = version.Fields(0).Value();
        if (!tag.IsNull() && !(tag.IsString() && tag.ToString() == kInternalFileVersion))
            automation::RaiseError(kVersionRefused, "ActiveX can't create object");
        version.Close();
        MergeDoctors(source_, SuprascrieMedic_);
        MergeWards(source_, CodSpital_, IdSpital_, SuprascrieSectie_);
        local->CommitTrans();
    } catch (...) {
        CaughtError error = CurrentError();
        if (began) RollbackQuietly(*local);
        automation::RaiseError(aerr::kBusiness,
                               "Eroare la preluare nomenclatoare!\r\n" +
                                   NoteTransactionEnded(*local, std::move(error.description)));
    }
}

bool ImportIntern::ExecutaImport() {
    const SourceSelection selection = SelectByHospital(CodSpital_, "DataExternare", Data1_, Data2_);
    PrepareSource();

    std::unique_ptr<InternalFileReader> file;
    std::unique_ptr<ImportedSheetWriter> writer;
    try {
        file = std::make_unique<InternalFileReader>(source_, selection.where, selection.params);
    } catch (...) {
        RaiseStagedFailure(kSourceTablesText, kNothingImported);
    }
    try {
        writer = std::make_unique<ImportedSheetWriter>(IdSpital_);
    } catch (...) {
        RaiseStagedFailure(kDestinationTablesText, kNothingImported);
    }

    const int32_t total = file->SheetCount();
    int32_t done = 0, failed = 0;
    while (NextSheet(*file)) {
        try {
            ImportSheet(*file, *writer);
            ++done;
        } catch (...) {
            const CaughtError error = CurrentError();
            try {
                EroareImportFOCG("Foaia " + NumberText(file->SheetValue("NFO")) +
                                 " nu se poate importa in baza de date!\r\n" + error.description);
            } catch (...) {
                // A handler's failure does not stop the run.
            }
            // The sheet's own level is rolled back. A caller's transaction that the
            // database ended lost every sheet before this one: the run stops.
            const auto local = SharedConnection();
            if (local->TransactionEnded())
                RaiseStagedFailure(kDestinationTablesText, kNothingImported, *local);
            ++failed;
        }
        try {
            Increment(done, total, failed);
        } catch (...) {
            // As above.
        }
    }
    return true;
}

void ImportIntern::ImportSheet(const InternalFileReader& file, ImportedSheetWriter& writer) {
    // A failure rolls back this level alone, never one of the caller's.
    TransactionScope tx(true);
    writer.Write(file, SuprascrieFOCG_);
    tx.Commit();
}

bool ImportIntern::CheckInfo(const std::string& Info, const std::string& CazID) const {
    return textCipher_->Decrypt(Info, automation::Settings::Get().TextCipherKey()) == CazID;
}

}  // namespace tarvelin
