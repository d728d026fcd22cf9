// ImportDravel: takes over the data of an application database of the earlier version
// (an SQLite file, or a genuine Jet file read through a temporary copy) into this
// application database. ExecutaImport runs up to three passes, each committed whole or
// not at all in a transaction of its own on the thread's SharedConnection:
//   1. the installation's hospitals, wards and doctors that are missing locally are added
//      (nothing that exists is changed; hospitals are added as not public);
//   2. on request, the inpatient sheets: each replaces the local sheet with its CazID, with
//      its rows, or is added;
//   3. on request, the day-case sheets closed on or after 1 January 2008, likewise.
// A sheet without a CazID (Null or empty) is left out with its rows, and the pass says how
// many it left out, with their numbers (NFO), through MesajImportFOCG.
// A date that no date function takes (beyond 31/12/9999 23:59:59 or before 01/01/100 once
// its time is rounded to the second) is taken over as Null, as an identifier without a
// local row is. A failure stops the take-over; the passes that committed before it stay.
//
// The object owns the connection on which the first pass reads the earlier database
// (opened with the settings' default workgroup account; it stays open until the object
// ends, so one object serves one take-over). The sheet passes read the earlier database
// through IN clauses on the SharedConnection, which copies a genuine Jet file's tables
// that the passes read, and only those. User, Parola and the Suprascrie* flags are kept
// and answered; nothing reads them. No change history is written. Use an instance on the
// thread that made it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/automation/event.h"

namespace tarvelin {

class ImportDravel {
  public:
    ImportDravel();
    ~ImportDravel();  // closes the connection to the earlier database
    ImportDravel(const ImportDravel&) = delete;
    ImportDravel& operator=(const ImportDravel&) = delete;

    const std::string& Fisier() const { return Fisier_; }
    void Fisier(std::string value) { Fisier_ = std::move(value); }
    const std::string& MyFisierMdwAccess() const { return MyFisierMdwAccess_; }
    void MyFisierMdwAccess(std::string value) { MyFisierMdwAccess_ = std::move(value); }
    const std::string& User() const { return User_; }
    void User(std::string value) { User_ = std::move(value); }
    const std::string& Parola() const { return Parola_; }
    void Parola(std::string value) { Parola_ = std::move(value); }
    bool SuprascrieUser() const { return SuprascrieUser_; }
    void SuprascrieUser(bool value) { SuprascrieUser_ = value; }
    bool SuprascrieMedic() const { return SuprascrieMedic_; }
    void SuprascrieMedic(bool value) { SuprascrieMedic_ = value; }
    bool SuprascrieSectie() const { return SuprascrieSectie_; }
    void SuprascrieSectie(bool value) { SuprascrieSectie_ = value; }
    bool SuprascrieFOCG() const { return SuprascrieFOCG_; }
    void SuprascrieFOCG(bool value) { SuprascrieFOCG_ = value; }

    // Empties the texts and clears the flags; the source connection stays as it is.
    void Clear();

    // The take-over. Returns True when every pass asked for has committed; otherwise
    // raises the failure's number with the failed pass's text directly before its
    // description and CR LF "Nu se va importa nimic." after it (also kept in
    // LastErrorNumber / LastErrorDescription, without the closing line).
    bool ExecutaImport(bool pPreiauFOCG, bool pPreiauFSZ);

    // Progress of the sheet passes, raised while their transaction is open.
    automation::Event<const std::string&> MesajImportFOCG;

  private:
    // The table and key column whose keys mark the rows a pass inserts.
    struct Mark {
        std::string table, key;
    };
    // One insert of a sheet pass: its table (for the progress text), its statement and
    // the mark its parameter is (none for the sheets themselves).
    struct Insert {
        std::string table;
        const std::string* statement;
        const Mark* mark;
    };
    // The date columns of a table a sheet pass writes, keyed by `key`; its new rows are
    // those whose `mark` column is above the mark.
    struct Dates {
        std::string table, key;
        std::vector<std::string> columns;
        const Mark* mark;
    };

    void TakeOverInpatientSheets();
    void TakeOverDayCaseSheets();
    void TakeOverNomenclatures();
    // One sheet pass ("FOCG" or "FSZ"): its delete, its sheets (and the numbers of those
    // left out for want of a CazID, `withoutCaseId`), then their rows, then the dates out
    // of range made Null, in one transaction, with the progress texts.
    void RunSheetPass(const std::string& kind, const std::string& deleteSheets,
                      const Insert& sheets, const std::string& withoutCaseId,
                      const std::vector<Insert>& rows, const std::vector<Dates>& dates);
    // "Documente <kind> fara identificator de caz (CazID), nepreluate: <n> (NFO <numbers>)."
    // when the query `numbers` answers any sheet number; nothing otherwise.
    void ReportSheetsWithoutCaseId(ado::Connection& shared, const std::string& kind,
                                   const std::string& numbers);

    std::string Fisier_;
    std::string MyFisierMdwAccess_;
    std::string User_;
    std::string Parola_;
    bool SuprascrieUser_ = false;
    bool SuprascrieMedic_ = false;
    bool SuprascrieSectie_ = false;
    bool SuprascrieFOCG_ = false;
    std::shared_ptr<ado::Connection> source_;
};

}  // namespace tarvelin
