// The edit start: the editor of the current column, seeded with the cell's value or the
// row's identifier, or started from a typed key (replayed into it once it has the focus),
// laid over the cell and focused; and the move to the next cell that Enter makes.
#include <utility>

#include "controls/grid/internal/grid_controller.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::OleDate;
using automation::RaiseError;
using automation::Variant;
namespace err = automation::errors;

namespace {

constexpr int32_t kVkNumpad0 = 0x60;
constexpr int32_t kVkSubtract = 0x6D;

}  // namespace

// Reads the key code as 16 bits before making it a character, so a negative value such as -1
// becomes U+FFFF, then returns that character as UTF-8.
std::string GridController::KeyText(int32_t keyAscii) {
    std::string s;
    automation::AppendUtf8(s, static_cast<char32_t>(static_cast<uint16_t>(keyAscii)));
    return s;
}

// Only the value editor is set up again for each column: its alignment, data type and decimals
// come from the column, and its check box and minutes are turned off. The other editors are
// returned as they are. An unknown TipControl gives nullptr, and BeginCellEdit then does nothing.
CellEditor* GridController::EditorForColumn(int32_t col) {
    const ColumnDef& d = ColumnAt(col);
    switch (d.TipControl) {
        case eControlPersonal: {
            ValueCellEditor& e = editors_.Value();
            e.Alignment(d.Aliniere);
            e.TipData(d.ControlPersonalTip);
            e.NrZecimale(d.NrZecimale);
            e.CheckBox(false);
            e.AfisezMinute(false);
            return &e;
        }
        case eComboBx:
            return &editors_.Combo(d.ComboIndex);
        case eCheckBx:
            return &editors_.Check();
        case eCont:
            return &editors_.Code();
        case eDbCombo:
            return &editors_.DataCombo();
        default:
            return nullptr;
    }
}

// The date a date cell shows, or today's for an empty cell. The editor gets the date
// itself, not text that it would read again by its own locale's order of day and month.
OleDate GridController::CellDate(const std::string& cell) const {
    // A blank or whitespace-only cell opens on today's date. A cell the locale cannot parse raises
    // kTypeMismatch out of BeginCellEdit.
    if (automation::Trim(cell).empty()) return automation::Today();
    OleDate d;
    if (!locale_.ParseDate(cell, d)) RaiseError(err::kTypeMismatch);
    return automation::DateValue(d);
}

// A combo or the DataCombo takes the row's identifier with its clicks off, so that
// seeding commits nothing.
void GridController::SeedIdentifier(CellEditor& editor, const ColumnDef& column, int32_t dataRow) {
    // Turning the flags off makes OnComboClick and OnDataComboClick return at once, because both
    // check them. Other editor kinds are left untouched.
    if (editor.EditorKind() == CellEditor::Kind::Combo) {
        comboEventsOn_ = false;
        static_cast<ComboCellEditor&>(editor).Cheie(ids_.GetComboRowId(dataRow, column.ComboIndex));
        comboEventsOn_ = true;
    } else if (editor.EditorKind() == CellEditor::Kind::DataCombo) {
        dbComboEventsOn_ = false;
        static_cast<DataComboCellEditor&>(editor).BoundText(
            std::to_string(ids_.GetDbComboRowId(dataRow)));
        dbComboEventsOn_ = true;
    }
}

// A k from 0 to 32 opens the editor on the cell's current value; a double-click passes 32. A
// higher k is a typed key that starts the edit. Nothing opens for a struck-through cell, a column
// without EnableEdit, or an empty source when new rows are not permitted.
void GridController::BeginCellEdit(int32_t k) {
    if (!activeEditor_) return;  // a column kind without an editor takes no edit
    if (grid_.CellFontStrikeThrough()) return;
    const ColumnDef& d = ColumnAt(grid_.Col());
    const int32_t n = Source().GetRecordCount();
    if (!d.EnableEdit || (n == 0 && !permitRandNou_)) return;
    const int32_t i = DataRow();
    const std::string cell = grid_.Text();
    CellEditor& editor = *activeEditor_;
    // Clearing the list keeps a key from an earlier start that never reached PlaceEditor from
    // being replayed now.
    replayKeys_.clear();

    if (k >= 0 && k <= 32) {
        switch (editor.EditorKind()) {
            case CellEditor::Kind::Value: {
                auto& e = static_cast<ValueCellEditor&>(editor);
                switch (e.TipData()) {
                    case eText:
                        e.Valoare(Variant(cell));
                        break;
                    case eData:
                        e.Valoare(Variant(CellDate(cell)));
                        break;
                    case eSelect:
                        e.PermitSelectManual(d.PermitSelectManual);
                        // The selection editor gets "id|text": identifier 12 and cell "abc" give
                        // "12|abc".
                        e.Valoare(Variant(std::to_string(ids_.GetSelectieId(i)) + "|" + cell));
                        break;
                    case eNumar:
                        // An empty number cell leaves the editor's value as it already was.
                        if (!automation::Trim(cell).empty())
                            e.Valoare(Variant(locale_.ReadNumber(cell)));
                        break;
                    default:
                        break;
                }
                break;
            }
            case CellEditor::Kind::Combo:
            case CellEditor::Kind::DataCombo:
                SeedIdentifier(editor, d, i);
                break;
            case CellEditor::Kind::Check: {
                auto& e = static_cast<CheckCellEditor&>(editor);
                checkEventsOn_ = false;
                // With checkEventsOn_ off, OnCheckClick returns early, so seeding the box writes
                // nothing.
                e.Value(Variant(cell).ToBoolean() ? 1 : 0);
                checkEventsOn_ = true;
                break;
            }
            case CellEditor::Kind::Code:
                static_cast<CodeCellEditor&>(editor).Valoare(cell);
                break;
        }
        // The scroll bar setting stays 0 while an editor is open. ShowScrollBars sets it to 3 on
        // the focus loss.
        view_->ScrollBars(0);
        PlaceEditor(editor);
        return;
    }

    const std::string c = KeyText(k);
    const bool digit = k >= '0' && k <= '9';
    switch (editor.EditorKind()) {
        case CellEditor::Kind::Value: {
            auto& e = static_cast<ValueCellEditor&>(editor);
            switch (e.TipData()) {
                case eText:
                    // The typed key, uppercased, replaces the cell's text. editorChanged_ makes
                    // the focus loss commit it even if nothing more is typed.
                    e.Valoare(Variant(automation::UCase(c)));
                    editorChanged_ = true;
                    view_->ScrollBars(0);
                    break;
                case eData:
                    // Every digit: a day typed with its separator ("5/4/2024") begins with
                    // any of them.
                    if (digit) {
                        replayKeys_.push_back(kVkNumpad0 + (k - '0'));
                        editorChanged_ = true;
                        view_->ScrollBars(0);
                    }
                    // The date editor is seeded with the cell's date either way. The digit arrives
                    // afterwards through the replay in PlaceEditor.
                    e.Valoare(Variant(CellDate(cell)));
                    break;
                case eSelect:
                    // Selection and check cells return without placing an editor, so a typed key
                    // opens nothing there.
                    return;
                case eNumar:
                    // Only '-' and digits are replayed and mark the edit. Any other key still
                    // shows the editor on its previous value, with editorChanged_ unset.
                    if (k == '-' || digit) {
                        replayKeys_.push_back(k == '-' ? kVkSubtract : kVkNumpad0 + (k - '0'));
                        editorChanged_ = true;
                        view_->ScrollBars(0);
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        case CellEditor::Kind::Combo: {
            SeedIdentifier(editor, d, i);
            int32_t key = k;
            // The key is sent through the combo's own key handler, as if it had been typed, so it
            // completes against the list. It goes in a copy because that handler sets its argument
            // to 0.
            OnComboKeyPress(d.ComboIndex, key);
            break;
        }
        case CellEditor::Kind::DataCombo: {
            auto& e = static_cast<DataComboCellEditor&>(editor);
            SeedIdentifier(editor, d, i);
            int32_t key = k;
            const std::string previous = e.Text();
            e.AutoComplete(key, previous);
            // The completed match is committed at once. Area 2 is the only area OnDataComboClick
            // acts on.
            OnDataComboClick(2);
            break;
        }
        case CellEditor::Kind::Check:
            return;
        case CellEditor::Kind::Code:
            // Only '1' to '9' are replayed. '0' or any other key shows the code editor without a
            // key.
            if (k >= '1' && k <= '9') {
                replayKeys_.push_back(kVkNumpad0 + (k - '0'));
                view_->ScrollBars(0);
            }
            break;
    }
    PlaceEditor(editor);
}

// The rectangle is in twips. For a cell at left 1000 and width 800, a check box goes to 1050 with
// width 750, and other editors go to 985 with width 825.
void GridController::PlaceEditor(CellEditor& editor) {
    const TwipsRect r = view_->CurrentCellRect();
    if (editor.EditorKind() == CellEditor::Kind::Check)
        editor.Move(r.left + 50, r.top, r.width - 50, r.height);
    else
        editor.Move(r.left - 15, r.top - 13, r.width + 25, r.height);
    editor.Visible(true);
    editor.ZOrder();
    // The selection is saved before SetFocus, because the GotFocus handlers read editorSelStart_
    // and editorSelLength_ when the focus arrives. For text, start 1 and length 0 put the caret
    // after the first character, the key typed in BeginCellEdit.
    switch (editor.EditorKind()) {
        case CellEditor::Kind::Combo: {
            auto& e = static_cast<ComboCellEditor&>(editor);
            editorSelStart_ = e.SelStart();
            editorSelLength_ = e.SelLength();
            break;
        }
        case CellEditor::Kind::DataCombo: {
            auto& e = static_cast<DataComboCellEditor&>(editor);
            editorSelStart_ = e.SelStart();
            editorSelLength_ = e.SelLength();
            break;
        }
        case CellEditor::Kind::Value:
            if (static_cast<ValueCellEditor&>(editor).TipData() == eText) {
                editorSelStart_ = 1;
                editorSelLength_ = 0;
            }
            break;
        default:
            break;
    }
    editor.SetFocus();
    // The opening key reaches the editor now that it has the focus, after its own focus
    // handling and before anything typed later.
    for (const int32_t vk : std::exchange(replayKeys_, {})) view_->ReplayKey(vk);
}

// Column 0 holds the row number, so wrapping goes to column 1. With 5 columns, column 4 of row 3
// goes to row 4, column 1. On the last row the row stays and only the column goes back to 1.
void GridController::MoveNext() {
    if (grid_.Cols() < 2) return;  // no data column to move to
    if (grid_.Col() < grid_.Cols() - 1) {
        grid_.Col(grid_.Col() + 1);
    } else {
        if (grid_.Row() < grid_.Rows() - 1) grid_.Row(grid_.Row() + 1);
        grid_.Col(1);
    }
}

void GridController::OnKeyPress(int32_t keyAscii) {
    Guard("KeyPress", [&] {
        // Enter moves to the next cell without editing. Other keys open an editor only when the
        // grid is bound.
        if (keyAscii == 13) {
            MoveNext();
        } else if (isBound_) {
            activeEditor_ = EditorForColumn(grid_.Col());
            BeginCellEdit(keyAscii);
        }
    });
}

void GridController::OnDblClick() {
    Guard("DblClick", [&] {
        if (!isBound_) return;
        activeEditor_ = EditorForColumn(grid_.Col());
        BeginCellEdit(32);
        host_.DblClick();
    });
}

}  // namespace quillet
