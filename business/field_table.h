// FieldTable: the particulars of one editable class, stated once as data. Each field
// names its public property, the member of the class's data record that holds it, how a
// blank is kept and stored, the column its load queries read it from and the column its
// Save writes, the rules (message and condition) that the property's let re-checks, the
// cascade of that let (the fields it resets or derives, in order), whether the row
// interface writes it by name, how a finalised sheet's change history logs it, and
// whether a stored field of a case sheet stays in its installation.
// The controls list is the class's `FieldNames`: the front end's control names, in the
// order of the row interface, each showing one field or a selection (identifier|text).
//
// Clear, Load, LoadList, LoadRelated, Save, CopyMe, the rules and the row interface of
// the business-object pattern all work from this table (field_record.h). What a class
// keeps beside it is checked against it when the table is built, the error naming the class
// and the field: the order of the required rules (RequiredOrder), the history's order
// (HistoryOrder), a rule stated twice, a reset of a field declared before the one that
// resets it; a test checks every stored column against the own-row statement and the schema
// (business/stored_columns_test_util.h).
//
// A table is built once, by the class's static `Describe(FieldTable<D>&)` (called by the
// pattern's Particulars()), and only read afterwards, from any thread. A field's blank is
// stated here, not also as a default of the data record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/automation/collection.h"
#include "platform/automation/strings.h"
#include "platform/automation/variant.h"

namespace tarvelin {

enum class FieldKind : uint8_t {
    Data,       // a public let that stores, re-checks its rules and marks the object dirty
    StoreOnly,  // a public let that only stores: no rule, no dirty marking
    ReadOnly,   // read-only to the front end (identifiers, display texts): set by the library
    Internal,   // no property at all: state the class keeps beside its fields
};

// How a finalised sheet's change history compares a field's stored column with its
// property (business/change_history.h).
enum class HistoryKind : uint8_t { Plain, IdentifierWithBlank, Text, ZeroDate, YesNoCode };

template <class D>
using FieldMember =
    std::variant<std::string D::*, int32_t D::*, bool D::*, double D::*, automation::OleDate D::*,
                 automation::Currency D::*, automation::Variant D::*>;

// The queries that read a class's fields. A field with a load name is read by every
// load query of its class unless declared otherwise (NotReadBy): a query that lacks a
// field it is declared to read fails the load with an error naming the column.
enum class LoadQuery : uint8_t { Load = 1, LoadList = 2, LoadRelated = 4 };

inline std::string_view LoadQueryName(LoadQuery q) {
    switch (q) {
        case LoadQuery::Load:
            return "Load";
        case LoadQuery::LoadList:
            return "LoadList";
        case LoadQuery::LoadRelated:
            return "LoadRelated";
    }
    return {};
}

template <class D>
struct FieldRule {
    FieldRule(std::string_view text, std::function<bool(const D&)> broken)
        : text(text), broken(std::move(broken)), hash(automation::FoldedHash(text)) {}
    std::string_view text;
    std::function<bool(const D&)> broken;
    size_t hash;  // of the folded text, computed once for every check
    // In a table without a required order (RequiredOrder), ReSetBrokenRule (and so Clear
    // and a load) breaks or clears it; false for a rule that only the lets check.
    bool reset = true;
    // A required field's rule: a class that orders its required rules (RequiredOrder)
    // resets those alone, and its list must name each of them.
    bool required = false;
};

// A rule that the lets of several fields check, declared once with the fields it reads
// (FieldTable::Rule): whichever of their lets runs checks it.
template <class D>
struct SharedRule {
    FieldRule<D> rule;
    std::vector<std::string_view> reads;

    SharedRule& Reads(std::initializer_list<std::string_view> fields) {
        reads.assign(fields.begin(), fields.end());
        return *this;
    }
    SharedRule& Required() {
        rule.required = true;
        return *this;
    }
    // Checked by the lets alone: ReSetBrokenRule leaves it as it is.
    SharedRule& NotReset() {
        rule.reset = false;
        return *this;
    }
};

template <class D>
class FieldTable;

// What a step of a let's cascade may do to its object: read and write the record, run
// another field's let, test a rule. Implemented by the object's field layer.
template <class D>
class FieldLets {
  public:
    virtual D& Record() = 0;
    virtual const FieldTable<D>& Table() const = 0;
    // Field i's let, the value converted to the field's type.
    virtual void LetField(int32_t i, const automation::Variant& value, bool bNotMakeDirty) = 0;
    virtual void TestRule(std::string_view text, bool broken) = 0;
    template <class T>
    void Let(T D::*member, const std::type_identity_t<T>& value, bool bNotMakeDirty);

  protected:
    ~FieldLets() = default;
};

// The let being run: whether it changed the value, and whether it leaves IsDirty alone.
struct LetCall {
    bool changed;
    bool bNotMakeDirty;
};

// One step of a data property's cascade, in the order the field declares them: another
// field set through its let without making the object dirty (a reset), a value worked
// out from the record (no let, no rule, no event), or a named step of the property's own.
template <class D>
struct CascadeStep {
    std::string_view reset;  // the field reset, by name...
    int32_t field = -1;      // ...and by index, once the table is described
    automation::Variant value;
    void (*derive)(D&) = nullptr;
    void (*step)(FieldLets<D>&, const LetCall&) = nullptr;
};

// The table of class Derived, built once (on first use) by its static Describe.
template <class Derived, class D>
const FieldTable<D>& DescribedTable() {
    static const FieldTable<D> table = [] {
        FieldTable<D> t;
        Derived::Describe(t);
        t.Complete();
        return t;
    }();
    return table;
}

// The usual condition of a required text: empty, or longer than `max` characters.
inline bool EmptyOrLonger(const std::string& text, int32_t max) {
    return text.empty() || automation::Len(text) > max;
}

// The value a column gets from a record; nullopt leaves the column out of the write.
template <class D>
using ColumnWriter = std::optional<automation::Variant> (*)(const D&);
// Turns the value read from a column into the field's value.
using ColumnReader = automation::Variant (*)(const automation::Variant&);

template <class D>
struct FieldDef {
    std::string_view name;  // the property (GetDataByName, SetDataByName)
    FieldMember<D> member;
    FieldKind kind = FieldKind::Data;
    std::string_view loadName;  // the column a load query names it by; "" = never read
    uint8_t notReadBy = 0;      // the LoadQuery bits of the queries that leave it as it is
    std::string_view column;    // the column Save writes; "" = not written
    // automation::FoldedHash of loadName and of column, once the table is described.
    size_t loadHash = 0, columnHash = 0;
    automation::Variant blank;      // the value after Clear
    bool nullAsBlank = false;       // a Null read becomes the blank (else the read fails, 94)
    bool todayWhenCleared = false;  // Clear gives it the day's date, not its blank
    bool blankAsNull = false;       // Save stores the blank as Null
    std::optional<automation::Variant> nullWhen;  // Save stores this value as Null
    ColumnWriter<D> writer = nullptr;
    ColumnReader reader = nullptr;
    std::vector<FieldRule<D>> rules;
    std::vector<CascadeStep<D>> cascade;
    bool rulesFirst = false;  // the rules are tested before the cascade runs
    bool byName = false;      // the row interface writes it by name (a data property's let)
    bool int16 = false;       // a let takes its value as a 16-bit Integer (6 beyond)
    // The list and the copy run its let without making the object dirty (so without a
    // check the let makes only then).
    bool quietWhenListed = false;
    // Worked out by another field's let: the copy leaves it to that let.
    bool derivedByLet = false;
    std::optional<HistoryKind> history;  // logged by a finalised sheet's save, and how
    // A stored field of a case sheet that no internal exchange file carries to another
    // installation (checked against the files' column tables by a test of exchange/).
    bool staysLocal = false;

    // Builders, chained after FieldTable::Field.
    FieldDef& Stored(std::string_view col = {}) {
        column = col.empty() ? name : col;
        return *this;
    }
    FieldDef& StoredAs(std::string_view col, ColumnWriter<D> w) {
        column = col;
        writer = w;
        return *this;
    }
    FieldDef& From(std::string_view col, ColumnReader r = nullptr) {
        loadName = col;
        reader = r;
        return *this;
    }
    FieldDef& NotLoaded() {
        loadName = {};
        return *this;
    }
    // A query of the class that does not read the field (it keeps its blank there).
    FieldDef& NotReadBy(LoadQuery q) {
        notReadBy |= static_cast<uint8_t>(q);
        return *this;
    }
    bool ReadBy(LoadQuery q) const {
        return !loadName.empty() && (notReadBy & static_cast<uint8_t>(q)) == 0;
    }
    FieldDef& Blank(automation::Variant value) {
        blank = std::move(value);
        return *this;
    }
    FieldDef& NullAsBlank() {
        nullAsBlank = true;
        return *this;
    }
    // A date that Clear sets to today (a Null read and a blank stored stay the zero date).
    FieldDef& TodayWhenCleared() {
        todayWhenCleared = true;
        return *this;
    }
    FieldDef& BlankAsNull() {
        blankAsNull = true;
        return *this;
    }
    FieldDef& NullWhen(automation::Variant value) {
        nullWhen = std::move(value);
        return *this;
    }
    // A rule that this field's let alone checks (one that other lets check too is the
    // table's Rule, declared once with the fields it reads).
    FieldDef& Rule(std::string_view text, bool (*broken)(const D&)) {
        rules.push_back({text, broken});
        return *this;
    }
    // The rule of a required field (see FieldRule::required).
    FieldDef& RequiredRule(std::string_view text, bool (*broken)(const D&)) {
        rules.push_back({text, broken});
        rules.back().required = true;
        return *this;
    }
    // The let resets `field` to `value` through that field's own let (its cascade and
    // rules run; the object is not made dirty by it). `field` is declared after this one.
    FieldDef& Resets(std::string_view field, automation::Variant value) {
        cascade.push_back({field, -1, std::move(value), nullptr, nullptr});
        return *this;
    }
    // The let works a value out from the record.
    FieldDef& Derives(void (*derive)(D&)) {
        cascade.push_back({{}, -1, {}, derive, nullptr});
        return *this;
    }
    // The let runs a step of its own (other lets, a check that may raise).
    FieldDef& Then(void (*step)(FieldLets<D>&, const LetCall&)) {
        cascade.push_back({{}, -1, {}, nullptr, step});
        return *this;
    }
    FieldDef& RulesFirst() {
        rulesFirst = true;
        return *this;
    }
    // Not written by name (a data property that the front end does not set).
    FieldDef& NotByName() {
        byName = false;
        return *this;
    }
    // A read-only field that the row interface still stores by name, with no let.
    FieldDef& SetByNameDirectly() {
        byName = true;
        return *this;
    }
    // The property is an Integer (16 bits): the row interface's and the list's lets raise 6
    // for a value beyond it.
    FieldDef& Int16Let() {
        int16 = true;
        return *this;
    }
    FieldDef& QuietWhenListed() {
        quietWhenListed = true;
        return *this;
    }
    FieldDef& DerivedByLet() {
        derivedByLet = true;
        return *this;
    }
    // The change history compares it as `kind` (its blank is the field's).
    FieldDef& Logged(HistoryKind kind) {
        history = kind;
        return *this;
    }
    FieldDef& StaysLocal() {
        staysLocal = true;
        return *this;
    }
    // The rule of a required choice: broken while the field holds -1.
    FieldDef& RequiredChoice(std::string_view text) {
        int32_t D::*m = std::get<int32_t D::*>(member);
        rules.push_back({text, [m](const D& d) { return d.*m == -1; }});
        rules.back().required = true;
        return *this;
    }
    // The rule of a required text: broken when empty or longer than `max` characters.
    FieldDef& Required(int32_t max, std::string_view text) {
        std::string D::*m = std::get<std::string D::*>(member);
        rules.push_back({text, [m, max](const D& d) { return EmptyOrLonger(d.*m, max); }});
        rules.back().required = true;
        return *this;
    }

    automation::Variant Get(const D& d) const {
        return std::visit([&](auto m) { return automation::Variant(d.*m); }, member);
    }
    // Stores `value` converted to the member's type (Basic's conversions: 13, 6, 94).
    void Set(D& d, const automation::Variant& value) const {
        std::visit([&](auto m) { d.*m = Convert(value, d.*m); }, member);
    }
    // Copies the member from another record.
    void CopyMember(D& to, const D& from) const {
        std::visit([&](auto m) { to.*m = from.*m; }, member);
    }

    template <class T>
    bool Is(T D::*m) const {
        const auto* p = std::get_if<T D::*>(&member);
        return p && *p == m;
    }

  private:
    static std::string Convert(const automation::Variant& v, const std::string&) {
        return v.ToString();
    }
    static int32_t Convert(const automation::Variant& v, int32_t) { return v.ToLong(); }
    static bool Convert(const automation::Variant& v, bool) { return v.ToBoolean(); }
    static double Convert(const automation::Variant& v, double) { return v.ToDouble(); }
    static automation::OleDate Convert(const automation::Variant& v, automation::OleDate) {
        return v.ToDate();
    }
    static automation::Currency Convert(const automation::Variant& v, automation::Currency) {
        return v.ToCurrency();
    }
    static automation::Variant Convert(const automation::Variant& v, const automation::Variant&) {
        return v;
    }
};

// One entry of `FieldNames`: a control of the front end and what it shows.
struct ControlDef {
    std::string_view name;
    int32_t field = -1;    // the field shown (a selection's identifier)
    int32_t text = -1;     // a selection's display text, -1 for a plain field
    bool writable = true;  // false: the row interface's SetData ignores it
    bool custom = false;   // the class reads and writes it itself
};

template <class D>
class FieldTable {
  public:
    // The class's name, for the errors that name a query's missing column and a table
    // described wrongly.
    std::string_view className;
    // The table the class's own row is stored in, and its own-row query (keyset,
    // optimistic), ending in "=?" for the bound identifier; the replacements of database
    // texts in its Save handler, in order.
    std::string_view ownTable;
    std::string_view ownRowSql;
    // A row of a case sheet: the query that finds the sheet it writes under still carrying
    // a case identifier, with the row's parent identifier and that case identifier bound in
    // that order (sheet_stamp.h). Empty for other classes.
    std::string_view sheetSql;
    std::vector<std::pair<std::string_view, std::string_view>> saveMessages;
    // LoadList's query, where the class states it here: the text before the caller's
    // clause (ending in its alias and a blank) and the text after it (an Order By); and
    // the condition after the list text that selects one row for Load (ending in "=?").
    std::string_view listSql;
    std::string_view listOrder;
    std::string_view loadWhere;

    template <class T>
    FieldDef<D>& Field(std::string_view name, T D::*member, FieldKind kind = FieldKind::Data) {
        FieldDef<D> f;
        f.name = name;
        f.member = member;
        f.kind = kind;
        f.loadName = kind == FieldKind::Internal ? std::string_view{} : name;
        f.blank = BlankOf<T>();
        f.byName = kind == FieldKind::Data;
        const size_t offset = OffsetOf(member);
        if (byOffset_.size() <= offset) byOffset_.resize(offset + 1, -1);
        if (byOffset_[offset] < 0) byOffset_[offset] = static_cast<int32_t>(fields_.size());
        fields_.push_back(std::move(f));
        return fields_.back();
    }
    // A field described already, to add to what a shared description states.
    FieldDef<D>& Named(std::string_view name) { return fields_[static_cast<size_t>(Index(name))]; }
    // The stored identifier (the table's AutoNumber): read back after Save writes the row.
    FieldTable& Identifier(std::string_view name) {
        identifier_ = Index(name);
        return *this;
    }
    // A row's identifier of its header, which the header sets before saving the row.
    FieldTable& Parent(std::string_view name) {
        parent_ = Index(name);
        return *this;
    }
    // The field whose stored column tells the object's own row from another row under the
    // same key (a sheet's case identifier, a row's header): Save writes only into a row whose
    // column equals the field (a Null equals a blank the field loads Null as), and takes any
    // other row for one that vanished. A rolled-back insert's key may be another's since.
    FieldTable& OwnRowMatches(std::string_view name) {
        ownRowMatch_ = Index(name);
        return *this;
    }
    // Controls, in the order of FieldNames.
    FieldTable& Control(std::string_view control, std::string_view field) {
        controls_.push_back({control, Index(field), -1, true, false});
        return *this;
    }
    FieldTable& Selection(std::string_view control, std::string_view id, std::string_view text) {
        controls_.push_back({control, Index(id), Index(text), true, false});
        return *this;
    }
    FieldTable& ReadOnlyControl(std::string_view control, std::string_view field) {
        controls_.push_back({control, Index(field), -1, false, false});
        return *this;
    }
    FieldTable& CustomControl(std::string_view control) {
        controls_.push_back({control, -1, -1, true, true});
        return *this;
    }

    // The order the change history compares the logged fields in, where it is not the
    // table's: it names every logged field, and only those.
    FieldTable& HistoryOrder(std::initializer_list<std::string_view> names) {
        historyOrder_.assign(names.begin(), names.end());
        return *this;
    }
    // A rule that the lets of several fields check (or one that a field's let checks after
    // such a rule), stated once; each let of the fields it Reads checks it after the
    // field's own rules, with the table's rules in the order they are declared.
    SharedRule<D>& Rule(std::string_view text, bool (*broken)(const D&)) {
        shared_.push_back({FieldRule<D>(text, broken), {}});
        return shared_.back();
    }
    // The rules ReSetBrokenRule (and so Clear and a load) sets and clears, in this order,
    // where the class gives it: every required rule of a field, and the class's own
    // (ClassRule). Without it, every rule of the table is reset, in the table's order.
    FieldTable& RequiredOrder(std::span<const std::string_view> rules) {
        requiredOrder_.assign(rules.begin(), rules.end());
        return *this;
    }
    // A required rule that the class checks itself, outside any field's let.
    FieldTable& ClassRule(std::string_view text) {
        classRules_.push_back(text);
        return *this;
    }

    const std::vector<FieldDef<D>>& Fields() const { return fields_; }
    // The logged fields, in the history's order.
    const std::vector<int32_t>& Logged() const { return logged_; }
    // The fields Clear sets to today, in the table's order.
    const std::vector<int32_t>& ClearedToToday() const { return today_; }
    // The rules ReSetBrokenRule sets and clears, in its order, each with its folded hash.
    const std::vector<std::pair<std::string_view, size_t>>& ResetRules() const {
        return resetRules_;
    }
    const FieldDef<D>& At(int32_t i) const { return fields_[static_cast<size_t>(i)]; }
    int32_t Count() const { return static_cast<int32_t>(fields_.size()); }
    const std::vector<ControlDef>& Controls() const { return controls_; }
    int32_t IdentifierIndex() const { return identifier_; }
    int32_t ParentIndex() const { return parent_; }
    int32_t OwnRowMatchIndex() const { return ownRowMatch_; }

    // The field of a property name (exact, case-sensitive), -1 when none.
    int32_t IndexOf(std::string_view name) const {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].name == name && fields_[i].kind != FieldKind::Internal)
                return static_cast<int32_t>(i);
        return -1;
    }
    template <class T>
    int32_t IndexOf(T D::*m) const {
        // Every let asks: found by the member's place in D, checked against the member.
        const size_t offset = OffsetOf(m);
        if (offset < byOffset_.size()) {
            const int32_t i = byOffset_[offset];
            if (i >= 0 && fields_[static_cast<size_t>(i)].Is(m)) return i;
        }
        return -1;
    }

    // Once described: the shared rules given to the fields they read, the hashes of the
    // column names, which every load looks up, the record of blanks, which every Clear
    // copies, the history's and ReSetBrokenRule's orders. A list beside the fields that
    // disagrees with them is a programming error, named with the class and the field.
    void Complete() {
        CheckRulesStatedOnce();
        for (const SharedRule<D>& r : shared_) {
            if (r.reads.empty())
                Fail("the rule \"" + std::string(r.rule.text) + "\" reads no field");
            for (std::string_view field : r.reads)
                fields_[static_cast<size_t>(Index(field))].rules.push_back(r.rule);
        }
        for (size_t i = 0; i < fields_.size(); ++i) {
            FieldDef<D>& f = fields_[i];
            for (CascadeStep<D>& step : f.cascade)
                if (!step.reset.empty()) step.field = ResetTarget(f, i, step.reset);
            f.loadHash = automation::FoldedHash(f.loadName);
            f.columnHash = automation::FoldedHash(f.column);
            f.Set(blanks_, f.blank);
        }
        today_.clear();
        for (int32_t i = 0; i < Count(); ++i)
            if (At(i).todayWhenCleared) today_.push_back(i);
        if (!ownRowSql.empty() && ownTable.empty()) Fail("the own-row query names no table");
        CompleteHistory();
        CompleteResetRules();
    }
    // Each field's member holding its blank (the other members as D{} has them).
    const D& Blanks() const { return blanks_; }

  private:
    // Where a member lies in a record D, in bytes.
    template <class T>
    static size_t OffsetOf(T D::*m) {
        static const D probe{};
        return static_cast<size_t>(reinterpret_cast<const char*>(&(probe.*m)) -
                                   reinterpret_cast<const char*>(&probe));
    }

    template <class T>
    static automation::Variant BlankOf() {
        if constexpr (std::is_same_v<T, automation::Variant>)
            return automation::Variant();
        else
            return automation::Variant(T{});
    }
    // Every name a table refers to must be one of its fields: a typo is a programming
    // error caught by the class's first use in any test.
    int32_t Index(std::string_view name) const {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].name == name) return static_cast<int32_t>(i);
        Fail("no field " + std::string(name));
    }
    // The field that field i's let resets. The loads read the fields, and the list and the
    // copy set them, in the table's order: a reset of a field declared before would undo
    // that field's stored value in the list and the copy, and not in Load.
    int32_t ResetTarget(const FieldDef<D>& f, size_t i, std::string_view target) const {
        const int32_t t = Index(target);
        if (t < static_cast<int32_t>(i))
            Fail("the let of " + std::string(f.name) + " resets " + std::string(target) +
                 ", which is declared before it: declare " + std::string(f.name) + " first");
        return t;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::logic_error(std::string(className.empty() ? "field table" : className) + ": " +
                               what);
    }

    // A rule text stated twice (on two fields, or on a field and as the table's) would be
    // two rules to keep alike: it is stated once, with the fields it reads. Run before the
    // table's rules are given to their fields.
    void CheckRulesStatedOnce() const {
        std::vector<std::pair<std::string_view, std::string>> stated;  // text, where
        const auto state = [&](std::string_view text, std::string where) {
            for (const auto& [known, at] : stated)
                if (known == text)
                    Fail("the rule \"" + std::string(text) + "\" is stated under " + at +
                         " and under " + where + ": state it once with the fields it reads");
            stated.emplace_back(text, std::move(where));
        };
        for (const FieldDef<D>& f : fields_)
            for (const FieldRule<D>& rule : f.rules) state(rule.text, std::string(f.name));
        for (const SharedRule<D>& r : shared_) state(r.rule.text, "the table");
    }

    void CompleteHistory() {
        logged_.clear();
        if (historyOrder_.empty()) {
            for (int32_t i = 0; i < Count(); ++i)
                if (At(i).history) logged_.push_back(i);
            return;
        }
        for (std::string_view name : historyOrder_) {
            const int32_t i = Index(name);
            if (!At(i).history)
                Fail("the history order names " + std::string(name) + ", which is not logged");
            logged_.push_back(i);
        }
        for (int32_t i = 0; i < Count(); ++i)
            if (At(i).history && std::find(logged_.begin(), logged_.end(), i) == logged_.end())
                Fail("the logged field " + std::string(At(i).name) +
                     " is missing from the history order");
    }

    void CompleteResetRules() {
        resetRules_.clear();
        const auto add = [this](std::string_view text) {
            for (const auto& [known, hash] : resetRules_)
                if (known == text) return;
            resetRules_.emplace_back(text, automation::FoldedHash(text));
        };
        if (requiredOrder_.empty()) {
            for (const FieldDef<D>& f : fields_)
                for (const FieldRule<D>& rule : f.rules)
                    if (rule.reset) add(rule.text);
            return;
        }
        for (const FieldDef<D>& f : fields_)
            for (const FieldRule<D>& rule : f.rules)
                if (rule.required && std::find(requiredOrder_.begin(), requiredOrder_.end(),
                                               rule.text) == requiredOrder_.end())
                    Fail("the required rule of " + std::string(f.name) + " (\"" +
                         std::string(rule.text) + "\") is missing from the required order");
        for (std::string_view text : requiredOrder_) {
            bool declared =
                std::find(classRules_.begin(), classRules_.end(), text) != classRules_.end();
            for (const FieldDef<D>& f : fields_)
                for (const FieldRule<D>& rule : f.rules)
                    declared = declared || (rule.required && rule.text == text);
            if (!declared)
                Fail("the required order names \"" + std::string(text) +
                     "\", which no field and not the class declares as required");
            add(text);
        }
    }

    std::vector<FieldDef<D>> fields_;
    std::vector<int32_t> byOffset_;  // per byte of D: the first field of the member there
    D blanks_{};
    std::vector<ControlDef> controls_;
    std::vector<std::string_view> historyOrder_;
    std::vector<int32_t> logged_;
    std::vector<SharedRule<D>> shared_;
    std::vector<std::string_view> requiredOrder_;
    std::vector<std::string_view> classRules_;
    std::vector<std::pair<std::string_view, size_t>> resetRules_;
    std::vector<int32_t> today_;
    int32_t identifier_ = -1;
    int32_t parent_ = -1;
    int32_t ownRowMatch_ = -1;
};

template <class D>
template <class T>
void FieldLets<D>::Let(T D::*member, const std::type_identity_t<T>& value, bool bNotMakeDirty) {
    LetField(Table().IndexOf(member), automation::Variant(value), bNotMakeDirty);
}

}  // namespace tarvelin
