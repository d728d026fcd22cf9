// ImportInternSZ: reads an internal day-case file written by another installation and
// brings the day-case sheets of one of its hospitals (CodSpital) into this installation's
// hospital IdSpital. ExecutaImport first merges the file's doctors and that hospital's
// wards into the application's lists (one transaction), then imports each selected sheet
// with its secondary diagnoses, visits and the visits' analyses, procedures and services
// in a transaction of its own: a new CazID is inserted, an existing one replaced (with
// SuprascrieFOCG; the old sheet's visits and rows go with it) or skipped. A sheet that
// fails leaves nothing behind, is reported through EroareImportFOCG, and the import goes
// on. Imports write no change history.
//
// The object owns its connection to the file, opened by ExecutaImport and kept open until
// the object's end, and the file's rows, read once: an object serves one import. It
// writes the application database through the thread's SharedConnection. Use an instance
// on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ado/connection.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"

namespace tarvelin {

class DaycaseFileReader;

class ImportInternSZ {
  public:
    ImportInternSZ();
    ~ImportInternSZ();
    ImportInternSZ(const ImportInternSZ&) = delete;
    ImportInternSZ& operator=(const ImportInternSZ&) = delete;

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
    const std::string& CodSpital() const { return CodSpital_; }
    void CodSpital(std::string value) { CodSpital_ = std::move(value); }
    // Closing dates of the sheets to import; the zero date sets no bound, and Data2's
    // whole day counts.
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

    // Resets the settings; the connection and the row sets stay as they are.
    void Clear();

    // Imports the selected sheets. Returns True once every sheet has been tried; a
    // failure before the first sheet raises with the stage's text before its description
    // and CR LF "Nu se va importa nimic." after it (the doctors and wards merged before a
    // later stage failed stay). An IdSpital that no local hospital has fails the first
    // stage before anything is read or written, as a refused file does. A second call on
    // the same object fails in the first stage. A sheet without a CazID fails by itself.
    bool ExecutaImport();

    // After each sheet, imported, skipped or failed: the sheets imported or skipped so
    // far and the number selected.
    automation::Event<int32_t, int32_t> Increment;
    // A sheet that could not be imported: "Foaia <NFO> nu se poate importa in baza de
    // date!" CR LF and the failure's description.
    automation::Event<const std::string&> EroareImportFOCG;

  private:
    struct Writer;  // the statements that write one sheet into the application database

    void PrepareSource();
    void ImportSheet(Writer& writer);

    std::string Fisier_;
    std::string MyFisierMdwAccess_;
    std::string User_;
    std::string Parola_;
    int32_t IdSpital_ = 0;
    std::string CodSpital_;
    automation::OleDate Data1_{};
    automation::OleDate Data2_{};
    bool SuprascrieMedic_ = false;
    bool SuprascrieSectie_ = false;
    bool SuprascrieFOCG_ = false;

    std::shared_ptr<ado::Connection> connection_;
    // The selected sheets of the file and their rows.
    std::unique_ptr<DaycaseFileReader> reader_;
};

}  // namespace tarvelin
