// The editors' events: the value editor (focus, change, commit on the focus loss, the
// selection), the item combos, the check box, the code picker and the DataCombo. Each
// commit is made of the steps in grid_controller_commit.cpp.
#include "controls/grid/internal/grid_controller.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::AutomationError;
using automation::Variant;

namespace {

// The Windows virtual-key code of the Left arrow, replayed into the value editor when it gets the
// focus.
constexpr int32_t kVkLeft = 37;

// Empty is listed here so that an empty stored value is compared as a number against a number or
// string.
bool IsNumberLike(const Variant& v) {
    switch (v.Type()) {
        case automation::VarType::Boolean:
        case automation::VarType::Integer:
        case automation::VarType::Long:
        case automation::VarType::Double:
        case automation::VarType::Currency:
        case automation::VarType::Date:
        case automation::VarType::Empty:
            return true;
        default:
            return false;
    }
}

// Basic's "=" between a stored value and an edited one; Null is never equal.
bool SameValue(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return false;
    if (a.IsString() && b.IsString())
        return std::get<std::string>(a.Raw()) == std::get<std::string>(b.Raw());
    if (a.IsEmpty() && b.IsString()) return std::get<std::string>(b.Raw()).empty();
    if (b.IsEmpty() && a.IsString()) return std::get<std::string>(a.Raw()).empty();
    try {
        if ((IsNumberLike(a) || a.IsString()) && (IsNumberLike(b) || b.IsString()))
            return a.ToDouble() == b.ToDouble();
    } catch (const AutomationError&) {
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Value editor

void GridController::OnValueGotFocus() {
    Guard("ctlControl_GotFocus", [&] {
        ValueCellEditor& e = editors_.Value();
        // A selection editor may have its focus on the select button, which takes the
        // arrow keys to move the focus on.
        if (e.TipData() != eSelect) view_->ReplayKey(kVkLeft);
        if (e.TipData() == eText) {
            // Pending events, the replayed Left key among them, are processed before the saved
            // selection is set, so the selection is applied last.
            view_->ProcessEvents();
            e.SelStart(editorSelStart_);
            e.SelLength(editorSelLength_);
        }
    });
}

void GridController::OnValueChange() {
    Guard("ctlControl_Change", [&] {
        // The new-record row gets its record on the first change. The value itself is written only
        // on the focus loss.
        GiveRowRecord();
        editorChanged_ = true;
    });
}

void GridController::OnValueLostFocus() {
    Guard("ctlControl_LostFocus", [&] {
        // The scroll bars come back on every focus loss, committed or not.
        ShowScrollBars();
        if (closingSelection_) {  // the selection's own close: no commit, no move
            editorChanged_ = false;
            return;
        }
        ValueCellEditor& e = editors_.Value();
        // Nothing is written unless the editor changed and its value differs by SameValue from the
        // stored value at RecordPosition.
        if (editorChanged_) {
            editorChanged_ = false;
            const ColumnDef& d = ColumnAt(grid_.Col());
            const Variant value = e.Valoare();
            if (!SameValue(Source().GetData(grid_.Col(), RecordPosition()), value)) {
                GiveRowRecord();
                const bool date = d.ControlPersonalTip == eData;
                // An emptied date is written as OleDate{0}. Every other value is written as it
                // stands.
                WriteValue(date && value.IsNull() ? Variant(automation::OleDate{0}) : value);
                // The edited column shows the value by the binding's rule; a number moves
                // the totals by the cell's old value and feeds the formulas.
                const int32_t col = grid_.Col();
                // The old number must be read before ShowCell overwrites the text. A cell showing
                // 10 that is edited to 25 moves the total by 15.
                const double old =
                    d.ControlPersonalTip == eNumar ? texts_.ReadNumber(grid_.Text(), true) : 0;
                ShowCell(grid_.Row(), col, value, CellRule::Binding);
                if (d.ControlPersonalTip == eNumar) {
                    if (d.Agregare == aSuma) CommitTotal(col, old);
                    if (d.MembruFormula) EvaluateFormulas(col);
                }
                NumberRow();
                RefreshDependent(CellRule::AfterFocusLoss);
            }
        }
        // With clear set, FinishEdit empties the editor. If focusing the grid and hiding the
        // editor both succeed, it moves to the next cell.
        FinishEdit(e, true);
    });
}

void GridController::OnValueSelecteaza(const std::string& vValoare) {
    Guard("ctlControl_Selecteaza", [&] {
        const int32_t row = grid_.Row(), col = grid_.Col();
        std::string v = vValoare;
        // The host may change v and the current cell. Row and column are restored so that the
        // write lands on the cell that was being edited.
        host_.SelectFromControlSelectie(v);
        grid_.Row(row);
        grid_.Col(col);
        ValueCellEditor& e = editors_.Value();
        if (!v.empty()) {
            // A value without an identifier gets 0: "abc" becomes "0|abc".
            if (v.find('|') == std::string::npos) v = "0|" + v;
            e.Valoare(Variant(v));
            GiveRowRecord();
            const Variant value = e.Valoare();
            WriteValue(value);
            int32_t id = 0;
            const std::string t(CellTexts::SelectionText(value.ToString(), id));
            // InStr counts from 1, so "abc---x" gives 4 and the cell shows "abc". A "---" at the
            // very start, or none at all, shows the whole text.
            const int32_t dash = automation::InStr(t, "---");
            grid_.TextMatrix(grid_.Row(), grid_.Col(),
                             dash >= 2 ? automation::Left(t, dash - 1) : t);
            NumberRow();
            ids_.SetSelectieId(DataRow(), id);
            RefreshDependent(CellRule::AfterSelection);
        }
        // closingSelection_ stays true until the lambda ends, even on an exception. The LostFocus
        // raised by hiding the editor or focusing the grid then skips the commit.
        struct Closing {
            bool& flag;
            explicit Closing(bool& f) : flag(f) { flag = true; }
            ~Closing() { flag = false; }
        } closing(closingSelection_);
        e.Goleste();
        e.Visible(false);
        try {
            view_->FocusGrid();
        } catch (...) {
        }
    });
}

// ---------------------------------------------------------------------------------------
// Item combo

void GridController::OnComboGotFocus(int32_t index) {
    Guard("cmbCombo_GotFocus", [&] {
        ComboCellEditor& e = editors_.Combo(index);
        e.SelStart(editorSelStart_);
        e.SelLength(editorSelLength_);
    });
}

// The prefix is the text before the caret plus the key; Backspace after the caret's first position
// drops the last character instead. The key is zeroed so the combo does not insert it. With items
// "apple" and "banana", typing 'b' at caret 0 selects "banana" and highlights "anana". When
// nothing matches, the text stays as it was.
void GridController::OnComboKeyPress(int32_t index, int32_t& keyAscii) {
    Guard("cmbCombo_KeyPress", [&] {
        if (keyAscii == 0) return;
        ComboCellEditor& e = editors_.Combo(index);
        const int32_t p = e.SelStart();
        const std::string t = keyAscii == 8 && p > 0
                                  ? automation::Left(e.Text(), p - 1)
                                  : automation::Left(e.Text(), p) + KeyText(keyAscii);
        keyAscii = 0;
        const int32_t len = automation::Len(t);
        const std::string wanted = automation::UCase(t);
        for (int32_t i = 0; i < e.ListCount(); ++i) {
            const std::string item = e.List(i);
            if (automation::UCase(automation::Left(item, len)) == wanted) {
                e.ListIndex(i);
                e.Text(item);
                e.SelStart(len);
                e.SelLength(automation::Len(item) - len);
                break;
            }
        }
    });
}

void GridController::OnComboClick(int32_t index) {
    Guard("cmbCombo_Click", [&] {
        if (!comboEventsOn_) return;
        ComboCellEditor& e = editors_.Combo(index);
        GiveRowRecord();
        const int32_t id = e.Cheie();
        const std::string text = e.Text();
        // The combo's value is stored as "id|text". The row keeps the identifier so the next edit
        // can seed it.
        WriteValue(Variant(std::to_string(id) + "|" + text));
        grid_.TextMatrix(grid_.Row(), grid_.Col(), text);
        NumberRow();
        ids_.SetComboRowId(DataRow(), ColumnAt(grid_.Col()).ComboIndex, id);
        // With NumbersAndTotals, dependent sum columns move the totals row as well.
        RefreshDependent(CellRule::NumbersAndTotals);
    });
}

void GridController::OnComboLostFocus(int32_t index) {
    Guard("cmbCombo_LostFocus", [&] {
        // Combos are not emptied on the focus loss.
        FinishEdit(editors_.Combo(index), false);
        ShowScrollBars();
    });
}

// ---------------------------------------------------------------------------------------
// Check box

void GridController::OnCheckClick() {
    Guard("chk_Click", [&] {
        if (!checkEventsOn_) return;
        const int16_t value = editors_.Check().Value();
        GiveRowRecord();
        WriteValue(Variant(value));
        // Any nonzero check value shows "True"; zero shows "False".
        grid_.TextMatrix(grid_.Row(), grid_.Col(), value != 0 ? "True" : "False");
        NumberRow();
    });
}

void GridController::OnCheckKeyPress(int32_t keyAscii) {
    Guard("chk_KeyPress", [&] {
        // Enter leaves the check box by a Tab, which brings on its focus loss.
        if (keyAscii == 13) view_->SendTab(editors_.Check());
    });
}

void GridController::OnCheckLostFocus() {
    Guard("chk_LostFocus", [&] {
        FinishEdit(editors_.Check(), false);
        ShowScrollBars();
    });
}

// ---------------------------------------------------------------------------------------
// Code picker

void GridController::OnCodeChange() {
    // A change only gives the row its record. The value is written on the focus loss.
    Guard("cntCont_Change", [&] { GiveRowRecord(); });
}

void GridController::OnCodeCautaAnalitic(const std::string& vCont, std::string& vSirAnalitice) {
    Guard("cntCont_CautaAnalitic", [&] { host_.CautaAnalitic(vCont, vSirAnalitice); });
}

void GridController::OnCodeLostFocus() {
    Guard("cntCont_LostFocus", [&] {
        ShowScrollBars();
        CodeCellEditor& e = editors_.Code();
        const std::string value = e.Valoare();
        if (!SameValue(Source().GetData(grid_.Col(), RecordPosition()), Variant(value))) {
            // The new-record row gets its record before anything is written to it.
            GiveRowRecord();
            WriteValue(Variant(value));
            grid_.TextMatrix(grid_.Row(), grid_.Col(), value);
            NumberRow();
            RefreshDependent(CellRule::Plain);
        }
        FinishEdit(e, true);
    });
}

// ---------------------------------------------------------------------------------------
// DataCombo

void GridController::OnDataComboGotFocus() {
    Guard("dbCombo_GotFocus", [&] {
        DataComboCellEditor& e = editors_.DataCombo();
        e.SelStart(editorSelStart_);
        e.SelLength(editorSelLength_);
    });
}

void GridController::OnDataComboKeyDown(int32_t& keyCode) {
    if (!detached_ && keyCode == 46) keyCode = 0;  // Delete would empty the bound value
}

void GridController::OnDataComboKeyPress(int32_t& keyAscii) {
    Guard("dbCombo_KeyPress", [&] {
        DataComboCellEditor& e = editors_.DataCombo();
        // Enter leaves by a Tab. Any other key completes the text and commits it at once.
        if (keyAscii == 13) {
            view_->SendTab(e);
            return;
        }
        const std::string previous = e.Text();
        e.AutoComplete(keyAscii, previous);
        OnDataComboClick(2);
    });
}

void GridController::OnDataComboClick(int32_t area) {
    Guard("dbCombo_Click", [&] {
        // Area 2 is the only area that commits, and only while dbComboEventsOn_ is on, so seeding
        // is skipped.
        if (area != 2 || !dbComboEventsOn_) return;
        DataComboCellEditor& e = editors_.DataCombo();
        GiveRowRecord();
        const std::string bound = e.BoundText();
        // An empty bound value is stored as -1: text "x" gives "-1|x", and the row's identifier
        // becomes -1.
        const std::string b = bound.empty() ? "-1" : bound;
        const std::string text = e.Text();
        WriteValue(Variant(b + "|" + text));
        grid_.TextMatrix(grid_.Row(), grid_.Col(), text);
        NumberRow();
        ids_.SetDbComboRowId(DataRow(), Variant(b).ToLong());
        RefreshDependent(CellRule::NumbersAndTotals);
    });
}

void GridController::OnDataComboLostFocus() {
    Guard("dbCombo_LostFocus", [&] {
        FinishEdit(editors_.DataCombo(), false);
        ShowScrollBars();
    });
}

}  // namespace quillet
