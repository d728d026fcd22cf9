// FOCGSearch: one line of the observation-sheet search list (case identifier, sheet
// number, stay dates and wards as display texts, and the export mark), and the object
// whose LoadList runs the search, over the application database or over an inpatient
// exchange file. Flags, the mark and its Save are those of every search line
// (business/search_line.h).
//
// Created by the front end or by LoadList; held through std::shared_ptr. Used on the
// thread that created it, with that thread's shared connection.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "business/search_line.h"

namespace tarvelin {

class FOCGSearchS;

class FOCGSearch : public SearchLine {
  public:
    FOCGSearch();

    const std::string& DataInternare() const { return dataInternare_; }
    void DataInternare(const std::string& value) { dataInternare_ = value; }
    const std::string& SectieInternare() const { return sectieInternare_; }
    void SectieInternare(const std::string& value) { sectieInternare_ = value; }
    const std::string& DataExternare() const { return dataExternare_; }
    void DataExternare(const std::string& value) { dataExternare_ = value; }
    const std::string& SectieExternare() const { return sectieExternare_; }
    void SectieExternare(const std::string& value) { sectieExternare_ = value; }

    void Clear();
    // Without pFisierExtern: the lines of the application database's sheets whose two
    // wards resolve, ordered by NFO, keyed ":1", ":2", ...; SQLWhereClause follows the
    // joins unchanged (trusted SQL: empty, or a blank and WHERE over the aliases a, b1,
    // b2, c1, c2).
    // With pFisierExtern: the sheets of that inpatient exchange file (SQLWhereClause over
    // its Pacient_Fisa as a), opened read-only with the default workgroup account checked
    // against mstrMyFisierMdwAccess (required); wards described from the local national
    // list ("" for a code it lacks); every mark False; keyed ":" & the file's
    // IdPacientFisa. Such a list and its lines are read-only.
    // Dates show as "dd/mm/yyyy hh:nn"; an empty or out-of-range one as "". A Null CazID
    // shows as "". Errors are kept in LastErrorNumber / LastErrorDescription and reach the caller.
    // Leaves this line unchanged.
    std::shared_ptr<FOCGSearchS> LoadList(const std::string& SQLWhereClause,
                                          const std::string& pFisierExtern = "",
                                          const std::string& mstrMyFisierMdwAccess = "") const;

    // The grid's field names: "chkSelectieExport", "ctlCazID", "ctlNFO",
    // "ctlDataInternare", "ctlSectieInternare", "ctlDataExternare", "ctlSectieExternare".
    static std::span<const std::string_view> FieldNames();

  private:
    const std::string& DisplayText(int32_t field) const override;
    std::shared_ptr<FOCGSearchS> LoadFromDatabase(const std::string& SQLWhereClause) const;
    std::shared_ptr<FOCGSearchS> LoadFromFile(const std::string& SQLWhereClause,
                                              const std::string& file,
                                              const std::string& workgroup) const;

    std::string dataInternare_;
    std::string sectieInternare_;
    std::string dataExternare_;
    std::string sectieExternare_;
};

}  // namespace tarvelin
