// FieldRecord<Base, D>: the field layer of a business object. It holds the object's data
// record `d_` (a plain struct D of the class) and carries out, from the class's
// FieldTable<D>, everything the pattern does field by field: the blanks of Clear, the
// lets (store, re-check the field's rules, mark dirty on a change), the rules in the
// class's order, reading a recordset row straight into the fields or through the lets,
// writing the class's columns with its blank conventions, reading the identifier back,
// copying into another object, the snapshot that a failed Save puts back, and the
// controls of the row interface. Base is HeaderBase or RowBase.
//
// The baseline: the fields and the raw column values as last loaded or written. An update
// writes only the columns whose fields differ from it, so that a save never puts back
// the old value of a column that only another connection changed; a column that Save
// would only normalise (a Null stored as the blank's value, say) is written while it
// still holds its baseline value, never over another save's value. An object without a
// baseline (new, or built by Add) writes every column; an insert always does.
//
// Used on the thread of its object.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "business/change_history.h"
#include "business/field_table.h"
#include "business/sheet_load_scope.h"
#include "core/queries.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace tarvelin {

// Where each field of a table is in the columns of one query (-1: not there): the column
// it is read from, and the column holding its stored column's raw value.
struct ColumnMap {
    std::vector<int32_t> load;
    std::vector<int32_t> stored;
};

// The column of that name (its FoldedHash given), -1 when none.
inline int32_t FindColumn(ado::Recordset& rs, std::string_view name, size_t hash) {
    return name.empty() ? -1 : rs.ColumnIndex(name, hash);
}

// The columns of query `q` of the class of `table`; a field the table declares `q` to
// read and that the query lacks raises 3265 naming the class, the query and the column.
// Without a query, every field with a load name is looked for and none is required.
template <class D>
ColumnMap MapColumns(ado::Recordset& rs, const FieldTable<D>& table,
                     std::optional<LoadQuery> q = std::nullopt) {
    ColumnMap map;
    for (int32_t i = 0; i < table.Count(); ++i) {
        const FieldDef<D>& f = table.At(i);
        const bool read = q ? f.ReadBy(*q) : !f.loadName.empty();
        map.load.push_back(read ? FindColumn(rs, f.loadName, f.loadHash) : -1);
        map.stored.push_back(FindColumn(rs, f.column, f.columnHash));
        if (q && read && map.load.back() < 0)
            automation::RaiseError(ado::errors::kItemNotFound, std::string(table.className) + "." +
                                                                   std::string(LoadQueryName(*q)) +
                                                                   ": the query has no column " +
                                                                   std::string(f.loadName));
    }
    return map;
}

template <class Base, class D>
class FieldRecord : public Base {
  public:
    using Data = D;

    int32_t Identifier() const override {
        const int32_t i = Table().IdentifierIndex();
        return i < 0 ? 0 : Table().At(i).Get(d_).ToLong();
    }

  protected:
    virtual const FieldTable<D>& Table() const = 0;

    // The let of a property: store; for a data property re-check its rules and mark the
    // object dirty when the value changed (exactly; texts case-sensitive) unless
    // bNotMakeDirty. A plain property only stores.
    template <class T>
    void Let(T D::*member, std::type_identity_t<T> value, bool bNotMakeDirty = false) {
        RefuseOutOfRange(value);
        const int32_t i = Table().IndexOf(member);
        // A property whose field the table lacks would store without its rules and never
        // be saved: a programming error, caught by the first test that runs its setter.
        if (i < 0)
            throw std::logic_error(std::string(Table().className) +
                                   ": a setter's member is described by no field of the table");
        const bool changed = !(d_.*member == value);
        d_.*member = std::move(value);
        if (Table().At(i).kind != FieldKind::Data) return;
        AfterLet(i, {changed, bNotMakeDirty});
    }
    // A setter stores nothing it could not save and load again: a date outside the
    // automation date's range raises 6 (overflow).
    template <class T>
    static void RefuseOutOfRange(const T& value) {
        if constexpr (std::is_same_v<T, automation::OleDate>) automation::CheckedDate(value);
    }
    // The internal setter of a read-only property (identifiers, display texts).
    template <class T>
    void Store(T D::*member, std::type_identity_t<T> value) {
        d_.*member = std::move(value);
    }
    // A let by field index, the value converted to the field's type (row interface, loads,
    // copies); a property that is not a data property only stores.
    void LetAt(int32_t i, const automation::Variant& value, bool bNotMakeDirty = false) {
        const FieldDef<D>& f = Table().At(i);
        if (f.kind != FieldKind::Data) {
            f.Set(d_, value);
            return;
        }
        const automation::Variant old = f.Get(d_);
        f.Set(d_, value);
        AfterLet(i, {!(f.Get(d_) == old), bNotMakeDirty});
    }
    // The let without its cascade: store, the field's rules, the dirty marking.
    void LetAlone(int32_t i, const automation::Variant& value) {
        const FieldDef<D>& f = Table().At(i);
        const automation::Variant old = f.Get(d_);
        f.Set(d_, value);
        if (f.kind != FieldKind::Data) return;
        CheckRules(i);
        if (!(f.Get(d_) == old)) this->MarkDirty();
    }
    // What a data property's let does after storing: its cascade and its rules, in the
    // order the field declares, then the dirty marking when the value changed.
    void AfterLet(int32_t i, LetCall call) {
        const FieldDef<D>& f = Table().At(i);
        if (f.rulesFirst) CheckRules(i);
        if (!f.cascade.empty()) RunCascade(f, call);
        if (!f.rulesFirst) CheckRules(i);
        if (call.changed && !call.bNotMakeDirty) this->MarkDirty();
    }
    void RunCascade(const FieldDef<D>& f, const LetCall& call) {
        Lets lets{*this};
        for (const CascadeStep<D>& step : f.cascade) {
            if (step.field >= 0)
                LetAt(step.field, step.value, true);
            else if (step.derive)
                step.derive(d_);
            else
                step.step(lets, call);
        }
    }
    // A let by field index as the row interface and the list make it: a value beyond the
    // 16 bits of an Integer property raises 6 first.
    void LetChecked(int32_t i, const automation::Variant& value, bool bNotMakeDirty) {
        if (Table().At(i).int16) (void)value.ToInteger();
        LetAt(i, value, bNotMakeDirty);
    }
    // Field i of a listed or copied object, set as the class sets it: a data property
    // through its let (quietly where the field says so), any other field directly; a field
    // that another let works out is left to that let. A listed value that no date holds is
    // read as a Null would be (AsRead).
    void SetAsListed(int32_t i, const automation::Variant& value) {
        const FieldDef<D>& f = Table().At(i);
        if (f.derivedByLet) return;
        const automation::Variant v = AsRead(f, value);
        if (f.kind == FieldKind::Data)
            LetChecked(i, v, f.quietWhenListed);
        else
            f.Set(d_, v);
    }
    // What a load makes of a column's value (after the field's reader): a stored date that
    // no date function takes (a file changed by hand) as a Null, so that one such value
    // never fails a load or a list; a Null as the field's blank where it takes one.
    static automation::Variant AsRead(const FieldDef<D>& f, automation::Variant v) {
        if (automation::IsDateOutOfRange(v)) v = automation::Variant(automation::Null);
        if (v.IsNull() && f.nullAsBlank) v = f.blank;
        return v;
    }
    // The copy: every value and the baseline, then every field again as a listed object
    // gets it, in the table's order, so that the copy's cascades and rules are its own.
    void CopyAsListedTo(FieldRecord& copy) const {
        CopyFieldsTo(copy);
        for (int32_t i = 0; i < Table().Count(); ++i) copy.SetAsListed(i, Table().At(i).Get(d_));
    }
    // Whether the change history leaves field i out: this save does not write its column
    // and another save changed that column since the load.
    bool ChangedElsewhere(int32_t i, const automation::Variant& column) const {
        if (WillWrite(i)) return false;
        const std::optional<automation::Variant> raw = BaselineRaw(i);
        return raw && !SameColumnValue(column, *raw);
    }
    // Before an update of a stored row: each field the table logs whose stored column
    // differs from its property, in the table's history order, to `log` (the column and the
    // texts); a field this save leaves alone whose column another save changed is left out.
    void LogFieldChanges(
        ado::Recordset& stored,
        const std::function<void(std::string_view, const HistoryEntry&)>& log) const {
        LogChangedFields<D>(
            Table(), d_, stored,
            [this](int32_t i, const automation::Variant& column) {
                return ChangedElsewhere(i, column);
            },
            log);
    }
    void CheckRules(int32_t i) {
        for (const auto& rule : Table().At(i).rules)
            this->RuleBroken(rule.text, rule.hash, rule.broken(d_));
    }

    // Reads the current row, in the class's order: straight into the fields (Load), or
    // through the lets of the data and plain properties so that the rules reflect the
    // stored values (LoadList, LoadRelated). A Null (as the field's reader, if any, leaves
    // it; a date out of range reads as one, AsRead) that the field does not take as its
    // blank fails with the conversion's error (94), which names the table, the column and
    // the sheet inside a sheet's load. The values read become the baseline.
    void ReadFields(ado::Recordset& rs, const ColumnMap& map, bool throughLets) {
        const FieldTable<D>& t = Table();
        for (int32_t i = 0; i < t.Count(); ++i) {
            const int32_t c = map.load[static_cast<size_t>(i)];
            if (c < 0) continue;
            const FieldDef<D>& f = t.At(i);
            automation::Variant v = rs.Fields(c).Value();
            if (f.reader) v = f.reader(v);
            v = AsRead(f, std::move(v));
            try {
                if (throughLets && (f.kind == FieldKind::Data || f.kind == FieldKind::StoreOnly))
                    LetAt(i, v, false);
                else
                    f.Set(d_, v);
            } catch (const automation::AutomationError& e) {
                if (e.Number() == automation::errors::kInvalidUseOfNull)
                    SheetLoadScope::NameNullColumn(t.ownTable,
                                                   f.column.empty() ? f.loadName : f.column);
                throw;
            }
        }
        TakeBaseline(map, [&rs](int32_t c) { return rs.Fields(c).Value(); });
    }
    // The fields as they are now and the stored columns of `map` become the baseline;
    // valueAt(column) gives a column's value in the current row.
    template <class ValueAt>
    void TakeBaseline(const ColumnMap& map, ValueAt&& valueAt) {
        Baseline base = NewBaseline();
        for (int32_t i = 0; i < Table().Count(); ++i) {
            const int32_t c = map.stored[static_cast<size_t>(i)];
            if (c >= 0) AddRaw(base, i, valueAt(c));
        }
        baseline_ = std::move(base);
    }
    void ReadFields(ado::Recordset& rs, LoadQuery q, bool throughLets) {
        ReadFields(rs, MapColumns(rs, Table(), q), throughLets);
    }

    // Copies every field into `copy`, in the class's order: the data and plain properties
    // through the copy's lets without their cascades (its rules then reflect the values),
    // the others directly.
    // The copy takes this object's baseline.
    void CopyFieldsTo(FieldRecord& copy) const {
        const FieldTable<D>& t = Table();
        for (int32_t i = 0; i < t.Count(); ++i) {
            const FieldDef<D>& f = t.At(i);
            if (f.kind == FieldKind::Data || f.kind == FieldKind::StoreOnly)
                copy.LetAlone(i, f.Get(d_));
            else
                f.Set(copy.d_, f.Get(d_));
        }
        copy.baseline_ = baseline_;
    }
    // Whether the write being made carries field i's column (for the change history).
    bool WillWrite(int32_t i) const {
        return std::find_if(plan_.begin(), plan_.end(),
                            [i](const PlannedColumn& p) { return p.field == i; }) != plan_.end();
    }
    // The field's stored value as the baseline holds it (nullopt: none known).
    std::optional<automation::Variant> BaselineRaw(int32_t i) const {
        return baseline_ ? RawOf(*baseline_, i) : std::nullopt;
    }

    // ---- BusinessObject's hooks ----
    void ClearFields() override {
        const D& blanks = Table().Blanks();
        for (const auto& f : Table().Fields()) f.CopyMember(d_, blanks);
        if (!Table().ClearedToToday().empty()) {
            const automation::Variant today(automation::Today());
            for (int32_t i : Table().ClearedToToday()) Table().At(i).Set(d_, today);
        }
        baseline_.reset();
    }
    void ResetFieldRules(bool broken) override {
        for (const auto& [text, hash] : Table().ResetRules()) this->RuleBroken(text, hash, broken);
    }
    void SetIdentifier(int32_t value) override {
        const int32_t i = Table().IdentifierIndex();
        if (i >= 0) Table().At(i).Set(d_, value);
    }
    // The own row by the bound identifier.
    std::shared_ptr<ado::Recordset> OpenOwnRow() override {
        return OpenForUpdate(Table().ownRowSql, {automation::Variant(Identifier())});
    }
    // A row found under the key is the object's own only when it matches (the table's
    // OwnRowMatches).
    bool LocateOwnRow(ado::Recordset& rs) override {
        if (rs.Eof()) return false;
        const int32_t m = Table().OwnRowMatchIndex();
        if (m < 0) return true;
        const FieldDef<D>& f = Table().At(m);
        automation::Variant stored = rs.Fields(OwnColumn(rs, f)).Value();
        if (stored.IsNull() && f.nullAsBlank) stored = f.blank;
        return SameColumnValue(stored, f.Get(d_));
    }
    // Every stored column is looked for first, so that one the own-row query lacks fails
    // naming it, whether or not this save writes it.
    void PlanColumns(ado::Recordset& rs, bool inserting) override {
        plan_.clear();
        const FieldTable<D>& t = Table();
        for (int32_t i = 0; i < t.Count(); ++i) {
            const FieldDef<D>& f = t.At(i);
            if (f.column.empty()) continue;
            const int32_t c = OwnColumn(rs, f);
            if (i == t.IdentifierIndex()) continue;
            std::optional<automation::Variant> v = ColumnValue(f, d_);
            if (!v) continue;
            if (!inserting && baseline_ && !Differs(rs, i, c, *v)) continue;
            plan_.push_back({i, c, std::move(*v)});
        }
    }
    void WriteRow(ado::Recordset& rs, bool) override {
        for (const PlannedColumn& p : plan_) rs.Fields(p.column) = p.value;
    }
    void ReadBack(ado::Recordset& rs) override {
        const int32_t i = Table().IdentifierIndex();
        if (i >= 0 && !Table().At(i).column.empty())
            Table().At(i).Set(d_, rs.Fields(OwnColumn(rs, Table().At(i))).Value());
    }
    void RowWritten() override {
        if (!baseline_) baseline_ = NewBaseline();
        // The stored values of the columns left alone stay as they were, whatever the
        // fields they are told apart from now hold.
        std::vector<std::pair<int32_t, automation::Variant>> kept;
        for (int32_t i = 0; i < Table().Count(); ++i)
            if (!WillWrite(i))
                if (std::optional<automation::Variant> raw = RawOf(*baseline_, i))
                    kept.emplace_back(i, std::move(*raw));
        baseline_->fields = d_;
        baseline_->other.clear();
        // Each field once: the kept ones are those this write leaves alone.
        for (auto& [i, raw] : kept) AddRaw(*baseline_, i, std::move(raw));
        for (PlannedColumn& p : plan_) AddRaw(*baseline_, p.field, std::move(p.value));
        plan_.clear();
    }
    std::string SaveMessage(const std::string& description) const override {
        std::string text = description;
        for (const auto& [contains, message] : Table().saveMessages)
            if (text.find(contains) != std::string::npos) text = message;
        return text;
    }
    void DropBaseline() override { baseline_.reset(); }
    std::string_view StoredTable() const override { return Table().ownTable; }
    bool ParentMissing() const override {
        const int32_t parent = Table().ParentIndex();
        return parent >= 0 && Table().At(parent).Get(d_).ToLong() < 1;
    }
    bool SheetCarries(const std::string& cazId) override {
        const FieldTable<D>& t = Table();
        if (t.sheetSql.empty() || t.ParentIndex() < 0) return true;
        return ReadFirstRow(t.sheetSql, [](ado::Recordset&) {},
                            {t.At(t.ParentIndex()).Get(d_), automation::Variant(cazId)});
    }
    std::function<void()> SnapshotFields() const override {
        return [self = const_cast<FieldRecord*>(this), d = d_, base = baseline_] {
            self->d_ = d;
            self->baseline_ = base;
        };
    }
    int32_t ControlCount() const override {
        return static_cast<int32_t>(Table().Controls().size());
    }
    std::string_view ControlName(int32_t index) const override {
        return Table().Controls()[static_cast<size_t>(index)].name;
    }
    automation::Variant FieldByName(std::string_view name, bool& found) const override {
        const int32_t i = Table().IndexOf(name);
        found = i >= 0;
        return found ? Table().At(i).Get(d_) : automation::Variant();
    }
    bool LetFieldByName(std::string_view name, const automation::Variant& value) override {
        const int32_t i = Table().IndexOf(name);
        if (i < 0 || !Table().At(i).byName) return false;
        if (Table().At(i).kind == FieldKind::Data)
            LetChecked(i, value, false);
        else
            Table().At(i).Set(d_, value);
        return true;
    }
    // A plain control shows its property; a selection "identifier|display text".
    automation::Variant Cell(int32_t index) const override {
        const ControlDef& c = Table().Controls()[static_cast<size_t>(index)];
        if (c.custom) return CustomCell(c);
        const automation::Variant value = Table().At(c.field).Get(d_);
        if (c.text < 0) return value;
        return value.ToString() + "|" + Table().At(c.text).Get(d_).ToString();
    }
    // A plain control's value goes to its property's let; a selection is cut at "|": the
    // identifier's let takes the first part, the display text the second (error 9 when
    // there is none, after the identifier was set).
    void SetCell(int32_t index, const automation::Variant& value) override {
        const ControlDef& c = Table().Controls()[static_cast<size_t>(index)];
        if (!c.writable) return;
        if (c.custom) return SetCustomCell(c, value);
        if (c.text < 0) return LetAt(c.field, value, false);
        const std::vector<std::string> parts = automation::Split(value.ToString(), "|");
        if (parts.empty()) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
        LetAt(c.field, automation::Variant(parts[0]), false);
        if (parts.size() < 2) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
        Table().At(c.text).Set(d_, parts[1]);
    }
    // Controls a class reads and writes itself.
    virtual automation::Variant CustomCell(const ControlDef&) const { return {}; }
    virtual void SetCustomCell(const ControlDef&, const automation::Variant&) {}

    D d_{};

  private:
    // The cascade steps' view of this object.
    class Lets final : public FieldLets<D> {
      public:
        explicit Lets(FieldRecord& record) : record_(record) {}
        D& Record() override { return record_.d_; }
        const FieldTable<D>& Table() const override { return record_.Table(); }
        void LetField(int32_t i, const automation::Variant& value, bool bNotMakeDirty) override {
            record_.LetAt(i, value, bNotMakeDirty);
        }
        void TestRule(std::string_view text, bool broken) override {
            record_.RuleBroken(text, broken);
        }

      private:
        FieldRecord& record_;
    };

    // The stored value of a field's column is mostly what the field writes (ColumnValue
    // of `fields`); only those that differ are kept, so that a list of thousands of
    // objects does not hold every column twice.
    struct Baseline {
        D fields;
        std::vector<bool> known;  // per field: its column's stored value is known
        std::vector<std::pair<int32_t, automation::Variant>> other;
    };
    Baseline NewBaseline() const {
        return Baseline{d_, std::vector<bool>(static_cast<size_t>(Table().Count())), {}};
    }
    std::optional<automation::Variant> RawOf(const Baseline& b, int32_t i) const {
        if (!b.known[static_cast<size_t>(i)]) return std::nullopt;
        for (const auto& [field, value] : b.other)
            if (field == i) return value;
        return ColumnValue(Table().At(i), b.fields);
    }
    // Records field i's stored value, the field having none recorded among `other`.
    void AddRaw(Baseline& b, int32_t i, automation::Variant value) const {
        b.known[static_cast<size_t>(i)] = true;
        const std::optional<automation::Variant> written = ColumnValue(Table().At(i), b.fields);
        if (!written || !(*written == value)) b.other.emplace_back(i, std::move(value));
    }
    struct PlannedColumn {
        int32_t field;
        int32_t column;  // in the own-row recordset
        automation::Variant value;
    };
    // Where field f's column is in the own-row recordset `rs`; a column the own-row query
    // lacks raises 3265 naming the class and the column.
    int32_t OwnColumn(ado::Recordset& rs, const FieldDef<D>& f) const {
        const int32_t c = FindColumn(rs, f.column, f.columnHash);
        if (c < 0)
            automation::RaiseError(ado::errors::kItemNotFound,
                                   std::string(Table().className) +
                                       ".Save: the own-row query has no column " +
                                       std::string(f.column));
        return c;
    }

    // The value field f's column gets from `d`, with the class's blank conventions;
    // nullopt leaves the column out.
    static std::optional<automation::Variant> ColumnValue(const FieldDef<D>& f, const D& d) {
        std::optional<automation::Variant> v = f.writer ? f.writer(d) : f.Get(d);
        if (v && ((f.blankAsNull && *v == f.blank) || (f.nullWhen && *v == *f.nullWhen)))
            v = automation::Variant(automation::Null);
        return v;
    }
    // Whether an update writes field i's column as `value`: when the field (or, for a
    // derived column, the field it follows) changed since the baseline; when it did not,
    // only a normalisation of the baseline's raw value, and only while the stored column
    // still holds that raw value.
    bool Differs(ado::Recordset& rs, int32_t i, int32_t column,
                 const automation::Variant& value) const {
        const FieldDef<D>& f = Table().At(i);
        const std::optional<automation::Variant> before = ColumnValue(f, baseline_->fields);
        if (!before || !(*before == value) || !(f.Get(baseline_->fields) == f.Get(d_))) return true;
        const std::optional<automation::Variant> raw = RawOf(*baseline_, i);
        if (!raw || *raw == value) return false;
        return rs.Fields(column).Value() == *raw;
    }

    std::optional<Baseline> baseline_;
    std::vector<PlannedColumn> plan_;
};

}  // namespace tarvelin
