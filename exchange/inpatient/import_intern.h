// ImportIntern: brings the observation sheets of one hospital from an internal inpatient
// file (written by another installation's Export) into the application database. A run
// checks the file's version tag, merges the file's doctors and the hospital's wards into
// the local lists in one transaction, then imports the selected sheets one by one, each
// with its ward stays, procedures and secondary diagnoses in a transaction of its own:
// a new CazID is added, an existing one replaced (its rows go with it) or left alone.
// A sheet that fails is reported (EroareImportFOCG), rolled back and the run goes on.
//
// The object owns its connection to the file, opened by the run and kept open until the
// object ends (Clear leaves it alone), so an object serves one run. It writes through the
// thread's SharedConnection. Its text cipher is created by class identifier with the
// object. Use an instance on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cipher/text_cipher.h"
#include "platform/ado/connection.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"

namespace tarvelin {

class InternalFileReader;
class ImportedSheetWriter;

class ImportIntern {
  public:
    ImportIntern();  // raises 429 when the cipher library cannot be loaded
    ~ImportIntern();
    ImportIntern(const ImportIntern&) = delete;
    ImportIntern& operator=(const ImportIntern&) = delete;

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
    const std::string& CodSpital() const { return CodSpital_; }
    void CodSpital(std::string value) { CodSpital_ = std::move(value); }
    int32_t IdStareValidare() const { return IdStareValidare_; }
    void IdStareValidare(int32_t value) { IdStareValidare_ = value; }
    automation::OleDate Data1() const { return Data1_; }
    void Data1(automation::OleDate value) { Data1_ = value; }
    automation::OleDate Data2() const { return Data2_; }
    void Data2(automation::OleDate value) { Data2_ = value; }
    bool SuprascrieMedic() const { return SuprascrieMedic_; }
    void SuprascrieMedic(bool value) { SuprascrieMedic_ = value; }
    bool SuprascrieSectie() const { return SuprascrieSectie_; }
    void SuprascrieSectie(bool value) { SuprascrieSectie_ = value; }
    bool SuprascrieFOCG() const { return SuprascrieFOCG_; }
    void SuprascrieFOCG(bool value) { SuprascrieFOCG_ = value; }

    // Resets the twelve settings; the connection and the cipher stay.
    void Clear();

    // Runs the import. Returns True once every selected sheet was handled, however many
    // failed (a sheet without a CazID fails by itself); raises when the run cannot begin:
    // 0x80040001 "Eroare la preluare nomenclatoare!" CR LF and the cause for an IdSpital
    // that no local hospital has (checked before anything is read or written) and for a
    // failure of the opening, version check or merge (nothing merged), else the stage's
    // text before the cause and CR LF "Nu se va importa nimic." after it.
    bool ExecutaImport();

    // After each handled sheet: sheets handled without failure, sheets selected, failed.
    automation::Event<int32_t, int32_t, int32_t> Increment;
    // For a failed sheet, before its rollback: "Foaia <NFO> nu se poate importa in baza de
    // date!" CR LF and the cause.
    automation::Event<const std::string&> EroareImportFOCG;

  private:
    void PrepareSource();
    void ImportSheet(const InternalFileReader& file, ImportedSheetWriter& writer);
    // True when `Info` decrypts to `CazID` under the library's text key (no run checks it).
    bool CheckInfo(const std::string& Info, const std::string& CazID) const;

    std::string Fisier_;
    std::string MyFisierMdwAccess_;
    std::string User_;
    std::string Parola_;
    int32_t IdSpital_ = 0;
    std::string CodSpital_;
    int32_t IdStareValidare_ = 0;
    automation::OleDate Data1_{};
    automation::OleDate Data2_{};
    bool SuprascrieMedic_ = false;
    bool SuprascrieSectie_ = false;
    bool SuprascrieFOCG_ = false;

    std::shared_ptr<ado::Connection> source_;
    std::shared_ptr<brenthal::TextCipher> textCipher_;
};

}  // namespace tarvelin
