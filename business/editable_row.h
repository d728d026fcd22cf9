// EditableRow<Derived, D>: the typed layer of a child-row class. A row class derives from
// it, keeps its data in the record D and states its particulars in a static
// `Describe(FieldTable<D>&)` (its identifier, its header's identifier as the parent
// field, blanks, rules, columns, grid controls and Save messages); the base clears the
// row when it is constructed. This layer adds CopyMe (the stored identifier and the display
// texts directly, the properties through the copy's lets, the flags silently; the copy
// belongs to no collection) and the reading of one LoadRelated row.
//
// Rows are handed around as std::shared_ptr. Used on the thread that created them.
#pragma once

#include <memory>
#include <vector>

#include "business/field_record.h"
#include "business/row_base.h"

namespace tarvelin {

template <class Derived, class D>
class EditableRow : public FieldRecord<RowBase, D> {
  public:
    std::shared_ptr<Derived> CopyMe() const {
        auto copy = std::make_shared<Derived>();
        this->CopyFieldsTo(*copy);
        this->CopyFlagsTo(*copy);
        this->CopyStampTo(*copy);
        return copy;
    }

    // The class's table, built once from its static Describe(FieldTable<D>&).
    static const FieldTable<D>& Particulars() { return DescribedTable<Derived, D>(); }

  protected:
    // New and blank, every rule of the table broken.
    EditableRow() { this->Clear(); }

    void SetParentIdentifier(int32_t value) override {
        const int32_t i = Table().ParentIndex();
        if (i >= 0) Table().At(i).Set(this->d_, value);
    }
    std::shared_ptr<RowBase> CopyRow() const override { return CopyMe(); }

    const FieldTable<D>& Table() const override { return Derived::Particulars(); }
    // What a class derives from the loaded fields (a display text from a code).
    virtual void AfterReadRelated() {}

  private:
    template <class>
    friend class RowCollection;

    // One row of a LoadRelated query: the identifier and display texts directly, the
    // properties through the lets (the rules reflect the stored values; no collection is
    // told, none being set yet).
    void ReadRelated(ado::Recordset& rs, const ColumnMap& map) {
        this->ReadFields(rs, map, true);
        AfterReadRelated();
    }
};

}  // namespace tarvelin
