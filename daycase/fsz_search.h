// FSZSearch: one line of the day-case sheet search list (case identifier, sheet number,
// opening and closing dates and the ward as display texts, and the export mark), and the
// object whose LoadList runs the search over the application database. Flags, the mark
// and its Save are those of every search line (business/search_line.h).
//
// Created by the front end or by LoadList; held through std::shared_ptr. Used on the
// thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "business/search_line.h"

namespace tarvelin {

class FSZSearchS;

class FSZSearch : public SearchLine {
  public:
    FSZSearch();

    const std::string& DataDeschidereFisa() const { return dataDeschidereFisa_; }
    void DataDeschidereFisa(const std::string& value) { dataDeschidereFisa_ = value; }
    const std::string& DataInchidereFisa() const { return dataInchidereFisa_; }
    void DataInchidereFisa(const std::string& value) { dataInchidereFisa_ = value; }
    const std::string& Sectie() const { return sectie_; }
    void Sectie(const std::string& value) { sectie_ = value; }

    void Clear();
    // The lines of the day-case sheets whose ward resolves (an installation ward whose
    // code is in the national list), keyed ":1", ":2", ... in the order the clause gives.
    // SQLWhereClause follows the joins unchanged (trusted SQL over the aliases a, b, c;
    // it supplies any condition and the order). The last two arguments have no effect:
    // the search always runs on the shared connection. Dates show as "dd/mm/yyyy hh:nn";
    // an empty or out-of-range one as "", and a Null CazID as "". Errors are kept in
    // LastErrorNumber / LastErrorDescription and reach the caller. Leaves this line
    // unchanged.
    std::shared_ptr<FSZSearchS> LoadList(const std::string& SQLWhereClause,
                                         const std::string& pFisierExtern = "",
                                         const std::string& mstrMyFisierMdwAccess = "") const;

    // The grid's field names: "chkSelectieExport", "ctlCazID", "ctlNFO",
    // "ctlDataDeschidereFisa", "ctlDataInchidereFisa", "ctlSectie".
    static std::span<const std::string_view> FieldNames();

  private:
    const std::string& DisplayText(int32_t field) const override;

    std::string dataDeschidereFisa_;
    std::string dataInchidereFisa_;
    std::string sectie_;
};

}  // namespace tarvelin
