// ExportSZ: writes the day-case sheets of one hospital into a day-case exchange file
// (the national file with TipFisierExport 1, the internal file with 2), which must exist
// already (see daycase_exchange_file.h). ExecutaExport copies the nomenclature rows in a
// transaction of their own, then the sheets and their rows in one transfer transaction: a
// failed transfer leaves no sheet or child row. The national file's personal and stamp
// codes are encrypted by the statement that copies them, so that no clear code reaches
// the file's bytes, even in a run that is killed; rows of earlier exports stay as they
// were.
//
// The object owns its connection to the exchange file, opened by ExecutaExport and kept
// open until Clear or the object's end; it reads the application database through the
// thread's SharedConnection. The personal-code cipher is created by class identifier
// with the object. Use an instance on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cipher/code_cipher.h"
#include "platform/ado/connection.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"

namespace tarvelin {

class ExportSZ {
  public:
    ExportSZ();  // raises 429 when the cipher library cannot be loaded
    ~ExportSZ();
    ExportSZ(const ExportSZ&) = delete;
    ExportSZ& operator=(const ExportSZ&) = delete;

    void TipFisierExport(int16_t value) { TipFisierExport_ = value; }
    const std::string& Fisier() const { return Fisier_; }
    void Fisier(std::string value) { Fisier_ = std::move(value); }
    const std::string& MyFisierMdwAccess() const { return MyFisierMdwAccess_; }
    void MyFisierMdwAccess(std::string value) { MyFisierMdwAccess_ = std::move(value); }
    const std::string& User() const { return User_; }
    void User(std::string value) { User_ = std::move(value); }
    // Kept for the caller only; no operation reads it, and Clear wipes it.
    const std::string& Parola() const { return Parola_; }
    void Parola(std::string value) { Parola_ = std::move(value); }
    int32_t IdSpital() const { return IdSpital_; }
    void IdSpital(int32_t value) { IdSpital_ = value; }
    automation::OleDate Data1() const { return Data1_; }
    void Data1(automation::OleDate value) { Data1_ = value; }
    automation::OleDate Data2() const { return Data2_; }
    void Data2(automation::OleDate value) { Data2_ = value; }
    bool IsSelectieExport() const { return IsSelectieExport_; }
    void IsSelectieExport(bool value) { IsSelectieExport_ = value; }

    // Resets the settings (TipFisierExport keeps its value) and replaces the connection
    // by a new, unopened one.
    void Clear();

    // Copies the selected sheets into Fisier. Returns True or raises with the stage's
    // text before the failure's description and CR LF "Nu se va exporta nimic." after it.
    // A second call needs a Clear first (the connection is still open).
    bool ExecutaExport();

    // Progress of ExecutaExport, raised while the transfer transaction is open.
    automation::Event<const std::string&> MesajExportFOCG;

  private:
    void TransferSheets();
    void CopyNomenclaturesInternal();
    void CopyHospitalCodes();

    int16_t TipFisierExport_ = 0;
    std::string Fisier_;
    std::string MyFisierMdwAccess_;
    std::string User_;
    std::string Parola_;
    int32_t IdSpital_ = 0;
    automation::OleDate Data1_{};
    automation::OleDate Data2_{};
    bool IsSelectieExport_ = false;

    std::shared_ptr<ado::Connection> connection_;
    std::string connectionString_;
    std::shared_ptr<sorvadin::CodeCipher> codeCipher_;
};

}  // namespace tarvelin
