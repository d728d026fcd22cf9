// Export: writes the observation sheets of one hospital into an inpatient exchange file
// (the national file with TipFisierExport 1, the internal file with 2), which must exist
// already (see inpatient_exchange_file.h). ExecutaExport copies the nomenclature rows in
// a transaction of their own, then the sheets and their rows, encrypted, in one transfer
// transaction: a failed transfer leaves no sheet, child row or encrypted value. The
// national file's personal and stamp codes are encrypted by the statement that copies
// them, so that no clear code reaches the file's bytes, even in a run that is killed.
//
// The object owns its connection to the exchange file, opened by ExecutaExport and kept
// open until Clear or the object's end; it reads the application database through the
// thread's SharedConnection. Both ciphers are created by class identifier with the
// object. Use an instance on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cipher/code_cipher.h"
#include "cipher/text_cipher.h"
#include "platform/ado/connection.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"

namespace tarvelin {

class Export {
  public:
    Export();  // raises 429 when a cipher library cannot be loaded
    ~Export();
    Export(const Export&) = delete;
    Export& operator=(const Export&) = delete;

    void TipFisierExport(int16_t value) { TipFisierExport_ = value; }
    const std::string& Fisier() const { return Fisier_; }
    void Fisier(std::string value) { Fisier_ = std::move(value); }
    const std::string& MyFisierMdwAccess() const { return MyFisierMdwAccess_; }
    void MyFisierMdwAccess(std::string value) { MyFisierMdwAccess_ = std::move(value); }
    const std::string& User() const { return User_; }
    void User(std::string value) { User_ = std::move(value); }
    const std::string& Parola() const { return Parola_; }
    void Parola(std::string value) { Parola_ = std::move(value); }
    int32_t IdSpital() const { return IdSpital_; }
    void IdSpital(int32_t value) { IdSpital_ = value; }
    int32_t IdStareValidare() const { return IdStareValidare_; }
    void IdStareValidare(int32_t value) { IdStareValidare_ = value; }
    automation::OleDate Data1() const { return Data1_; }
    void Data1(automation::OleDate value) { Data1_ = value; }
    automation::OleDate Data2() const { return Data2_; }
    void Data2(automation::OleDate value) { Data2_ = value; }
    bool IsSelectieExport() const { return IsSelectieExport_; }
    void IsSelectieExport(bool value) { IsSelectieExport_ = value; }

    // Resets the settings (TipFisierExport keeps its value) and releases the connection.
    void Clear();

    // Writes the grouping text file at Fisier for the sheets of every hospital discharged
    // from Data1 to Data2 23:59 (layout in export_grupare.cpp): whole or, after a failure,
    // not at all (Fisier as it was). True also when no sheet qualifies (no file then).
    bool ExecutaExportGrupare();

    // Copies the selected sheets into Fisier. Returns True or raises with the stage's
    // text before the failure's description and CR LF "Nu se va exporta nimic." after it.
    bool ExecutaExport();

    // The encryption passes, on the connection ExecutaExport opened. Each treats the sheet
    // rows the last transfer wrote (all rows when none ran on this object) that it has not
    // treated yet: called again, a pass changes nothing, and after a national run
    // SorvadinConfidentiale finds its rows treated.
    void SorvadinConfidentiale();
    void SorvadinFisierIntern();
    void SorvadinFisierPelmar();

    // Progress of ExecutaExport, raised while the transfer transaction is open.
    automation::Event<const std::string&> MesajExportFOCG;

  private:
    void TransferSheets();
    void CopyNomenclaturesInternal();
    void CopyHospitalCodes();
    // SorvadinConfidentiale; without `encryptCodes` only the financing type is filled in
    // (the run's sheet statement wrote the codes encrypted).
    void ConfidentialPass(bool encryptCodes);
    // The key above which a pass that has treated the rows up to `treated` goes on.
    automation::Variant FirstUntreated(int64_t treated) const;

    int16_t TipFisierExport_ = 0;
    std::string Fisier_;
    std::string MyFisierMdwAccess_;
    std::string User_;
    std::string Parola_;
    int32_t IdSpital_ = 0;
    int32_t IdStareValidare_ = 0;
    automation::OleDate Data1_{};
    automation::OleDate Data2_{};
    bool IsSelectieExport_ = false;

    std::shared_ptr<ado::Connection> connection_;
    std::string connectionString_;
    // The highest sheet row key of the file before the last transfer: the passes treat
    // only the rows above it.
    int64_t transferMark_ = 0;
    // The highest sheet key each pass has treated since the last transfer.
    struct Treated {
        int64_t confidential = 0, intern = 0, pelmar = 0;
    } treated_;
    std::shared_ptr<sorvadin::CodeCipher> codeCipher_;
    std::shared_ptr<brenthal::TextCipher> textCipher_;
};

}  // namespace tarvelin
