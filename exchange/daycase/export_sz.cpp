#include "exchange/daycase/export_sz.h"

#include "cipher/cipher_factory.h"
#include "core/caller_file.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "exchange/common/code_cipher_functions.h"
#include "exchange/common/exchange_file.h"
#include "exchange/common/staged_failure.h"
#include "exchange/daycase/daycase_exchange_file.h"
#include "exchange/daycase/export_sz_statements.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

using automation::Variant;
namespace aerr = automation::errors;

constexpr const char* kCrLf = "\r\n";

enum class Stage { Opening, Nomenclatures, Data };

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

// The fiscal code travels as Null when it was stored as an empty text.
Variant NullIfEmpty(const Variant& v) {
    return v.IsString() && v.ToString().empty() ? Variant(automation::Null) : v;
}

// Overwrites a secret before its text is dropped, so that no copy of it lingers in the
// string's buffer.
void Wipe(std::string& secret) {
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

[[noreturn]] void RaiseNomenclatureFailure() {
    CaughtError error = CurrentError();
    automation::RaiseError(aerr::kBusiness,
                           error.description + kCrLf + "Eroare la preluare nomenclatoare!");
}

}  // namespace

ExportSZ::ExportSZ() {
    Clear();
    codeCipher_ = sorvadin::CreateCriptareInformatii();
}

ExportSZ::~ExportSZ() {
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
    connection_ = std::make_shared<ado::Connection>();
}

bool ExportSZ::ExecutaExport() {
    Stage stage = Stage::Opening;
    try {
        CheckCallerFile(Fisier_);
        connectionString_ = DaycaseExchangeConnectionString(Fisier_, MyFisierMdwAccess_);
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
    const std::vector<std::string> statements =
        ExportSZStatements({TipFisierExport_, IdSpital_, Data1_, Data2_, IsSelectieExport_,
                            SharedConnection()->Property("Data Source Name")});
    connection_->BeginTrans();
    try {
        // A kind of file the export does not know has no statement: the empty command fails.
        if (statements.empty()) connection_->Execute("");
        // The national file's codes are encrypted by the sheet statement on their way in.
        if (TipFisierExport_ == 1) RegisterCodeCipherFunctions(*connection_, codeCipher_);
        static const char* const kTables[] = {
            "Pacient_Fisa",      "Pacient_DiagnosticeSecundare", "Pacient_Vizite",
            "Pacient_Proceduri", "Pacient_AnalizeLaborator",     "Pacient_Servicii"};
        int32_t sheets = 0;
        for (size_t i = 0; i < statements.size(); ++i) {
            const int32_t count = connection_->Execute(statements[i]);
            if (i == 0) sheets = count;
            MesajExportFOCG(std::string("Tabela ") + kTables[i] +
                            " transferata cu succes. Inregistrari transferate " +
                            std::to_string(count) + ". (" + std::to_string(sheets) +
                            " documente FSZ)");
        }
        // The codes came encrypted: the pass the message announces has nothing left to do.
        if (TipFisierExport_ == 1) MesajExportFOCG("Criptare date confidentiale....");
        connection_->CommitTrans();
    } catch (...) {
        RaiseTransferFailure(*connection_,
                             "Nu se poate genera fisierul de export cu criptare catre Orvenel "
                             "datorita prezentei unor foi cu acelasi numar.\r\nIdentificati "
                             "aceste foi in macheta Vizualizare FSZ, eliminati cazurile "
                             "duplicate si reveniti asupra operatiei!");
    }
}

void ExportSZ::CopyNomenclaturesInternal() {
    try {
        ado::Recordset doctors;
        doctors.Open("Select DenMedic, CodParafa, IdSpecialitate From Lista_Medici",
                     SharedConnection(), ado::adOpenKeyset, ado::adLockReadOnly);
        ado::Recordset hospital;
        hospital.Open(
            "SELECT a.CodSpital, a.DenSpital, a.IdJudet, a.IsPublic, a.NumarPaturi, a.Implicit, "
            "a.CUI FROM Lista_Spitale___Filtrat AS a WHERE a.IdSpital=?",
            SharedConnection(), ado::adOpenKeyset, ado::adLockReadOnly, {Variant(IdSpital_)});
        connection_->BeginTrans();
        for (; !doctors.Eof(); doctors.MoveNext())
            connection_->Execute(
                "INSERT INTO Lista_Medici (DenMedic, CodParafa, IdSpecialitate) VALUES (?, ?, ?)",
                {doctors.Fields(0).Value(), doctors.Fields(1).Value(), doctors.Fields(2).Value()});
        doctors.Close();
        for (; !hospital.Eof(); hospital.MoveNext()) {
            const Variant code = hospital.Fields("CodSpital").Value();
            connection_->Execute(
                "INSERT INTO Lista_Spitale___Filtrat (CodSpital, DenSpital, IdJudet, IsPublic, "
                "NumarPaturi, CUI) VALUES (?, ?, ?, ?, ?, ?)",
                {code, hospital.Fields("DenSpital").Value(), hospital.Fields("IdJudet").Value(),
                 hospital.Fields("IsPublic").Value(), hospital.Fields("NumarPaturi").Value(),
                 NullIfEmpty(hospital.Fields("CUI").Value())});
            // The wards of every installation hospital with this code, compared as text.
            ado::Recordset wards;
            wards.Open(
                "SELECT b.CodSpital, a.CodSectie, a.NumarSectie, a.IdTipFinantareSectie, "
                "c.DenSectie FROM (Lista_Spitale___Filtrat AS b INNER JOIN Lista_Sectii___Filtrat "
                "AS a ON b.IdSpital = a.IdSpital) INNER JOIN Lista_Sectii AS c ON a.CodSectie = "
                "c.CodSectie WHERE b.CodSpital=?",
                SharedConnection(), ado::adOpenKeyset, ado::adLockReadOnly, {code});
            for (; !wards.Eof(); wards.MoveNext())
                connection_->Execute(
                    "INSERT INTO Lista_Sectii___Filtrat (CodSpital, CodSectie, NumarSectie, "
                    "IdTipFinantareSectie, DenSectie) VALUES (?, ?, ?, ?, ?)",
                    {wards.Fields(0).Value(), wards.Fields(1).Value(), wards.Fields(2).Value(),
                     wards.Fields(3).Value(), wards.Fields(4).Value()});
        }
        connection_->CommitTrans();
    } catch (...) {
        RollbackQuietly(*connection_);
        RaiseNomenclatureFailure();
    }
}

void ExportSZ::CopyHospitalCodes() {
    try {
        connection_->BeginTrans();
        ado::Recordset hospital;
        hospital.Open(
            "SELECT a.CodSpital, a.IsPublic, a.CUI FROM Lista_Spitale___Filtrat AS a WHERE "
            "a.IdSpital=?",
            SharedConnection(), ado::adOpenKeyset, ado::adLockReadOnly, {Variant(IdSpital_)});
        for (; !hospital.Eof(); hospital.MoveNext())
            connection_->Execute(
                "INSERT INTO Lista_Spitale___Filtrat (CodSpital, IsPublic, CUI) VALUES (?, ?, ?)",
                {hospital.Fields(0).Value(), hospital.Fields(1).Value(),
                 NullIfEmpty(hospital.Fields(2).Value())});
        connection_->CommitTrans();
    } catch (...) {
        RollbackQuietly(*connection_);
        RaiseNomenclatureFailure();
    }
}

}  // namespace tarvelin
