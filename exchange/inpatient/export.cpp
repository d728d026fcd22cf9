/*
 * Copies a hospital's selected observation sheets and their procedure, secondary diagnosis and
 * ward rows from the application database into an inpatient exchange file, then encrypts the
 * copied rows. ExecutaExport opens the exchange file and, for file kinds 1 and 2, copies
 * nomenclatures in a transaction of their own. It then runs TransferSheets, whose statements,
 * progress messages and encryption pass share one transfer transaction. The encryption passes walk
 * Pacient_Fisa in ascending key from the key FirstUntreated gives. That key combines
 * transferMark_, the file's highest sheet key taken before the transfer, with the highest key each
 * pass has treated, kept in treated_. A stage variable in ExecutaExport chooses the text placed
 * before any failure's description.
 */
#include "exchange/inpatient/export.h"

#include <algorithm>

#include "cipher/cipher_factory.h"
#include "core/caller_file.h"
#include "core/global_bl.h"
#include "exchange/common/code_cipher_functions.h"
#include "exchange/common/code_lookup.h"
#include "exchange/common/exchange_file.h"
#include "exchange/common/nomenclature_copy.h"
#include "exchange/common/row_walk.h"
#include "exchange/common/run_prepared.h"
#include "exchange/common/staged_failure.h"
#include "exchange/inpatient/export_statements.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/settings.h"

namespace tarvelin {

namespace {

using automation::Variant;
namespace aerr = automation::errors;

// The step ExecutaExport has reached, so that a failure is reported with that step's text.
enum class Stage { Opening, Nomenclatures, Transfer };

std::string StageText(Stage stage) {
    switch (stage) {
        case Stage::Opening:
            return "Eroare la deschiderea conexiunii pe fisierul destinatie.";
        case Stage::Nomenclatures:
            return "";
        case Stage::Transfer:
            return "Eroare la exportul datelor specifice documentelor FOCG.";
    }
    return "";
}

// A personal code the sheet leaves blank: Null, "" or "0".
bool BlankCode(const Variant& v) {
    if (v.IsNull()) return true;
    const std::string text = v.ToString();
    return text.empty() || text == "0";
}

}  // namespace

// Clear runs first so that connection_ already holds an unopened connection; the two ciphers are
// created only here and Clear keeps them.
Export::Export() {
    Clear();
    codeCipher_ = sorvadin::CreateCriptareInformatii();
    textCipher_ = brenthal::CreateCriptareDecriptare();
}

// Closes only a connection that is open, since Clear may have left a fresh one that was never
// opened.
Export::~Export() {
    try {
        if (connection_ && connection_->State() != ado::adStateClosed) connection_->Close();
    } catch (...) {
        // The end of the object ignores every error.
    }
}

// A new Connection object replaces the old one, so the next ExecutaExport opens its own
// connection; zeroing transferMark_ and treated_ makes the passes start again from the lowest
// sheet key.
void Export::Clear() {
    Fisier_.clear();
    MyFisierMdwAccess_.clear();
    User_.clear();
    Parola_.clear();
    IdSpital_ = 0;
    IdStareValidare_ = 0;
    Data1_ = {};
    Data2_ = {};
    IsSelectieExport_ = false;
    connection_ = std::make_shared<ado::Connection>();
    transferMark_ = 0;
    treated_ = {};
}

bool Export::ExecutaExport() {
    Stage stage = Stage::Opening;
    try {
        // Failures in these three steps are reported with the Opening text.
        CheckCallerFile(Fisier_, {*connection_});
        connectionString_ = InpatientExchangeConnectionString(Fisier_, MyFisierMdwAccess_);
        OpenExchangeFile(*connection_, connectionString_, MyFisierMdwAccess_);
        // Kind 2 copies the internal nomenclatures and kind 1 the hospital codes; any other kind
        // goes straight to the transfer.
        if (TipFisierExport_ == 2) {
            stage = Stage::Nomenclatures;
            CopyNomenclaturesInternal();
        } else if (TipFisierExport_ == 1) {
            stage = Stage::Nomenclatures;
            CopyHospitalCodes();
        }
        stage = Stage::Transfer;
        TransferSheets();
        return true;
    } catch (...) {
        // Reports the stage that was current when the exception was thrown.
        RaiseStagedFailure(StageText(stage), kNothingExported);
    }
}

void Export::TransferSheets() {
    // The list depends on the settings and on the data source name of the application connection;
    // index 0 copies the sheets, and 1 to 3 copy the child tables in the order of the tables array
    // below.
    const std::vector<std::string> statements =
        ExportStatements({TipFisierExport_, IdSpital_, IdStareValidare_, Data1_, Data2_,
                          IsSelectieExport_, SharedConnection()->Property("Data Source Name")});
    connection_->BeginTrans();
    try {
        if (statements.empty())
            automation::RaiseError(aerr::kProviderError,
                                   "The export has no statement for file kind " +
                                       std::to_string(TipFisierExport_) + ".");
        // The passes treat the rows above the file's highest sheet key before the transfer.
        transferMark_ = HighestKey(*connection_, "Pacient_Fisa", "IdPacientFisa");
        // Clearing the per-pass keys together with the new mark makes every pass start just above
        // transferMark_.
        treated_ = {};
        // For the national file the code cipher is registered on the connection, so that the sheet
        // statement can write the personal codes already encrypted.
        if (TipFisierExport_ == 1) RegisterCodeCipherFunctions(*connection_, codeCipher_);

        const int32_t n = connection_->Execute(statements[0]);
        // Each child table's message repeats the sheet count: with 12 sheets and 30 procedure
        // rows, the procedure line ends "transferate 30. (12 documente FOCG)".
        const std::string documents = ". (" + std::to_string(n) + " documente FOCG)";
        MesajExportFOCG("Tabela Pacient_Fisa transferata cu succes. Inregistrari transferate " +
                        std::to_string(n) + documents);
        const char* tables[] = {"Pacient_Proceduri", "Pacient_DiagnosticeSecundare",
                                "Pacient_Sectii"};
        for (size_t i = 0; i < 3; ++i) {
            const int32_t count = connection_->Execute(statements[i + 1]);
            MesajExportFOCG(std::string("Tabela ") + tables[i] +
                            " transferata cu succes. Inregistrari transferate " +
                            std::to_string(count) + documents);
        }
        if (TipFisierExport_ == 1) {
            MesajExportFOCG("Criptare date confidentiale....");
            // The codes came encrypted by the sheet statement; the pass adds the financing.
            ConfidentialPass(false);
        } else {
            // Every kind other than 1 stores the encrypted CazID in Info for the rows just copied.
            MesajExportFOCG("Criptare Tarvelin....");
            SorvadinFisierIntern();
        }
        // The commit comes only after the pass, so the sheets, their child rows and their
        // encrypted values are written together or not at all.
        connection_->CommitTrans();
    } catch (...) {
        treated_ = {};  // the rows they name are rolled back
        RaiseTransferFailure(*connection_,
                             "Nu se poate genera fisierul de export cu criptare catre Orvenel "
                             "datorita prezentei unor foi cu acelasi numar.\r\nIdentificati "
                             "aceste foi in macheta Vizualizare, eliminati cazurile duplicate si "
                             "reveniti asupra operatiei!");
    }
}

void Export::CopyNomenclaturesInternal() {
    connection_->BeginTrans();
    try {
        ado::Recordset app;
        // The App table must already hold a row; an empty table raises the no-current-record
        // error, which the catch below reports.
        app.Open("Select Top 1 App From App", connection_);
        if (app.Eof())
            automation::RaiseError(
                ado::errors::kNoCurrentRecord,
                "Either BOF or EOF is True, or the current record has been deleted.");
        app.Close();
        // Only the first row by rowid receives the internal file version.
        connection_->ExecuteNative(
            "UPDATE App SET App = ? WHERE rowid = (SELECT min(rowid) FROM App)",
            {Variant(kInternalFileVersion)});

        CopyInternalNomenclatures(*connection_, IdSpital_);
        connection_->CommitTrans();
    } catch (...) {
        RaiseNomenclatureFailure(*connection_);
    }
}

void Export::CopyHospitalCodes() {
    connection_->BeginTrans();
    try {
        tarvelin::CopyHospitalCodes(*connection_, IdSpital_);
        connection_->CommitTrans();
    } catch (...) {
        RaiseNomenclatureFailure(*connection_);
    }
}

void Export::SorvadinConfidentiale() {
    ConfidentialPass(true);
}

void Export::ConfidentialPass(bool encryptCodes) {
    try {
        // One look-up and the updates, prepared once for the pass.
        WardLookup financing(IdSpital_, "IdTipFinantareSectie");
        ado::Statement codes = connection_->PrepareNative(
            "UPDATE Pacient_Fisa SET CNP = ?, CodMedicCurant = ?, "
            "CodMedicOperator = ?, CNPMama = ? WHERE IdPacientFisa = ?");
        ado::Statement codesWithType = connection_->PrepareNative(
            "UPDATE Pacient_Fisa SET CNP = ?, CodMedicCurant = ?, CodMedicOperator = ?, CNPMama "
            "= ?, IdTipFinantareSectie = ? WHERE IdPacientFisa = ?");
        ado::Statement typeOnly = connection_->PrepareNative(
            "UPDATE Pacient_Fisa SET IdTipFinantareSectie = ? WHERE "
            "IdPacientFisa = ?");
        ForEachRow(
            connection_,
            "Select IdPacientFisa, CNP, CodMedicCurant, CodMedicOperator, CodSectieExternare, "
            "NrSectieExternare, CNPMama From Pacient_Fisa Where IdPacientFisa > ? Order By "
            "IdPacientFisa",
            {FirstUntreated(treated_.confidential)}, [&](ado::Recordset& rs) {
                // The ward's financing type, when it has one (a Byte in the file).
                const int32_t tip =
                    financing(rs.Fields(4).Value().ToString(), rs.Fields(5).Value().ToInteger(), 0);
                // The type goes into a Byte column, so any value outside 0 to 255 raises Overflow,
                // which the catch below turns into the pass's business error.
                if (tip < 0 || tip > 255) automation::RaiseError(aerr::kOverflow, "Overflow");
                const Variant id = rs.Fields(0).Value();
                const Variant type(static_cast<int16_t>(tip));
                // Personal codes that are Null, "" or "0", and stamp codes that are Null, are
                // written back unchanged.
                if (encryptCodes) {
                    Variant cnp = rs.Fields(1).Value();
                    if (!BlankCode(cnp)) cnp = codeCipher_->CriptareCNP(cnp.ToString());
                    Variant curant = rs.Fields(2).Value();
                    if (!curant.IsNull())
                        curant = codeCipher_->CriptareCodParafa(curant.ToString());
                    Variant operator_ = rs.Fields(3).Value();
                    if (!operator_.IsNull())
                        operator_ = codeCipher_->CriptareCodParafa(operator_.ToString());
                    Variant mama = rs.Fields(6).Value();
                    if (!BlankCode(mama)) mama = codeCipher_->CriptareCNP(mama.ToString());
                    // A zero type leaves IdTipFinantareSectie as the row had it; in the type-only
                    // branch a zero type means the row is not updated at all.
                    if (tip != 0)
                        RunPrepared(codesWithType, {cnp, curant, operator_, mama, type, id});
                    else
                        RunPrepared(codes, {cnp, curant, operator_, mama, id});
                } else if (tip != 0) {
                    RunPrepared(typeOnly, {type, id});
                }
                // Recording the key after each row lets a repeated call start past that row.
                treated_.confidential = id.ToLong();
            });
    } catch (...) {
        // Any failure, including one from a lookup or a cipher, is replaced by this business
        // error, so the original description is not passed on.
        automation::RaiseError(aerr::kBusiness, "Eroare la criptare date confidentiale!");
    }
}

void Export::SorvadinFisierIntern() {
    try {
        const std::string& key = automation::Settings::Get().TextCipherKey();
        ado::Statement update =
            connection_->PrepareNative("UPDATE Pacient_Fisa SET Info = ? WHERE IdPacientFisa = ?");
        ForEachRow(
            connection_,
            "Select IdPacientFisa, CazID From Pacient_Fisa Where IdPacientFisa > ? Order "
            "By IdPacientFisa",
            {FirstUntreated(treated_.intern)}, [&](ado::Recordset& rs) {
                // Info receives the encrypted CazID, and CazID itself is left as it is.
                const Variant id = rs.Fields(0).Value();
                RunPrepared(
                    update,
                    {Variant(textCipher_->Encrypt(rs.Fields(1).Value().ToString(), key)), id});
                treated_.intern = id.ToLong();
            });
    } catch (...) {
        automation::RaiseError(aerr::kBusiness, "Eroare la criptare date fisier intern!");
    }
}

void Export::SorvadinFisierPelmar() {
    try {
        const std::string& key = automation::Settings::Get().TextCipherKey();
        ado::Statement update = connection_->PrepareNative(
            "UPDATE Pacient_Fisa SET CazID = ?, NFO = ? WHERE IdPacientFisa = ?");
        ForEachRow(
            connection_,
            "Select IdPacientFisa, CazID, NFO From Pacient_Fisa Where IdPacientFisa > ? "
            "Order By IdPacientFisa",
            {FirstUntreated(treated_.pelmar)}, [&](ado::Recordset& rs) {
                const Variant id = rs.Fields(0).Value();
                // CazID and NFO are replaced by their encryptions, so an intern pass run
                // afterwards on the same rows would read the already encrypted CazID.
                RunPrepared(
                    update,
                    {Variant(textCipher_->Encrypt(rs.Fields(1).Value().ToString(), key)),
                     Variant(textCipher_->Encrypt(rs.Fields(2).Value().ToString(), key)), id});
                treated_.pelmar = id.ToLong();
            });
    } catch (...) {
        automation::RaiseError(aerr::kBusiness, "Eroare la criptare date fisier intern!");
    }
}

Variant Export::FirstUntreated(int64_t treated) const {
    // The larger key wins: with a mark of 40 and no rows treated, the pass reads keys from 41, and
    // after treating rows up to 55 it reads from 56. The key is bound as a 32-bit integer.
    return Variant(static_cast<int32_t>(std::max(transferMark_, treated)));
}

}  // namespace tarvelin
