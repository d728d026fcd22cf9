// SearchList<Line>: the lines of a sheet search list in load order, and the grid's view
// of them (ModelLinii). The grid edits only the export mark: record 1..Count reaches the
// line keyed ":" & record (a missing key raises 5), record Count + 1 appends a new line
// under that key; its Delete and UnDelete change nothing. Each changed line is saved by
// its own Save. A read-only list (read from an outside file) ignores the grid's SetData,
// appends included.
//
// Line derives from SearchLine and offers a static FieldNames(). The list shares its
// lines; used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/list_collection.h"
#include "business/search_line.h"
#include "platform/automation/automation_error.h"
#include "platform/lintemor/model_linie.h"

namespace tarvelin {

template <class Line>
class SearchList : public ListCollection<Line>, public lintemor::ModelLinii {
  public:
    using ListCollection<Line>::Count;
    using ListCollection<Line>::Item;

    void SetData(int32_t field, int32_t record, const automation::Variant& value,
                 bool /*flag*/) override {
        if (readOnly_) return;
        const std::string key = std::string(":").append(std::to_string(record));
        if (record >= 1 && record <= Count()) {
            auto line = Item(automation::Variant(key));
            // The grid writes by position-shaped keys; a line removed meanwhile is an error.
            if (!line) automation::RaiseError(automation::errors::kInvalidProcedureCall);
            line->SetData(field, value, true);
        } else if (record == Count() + 1) {
            auto line = std::make_shared<Line>();
            this->AddExisting(line, key);
            line->SetData(field, value, true);
        }
    }
    std::string GetFieldName(int32_t field) override {
        return SearchLine::FieldName(Line::FieldNames(), field);
    }
    int32_t GetRecordCount() override { return Count(); }
    automation::Variant GetData(int32_t field, int32_t record) override {
        if (record < 1 || record > Count()) return automation::Variant(automation::Null);
        return Item(automation::Variant(record))->GetData(field);
    }
    int32_t GetFieldCount() override { return static_cast<int32_t>(Line::FieldNames().size()); }
    void Delete(int32_t) override {}
    void UnDelete(int32_t) override {}
    bool IsDeleted(int32_t) override { return false; }

    bool ReadOnly() const { return readOnly_; }

  private:
    // Library-internal: the line's LoadList marks a list read from an outside file.
    friend Line;
    void SetReadOnly(bool value) { readOnly_ = value; }

    bool readOnly_ = false;
};

}  // namespace tarvelin
