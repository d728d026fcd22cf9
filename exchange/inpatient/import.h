// Import: takes the results of the outside DRG grouper back from the grouping result file
// (grouping_result_file.h) onto the observation sheets: the validation state, the DRG and
// its validity codes, VR, DMS, LI, LS, the broken rule and the readmission flag onto
// Pacient_Fisa, and the validity of each returned secondary diagnosis and procedure onto
// the Invalid flag of the sheet's matching row. Results are matched to sheets by CazID.
// The writes go straight to the tables: no rule runs and no change history is written.
//
// Each case is applied in a transaction of its own on the thread's SharedConnection; a
// case that fails is rolled back, reported by EroareImport and skipped, and the run goes
// on. Increment follows every result row.
//
// The object owns its read-only connection to the result file (opened with the caller's
// account) and six row sets, all opened by ExecutaImport and kept until the object ends;
// a second ExecutaImport on the same object fails, so make one object per run. Use an
// instance on one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/event.h"

namespace tarvelin {

class SheetStream;

class Import {
  public:
    Import();
    ~Import();
    Import(const Import&) = delete;
    Import& operator=(const Import&) = delete;

    const std::string& Fisier() const { return Fisier_; }
    void Fisier(std::string value) { Fisier_ = std::move(value); }
    const std::string& MyFisierMdwAccess() const { return MyFisierMdwAccess_; }
    void MyFisierMdwAccess(std::string value) { MyFisierMdwAccess_ = std::move(value); }
    const std::string& User() const { return User_; }
    void User(std::string value) { User_ = std::move(value); }
    const std::string& Parola() const { return Parola_; }
    void Parola(std::string value) { Parola_ = std::move(value); }

    // Empties the four settings; an open file stays open.
    void Clear();

    // Applies every result row. True once the loop has ended, whatever number of cases
    // failed in it. A failure before the loop (opening the file or a row set, counting the
    // results) writes nothing and raises the error's number with its description, CR LF
    // and "Nu se va importa nimic."; LastErrorNumber/LastErrorDescription stay untouched.
    bool ExecutaImport();

    // After each result row: the rows applied so far without a failure (a row that matches
    // no sheet counts), and the number of rows of Pacient_Grouper.
    automation::Event<int32_t, int32_t> Increment;
    // After a case's rollback, before its Increment: the case identifier and what failed
    // (a message that names no path, account or password).
    automation::Event<const std::string&, const std::string&> EroareImport;

  private:
    void ApplyGroupingResult();
    // The validity of each row the file returns for the case onto the sheet's row with
    // that code; `missing` (with %s for the code) when the sheet or the list lacks it.
    void ApplyRowValidity(const std::vector<std::vector<automation::Variant>>& returned,
                          ado::Recordset& local, const char* table, const char* idColumn,
                          const char* codeField, const char* localIdColumn,
                          const std::string& sheetId, std::string_view missing);
    // Moves to the next result row with its returned rows: false past the last.
    bool NextResult();
    // The value of `column` in the current result row.
    const automation::Variant& Result(std::string_view column) const;
    // The failure's description, or a plain text when it names the file, an account or a
    // password.
    std::string SafeMessage(int32_t number, const std::string& description) const;

    std::string Fisier_;
    std::string MyFisierMdwAccess_;
    std::string User_;
    std::string Parola_;

    bool inCase_ = false;                               // this object's case transaction is open
    std::unordered_map<std::string, int32_t> codeIds_;  // "table\ncode" -> identifier
    std::shared_ptr<ado::Connection> connection_;
    // The result rows, read as a stream, each with the diagnoses and procedures the file
    // returns for its case.
    std::unique_ptr<SheetStream> results_;
    ado::Recordset sheets_;
    ado::Recordset diagnoses_;
    ado::Recordset procedures_;
};

}  // namespace tarvelin
