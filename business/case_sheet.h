// CaseSheet<Derived, D, List>: the typed layer of a case sheet (the inpatient observation
// sheet, the day-case sheet): a header whose Save writes its own row only when its own
// fields were edited (or it is new, or deleted), and otherwise writes just the rows that
// changed, still in one transaction when asked. An edit of the sheet's own fields is
// remembered apart from IsDirty, which its rows also drive: a row turning clean must not
// hide the header's edits from Save. A new sheet's case identifier comes from the
// class's case-identifier generator (tests inject their own).
//
// Objects are handed around as std::shared_ptr. Used on the thread that created them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "business/editable_header.h"
#include "business/sheet_load_scope.h"
#include "core/read_snapshot.h"
#include "platform/com/case_id_generator.h"

namespace tarvelin {

template <class Derived, class D, class List>
class CaseSheet : public EditableHeader<Derived, D, List> {
  public:
    // Writes the sheet's row (when due, after the class's checks), then its rows; false
    // when a row answered false, everything then as before the call.
    bool Save(bool bolStartTran = true) override {
        if (!HeaderBase::Save(bolStartTran)) return false;
        headerChanged_ = false;
        return true;
    }

    // The generator Save asks for a new sheet's case identifier; nullptr: the default one.
    static void UseCaseIdGenerator(std::shared_ptr<com::CaseIdGenerator> generator) {
        Generator() = generator ? std::move(generator) : std::make_shared<com::CaseIdGenerator>();
    }

  protected:
    // A sheet clears itself (its own blanks and required rules) in its constructor.
    CaseSheet()
        : EditableHeader<Derived, D, List>(
              typename EditableHeader<Derived, D, List>::ClearedByClass{}) {}

    using HeaderBase::MarkDirty;
    void MarkDirty() override {
        headerChanged_ = true;
        HeaderBase::MarkDirty();
    }
    // A new case identifier, given back to nobody when the save rolls back.
    static std::string NewCaseId() {
        std::string pattern = "{}";
        return Generator()->Generate(pattern);
    }

    // Field i of a listed or copied sheet set as the class sets it: through its setters,
    // whose cascades and rules then are those of a sheet.
    virtual void LetAsListed(int32_t i, const automation::Variant& value) = 0;

    // The list query's rows as new sheets, every field read set through LetAsListed, clean
    // and not new, keyed ":" and the identifier; the stored columns are each sheet's
    // baseline. `q`: the query checked against the class's table. Errors are kept and
    // raised again.
    std::shared_ptr<List> ListThroughSetters(const std::string& jetSql,
                                             std::optional<LoadQuery> q) const {
        return WithHandler([&] {
            // The list and every look-up its setters make read one committed state, in
            // one read transaction instead of one each.
            ReadSnapshot snapshot;
            auto list = std::make_shared<List>();
            // Read as it goes: asking for the count would read every row first.
            auto rs = OpenReadOnly(jetSql);
            const FieldTable<D>& t = Derived::Particulars();
            const ColumnMap map = MapColumns(*rs, t, q);
            // Each column the setters or the baseline read, read once a row.
            std::vector<int32_t> columns;
            for (const auto* side : {&map.load, &map.stored})
                for (int32_t c : *side)
                    if (c >= 0) columns.push_back(c);
            std::sort(columns.begin(), columns.end());
            columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
            std::vector<automation::Variant> row(static_cast<size_t>(rs->FieldCount()));
            while (!rs->Eof()) {
                for (int32_t c : columns) row[static_cast<size_t>(c)] = rs->Fields(c).Value();
                auto item = std::make_shared<Derived>();
                for (int32_t i = 0; i < t.Count(); ++i) {
                    const int32_t c = map.load[static_cast<size_t>(i)];
                    if (c < 0) continue;
                    const FieldDef<D>& f = t.At(i);
                    const automation::Variant& read = row[static_cast<size_t>(c)];
                    automation::Variant v = f.reader ? f.reader(read) : read;
                    if (v.IsNull() && f.nullAsBlank) v = f.blank;
                    try {
                        static_cast<CaseSheet&>(*item).LetAsListed(i, v);
                    } catch (const automation::AutomationError& e) {
                        if (e.Number() == automation::errors::kInvalidUseOfNull) {
                            SheetLoadScope sheet(item->Identifier());
                            SheetLoadScope::NameNullColumn(
                                t.ownTable, f.column.empty() ? f.loadName : f.column);
                        }
                        throw;
                    }
                }
                item->MarkStored();
                item->headerChanged_ = false;
                // After the setters, the stored columns: the item's baseline.
                item->TakeBaseline(map, [&row](int32_t c) { return row[static_cast<size_t>(c)]; });
                list->AddExisting(item,
                                  std::string(":").append(std::to_string(item->Identifier())));
                rs->MoveNext();
            }
            rs->Close();
            return list;
        });
    }

    // Set by every marking of the sheet's own fields dirty (setters, Delete, UnDelete), not
    // by a row; cleared by Clear, a load and a save.
    bool headerChanged_ = false;

    // The sheet's own row: when its own fields were edited, or it is new or deleted and
    // dirty. Only rows to write (or nothing): the own row and its checks are left alone,
    // and the rows still go in one transaction.
    bool OwnRowDue() const override {
        return headerChanged_ ||
               (this->IsDirty() && (this->IsNew() || this->BusinessObject::IsDeleted()));
    }
    // Whether its own fields were edited belongs to what a rollback puts back: an edit
    // saved and rolled back is still to be written.
    std::function<void()> Snapshot() const override {
        return [restore = HeaderBase::Snapshot(), self = const_cast<CaseSheet*>(this),
                changed = headerChanged_] {
            restore();
            self->headerChanged_ = changed;
        };
    }
    // The rows' history follows the sheet's finalised state and user.
    SaveContext RowContext() const override { return {this->d_.Finalizat, this->d_.IdUtilizator}; }

  private:
    static std::shared_ptr<com::CaseIdGenerator>& Generator() {
        static std::shared_ptr<com::CaseIdGenerator> generator =
            std::make_shared<com::CaseIdGenerator>();
        return generator;
    }
};

}  // namespace tarvelin
