// Test doubles for the grid's controller: a row set kept in memory, plain editors, a host
// that answers and records, and a view that records. Used only by the grid's tests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/grid/internal/cell_editors.h"
#include "controls/grid/internal/grid_controller.h"
#include "controls/grid/internal/grid_host.h"
#include "controls/grid/internal/grid_view.h"
#include "platform/automation/automation_error.h"
#include "platform/lintemor/model_linie.h"

namespace quillet::testing {

using automation::Variant;

// Records in memory; the record after the last appends one, as the business collections do.
class TestRows : public lintemor::ModelLinii {
  public:
    TestRows(std::vector<std::string> names, std::vector<std::vector<Variant>> rows = {})
        : names_(std::move(names)), rows_(std::move(rows)), deleted_(rows_.size(), false) {}

    void SetData(int32_t field, int32_t record, const Variant& value, bool) override {
        writes.push_back({field, record, value});
        if (failWrites) automation::RaiseError(automation::errors::kBusiness, "refused");
        if (record == Count() + 1) {
            rows_.emplace_back(names_.size(), Variant(automation::Null));
            deleted_.push_back(false);
        }
        if (record < 1 || record > Count()) return;
        rows_[record - 1][field - 1] = value;
    }
    std::string GetFieldName(int32_t field) override { return names_.at(field - 1); }
    int32_t GetRecordCount() override { return Count(); }
    Variant GetData(int32_t field, int32_t record) override {
        ++reads;
        if (record < 1 || record > Count()) return Variant(automation::Null);
        return rows_[record - 1].at(field - 1);
    }
    int32_t GetFieldCount() override { return static_cast<int32_t>(names_.size()); }
    void Delete(int32_t record) override {
        if (!ignoreDelete && record >= 1 && record <= Count()) deleted_[record - 1] = true;
    }
    void UnDelete(int32_t record) override {
        if (record >= 1 && record <= Count()) deleted_[record - 1] = false;
    }
    bool IsDeleted(int32_t record) override {
        return record >= 1 && record <= Count() && deleted_[record - 1];
    }

    void MarkDeleted(int32_t record) { deleted_[record - 1] = true; }
    const Variant& At(int32_t field, int32_t record) const { return rows_[record - 1][field - 1]; }
    int32_t Count() const { return static_cast<int32_t>(rows_.size()); }

    struct Write {
        int32_t field, record;
        Variant value;
    };
    std::vector<Write> writes;
    int reads = 0;
    bool ignoreDelete = false;
    bool failWrites = false;

  private:
    std::vector<std::string> names_;
    std::vector<std::vector<Variant>> rows_;
    std::vector<bool> deleted_;
};

struct EditorState {
    bool visible = false;
    int focus = 0;
    TwipsRect moved;
};

#define QUILLET_FAKE_EDITOR_BASE                                     \
    EditorState state;                                               \
    void Move(int32_t l, int32_t t, int32_t w, int32_t h) override { \
        state.moved = {l, t, w, h};                                  \
    }                                                                \
    void Visible(bool v) override {                                  \
        state.visible = v;                                           \
    }                                                                \
    bool Visible() const override {                                  \
        return state.visible;                                        \
    }                                                                \
    void ZOrder() override {}                                        \
    void SetFocus() override {                                       \
        ++state.focus;                                               \
    }

class FakeValue : public ValueCellEditor {
  public:
    QUILLET_FAKE_EDITOR_BASE
    void Alignment(int32_t a) override { alignment = a; }
    int32_t TipData() const override { return tip; }
    void TipData(int32_t t) override {
        tip = t;
        value = Variant(automation::Null);
    }
    void NrZecimale(uint8_t d) override { decimals = d; }
    void CheckBox(bool) override {}
    void AfisezMinute(bool) override {}
    void PermitSelectManual(bool on) override { selectManual = on; }
    Variant Valoare() const override { return value; }
    void Valoare(const Variant& v) override { value = v; }
    void Goleste() override {
        value = Variant(automation::Null);
        ++cleared;
    }
    void SelStart(int32_t s) override { selStart = s; }
    void SelLength(int32_t l) override { selLength = l; }

    int32_t tip = 0, alignment = 0, selStart = -1, selLength = -1, cleared = 0;
    uint8_t decimals = 0;
    bool selectManual = false;
    Variant value{automation::Null};
};

class FakeCombo : public ComboCellEditor {
  public:
    QUILLET_FAKE_EDITOR_BASE
    int32_t Cheie() const override { return index < 0 ? -1 : items[index].second; }
    void Cheie(int32_t id) override {
        if (id == -1) {
            Select(-1);
            return;
        }
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].second == id) return Select(static_cast<int32_t>(i));
        automation::RaiseError(automation::errors::kInvalidProcedureCall, "no such item",
                               "MyCombo-Cheie");
    }
    std::string Text() const override { return text; }
    void Text(const std::string& t) override { text = t; }
    int32_t SelStart() const override { return selStart; }
    void SelStart(int32_t s) override { selStart = s; }
    int32_t SelLength() const override { return selLength; }
    void SelLength(int32_t l) override { selLength = l; }
    int32_t ListCount() const override { return static_cast<int32_t>(items.size()); }
    std::string List(int32_t i) const override { return items.at(i).first; }
    void ListIndex(int32_t i) override { Select(i); }
    void AddItem(const std::string& item, int32_t id) override { items.push_back({item, id}); }
    void Clear() override {
        items.clear();
        index = -1;
        text.clear();
        ++clears;
    }
    // Choosing another item raises Click, as the combo does.
    void Select(int32_t i) {
        const bool changed = i != index;
        index = i;
        text = i < 0 ? std::string() : items[i].first;
        if (changed && onClick) onClick();
    }

    std::vector<std::pair<std::string, int32_t>> items;
    int32_t index = -1, selStart = 0, selLength = 0, clears = 0;
    std::string text;
    std::function<void()> onClick;
};

class FakeCheck : public CheckCellEditor {
  public:
    QUILLET_FAKE_EDITOR_BASE
    int16_t Value() const override { return value; }
    void Value(int16_t v) override { value = v; }
    int16_t value = 0;
};

class FakeCode : public CodeCellEditor {
  public:
    QUILLET_FAKE_EDITOR_BASE
    std::string Valoare() const override { return value; }
    void Valoare(const std::string& v) override { value = v; }
    void Goleste() override { value.clear(); }
    std::string value;
};

class FakeDataCombo : public DataComboCellEditor {
  public:
    QUILLET_FAKE_EDITOR_BASE
    std::string BoundText() const override { return bound; }
    void BoundText(const std::string& b) override {
        bound = b;
        text.clear();
        if (list)
            for (const auto& row : list->rows)
                if (row[0].ToString() == b) text = row[1].ToString();
    }
    std::string Text() const override { return text; }
    void Text(const std::string& t) override { text = t; }
    int32_t SelStart() const override { return selStart; }
    void SelStart(int32_t s) override { selStart = s; }
    int32_t SelLength() const override { return selLength; }
    void SelLength(int32_t l) override { selLength = l; }
    void RowSource(std::shared_ptr<const DataComboList> l) override { list = std::move(l); }
    std::shared_ptr<const DataComboList> RowSource() const override { return list; }
    void AutoComplete(int32_t& key, const std::string&) override {
        typed.push_back(static_cast<char>(key));
        key = 0;
    }
    std::string bound, text, typed;
    int32_t selStart = 0, selLength = 0;
    std::shared_ptr<const DataComboList> list;
};

class FakeEditors : public GridEditors {
  public:
    FakeEditors() { combos.push_back(std::make_unique<FakeCombo>()); }
    ValueCellEditor& Value() override { return value; }
    int32_t ComboInstances() const override { return static_cast<int32_t>(combos.size()); }
    ComboCellEditor& Combo(int32_t i) override {
        if (i < 0 || i >= ComboInstances())
            automation::RaiseError(automation::errors::kSubscriptOutOfRange);
        return *combos[i];
    }
    void LoadCombo(int32_t i) override {
        if (i != ComboInstances())
            automation::RaiseError(automation::errors::kObjectAlreadyLoaded,
                                   "Object already loaded");
        combos.push_back(std::make_unique<FakeCombo>());
        Wire();
        ++loads;
    }
    void UnloadCombo(int32_t i) override {
        combos.erase(combos.begin() + i);
        ++unloads;
    }
    CheckCellEditor& Check() override { return check; }
    CodeCellEditor& Code() override { return code; }
    DataComboCellEditor& DataCombo() override { return dbCombo; }

    // Combos raise their clicks into the controller, as the real ones do.
    void Wire() {
        for (size_t i = 0; i < combos.size(); ++i)
            combos[i]->onClick = [this, i] {
                if (controller) controller->OnComboClick(static_cast<int32_t>(i));
            };
    }
    FakeCombo& ComboAt(int32_t i) { return *combos.at(i); }

    FakeValue value;
    std::vector<std::unique_ptr<FakeCombo>> combos;
    FakeCheck check;
    FakeCode code;
    FakeDataCombo dbCombo;
    GridController* controller = nullptr;
    int loads = 0, unloads = 0;
};

class TestHost : public GridHost {
  public:
    void SetareSursa(SetareSursaArgs& a) override {
        ++setareSursa;
        auto it = columns.find(a.vNumeColoana);
        if (it != columns.end()) it->second(a);
    }
    void SelectFromControlSelectie(std::string& v) override {
        asked.push_back(v);
        v = selection;
    }
    void CautaAnalitic(const std::string& cont, std::string& sir) override {
        asked.push_back(cont);
        sir = analytics;
    }
    void PermitDeleteFromToolbar(const std::string& key, bool& allow) override {
        asked.push_back(key);
        allow = permit;
    }
    void PermitUndeleteFromToolbar(const std::string& key, bool& allow) override {
        asked.push_back(key);
        allow = permit;
    }
    void SelectFromMenu(const std::string& key, std::string& element) override {
        asked.push_back(key);
        element = selection;
    }
    void RowColChange() override { ++rowColChanges; }
    void DblClick() override { ++dblClicks; }
    void ReportError(const automation::AutomationError& e) override { errors.push_back(e); }

    // The answer to SetareSursa, by field name.
    std::map<std::string, std::function<void(SetareSursaArgs&)>> columns;
    std::string selection, analytics;
    bool permit = true;
    std::vector<std::string> asked;
    std::vector<automation::AutomationError> errors;
    int setareSursa = 0, rowColChanges = 0, dblClicks = 0;
};

class TestView : public GridView {
  public:
    void BusyCursor(bool on) override { busy.push_back(on); }
    TwipsRect CurrentCellRect() override { return {1000, 600, 900, 270}; }
    void ScrollBars(int32_t b) override { scrollBars = b; }
    bool FocusGrid() override {
        ++gridFocus;
        return focusWorks;
    }
    void ReplayKey(int32_t vk) override { replayed.push_back(vk); }
    void SendTab(CellEditor&) override { ++tabs; }
    void PopupMenu(int32_t x, int32_t y, const RowMenuState& s) override {
        menus.push_back(s);
        menuAt = {x, y, 0, 0};
    }

    std::vector<bool> busy;
    std::vector<int32_t> replayed;
    std::vector<RowMenuState> menus;
    TwipsRect menuAt;
    int32_t scrollBars = 3;
    int gridFocus = 0, tabs = 0;
    bool focusWorks = true;
};

// Column answers.
inline std::function<void(SetareSursaArgs&)> Col(ControlTIP tip, ControlPersonalTIP cp = eText,
                                                 uint8_t decimals = 0, bool edit = true,
                                                 AgregareTIP agg = aCount) {
    return [=](SetareSursaArgs& a) {
        a.vTipControl = tip;
        a.vControlPersonalTip = cp;
        a.vNrZecimale = decimals;
        a.vEnableEdit = edit;
        a.vAgregare = agg;
        a.vLatime = 1000;
        a.vFormula = false;
        a.vMembruFormula = false;
        a.vDefinireFormula.clear();
        a.vColoaneRefresh.clear();
        a.vSirCombo.clear();
    };
}

// Romanian separators: decimal comma, full-stop grouping and dates.
inline GridLocale RoLocale() {
    return GridLocale(",", ".", ".");
}

// A controller over fakes, with the combos wired back to it.
struct Fixture {
    TestHost host;
    FakeEditors editors;
    TestView view;
    GridController grid{host, editors, &view, RoLocale()};
    Fixture() {
        editors.controller = &grid;
        editors.Wire();
    }
};

}  // namespace quillet::testing
