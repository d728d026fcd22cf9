// FOCGSearchS: the lines of the sheet search list, in load order, and the grid's view of
// them (ModelLinii). The grid edits only the export mark; its Delete and UnDelete change
// nothing. Each changed line is saved by its own Save. A list read from an exchange file
// is read-only: the grid's SetData changes nothing there, appends included.
//
// Shares its lines; used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "business/list_collection.h"
#include "inpatient/focg_search.h"
#include "platform/lintemor/model_linie.h"

namespace tarvelin {

class FOCGSearchS : public ListCollection<FOCGSearch>, public lintemor::ModelLinii {
  public:
    void SetData(int32_t field, int32_t record, const automation::Variant& value,
                 bool flag) override;
    std::string GetFieldName(int32_t field) override;
    int32_t GetRecordCount() override { return Count(); }
    automation::Variant GetData(int32_t field, int32_t record) override;
    int32_t GetFieldCount() override { return FOCGSearch::kFieldCount; }
    void Delete(int32_t) override {}
    void UnDelete(int32_t) override {}
    bool IsDeleted(int32_t) override { return false; }

    bool ReadOnly() const { return readOnly_; }
    // ---- Library-internal ----
    void SetReadOnly(bool value) { readOnly_ = value; }

  private:
    bool readOnly_ = false;
};

}  // namespace tarvelin
