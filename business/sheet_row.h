// SheetRow<Derived, D>: the typed layer of a row of a case sheet (a secondary diagnosis, a
// procedure, a ward stay). Besides what every child row does, its Save is told by the
// sheet whether the sheet is finalised and who the user is, and then writes its change
// history: every save of a dirty row logs each of the class's logged columns (code 1 for
// a row saved for the first time, 2 otherwise, with the stored and the row's value, also
// when they are equal, unless the class logs changes only), and a deleted stored row logs
// each with code 3 before it goes. An entry names the row's parent (its parent field's
// column: the sheet, or the visit of a day-case visit's rows).
//
// A row class states its logged columns (`LoggedColumns()`: column name and the property
// behind it); the history names the table of its field table. Inside its sheet's Save
// the row is told the sheet's context (SaveInOwner).
//
// Rows are handed around as std::shared_ptr. Used on the thread that created them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "business/change_history.h"
#include "business/editable_row.h"
#include "business/enumeratori.h"
#include "business/istoric_modificari.h"
#include "core/queries.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

struct LoggedColumn {
    std::string_view column;    // CampModificat, the stored column
    std::string_view property;  // the field holding the row's value
};

template <class Derived, class D>
class SheetRow : public EditableRow<Derived, D> {
  public:
    // Writes the row when it is dirty; the flags stay as they are (the sheet reloads its
    // rows after its own save). The only Save a sheet row offers: the pattern's
    // RowBase::Save(bool) would write it without its history.
    // Saved on its own, a row of a sheet object writes only under the stored sheet its stamp
    // names, else nothing (sheet_stamp.h).
    bool Save(bool FOCG_Finalizat, int32_t pIdUtilizator, bool bolStartTran = true) {
        if (this->IsDirty()) this->SaveOwnRow(bolStartTran, {FOCG_Finalizat, pIdUtilizator}, true);
        return true;
    }

  protected:
    SheetRow() = default;

    // Inside its sheet's Save: the row when it is dirty, with its history when the sheet is
    // finalised; flags untouched.
    bool SaveInOwner(const SaveContext& context) override {
        if (this->IsDirty()) this->SaveOwnRow(false, context);
        return true;
    }

    // A duplicate's refusal: the class's message followed by the row's display text or,
    // when the row has none (made by Add), the entry's text as its list shows it, read by
    // `entrySql` with the entry's identifier bound.
    static std::string DuplicateMessage(std::string_view message, const std::string& text,
                                        std::string_view entrySql, int32_t entry) {
        std::string named = text;
        if (named.empty()) {
            try {
                ReadFirstRow(entrySql,
                             [&](ado::Recordset& rs) { named = rs.Fields(0).Value().ToString(); },
                             {automation::Variant(entry)});
            } catch (const automation::AutomationError&) {
                // The refusal itself is what the caller is told; the name is a courtesy.
            }
        }
        return std::string(message) + named;
    }

    virtual const std::vector<LoggedColumn>& LoggedColumns() const = 0;
    // False: an update logs a column only when its stored value differs from the row's,
    // and not when this save leaves the column alone because another save changed it.
    virtual bool LogsEveryWrite() const { return true; }

    // Every logged column on every write of a dirty row, changed or not.
    void BeforeWriteColumns(ado::Recordset& rs, BusinessObject::RowWrite write,
                            const SaveContext& context) override {
        if (!context.finalised) return;
        using W = BusinessObject::RowWrite;
        for (const LoggedColumn& c : LoggedColumns()) {
            const std::string stored =
                write == W::Insert ? std::string()
                                   : IstoricModificari::ValueText(rs.Fields(c.column).Value());
            if (write == W::Delete)
                Log(IstoricModificari::kDeleted, c.column, stored, {}, context.user);
            else if (write == W::Update && !LogsEveryWrite() && !ChangedHere(rs, c))
                continue;
            else
                Log(this->IsNew() ? IstoricModificari::kNew : IstoricModificari::kChanged, c.column,
                    this->IsNew() ? std::string() : stored,
                    IstoricModificari::ValueText(Value(c.property)), context.user);
        }
    }

  private:
    bool ChangedHere(ado::Recordset& rs, const LoggedColumn& c) const {
        const auto& t = Derived::Particulars();
        const int32_t i = t.IndexOf(c.property);
        const automation::Variant column = rs.Fields(c.column).Value();
        if (SameColumnValue(column, Value(c.property))) return false;
        if (this->WillWrite(i)) return true;
        const std::optional<automation::Variant> raw = this->BaselineRaw(i);
        return !(raw && !SameColumnValue(column, *raw));
    }
    automation::Variant Value(std::string_view property) const {
        const auto& t = Derived::Particulars();
        return t.At(t.IndexOf(property)).Get(this->d_);
    }
    void Log(int32_t code, std::string_view column, const std::string& oldText,
             const std::string& newText, int32_t user) {
        const auto& t = Derived::Particulars();
        const int32_t sheet = t.At(t.ParentIndex()).Get(this->d_).ToLong();
        IstoricModificari::LogChange(t.ownTable, t.At(t.ParentIndex()).name, sheet, column, code,
                                     oldText, newText, user);
    }
};

}  // namespace tarvelin
