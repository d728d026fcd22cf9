// The in-cell editors as the grid's controller drives them, one small interface per
// kind: the value editor (ControlPersonal), an item combo (MyCombo), the check box, the
// code picker (ControlCont) and the DataCombo, and GridEditors, the set a grid owns.
// The widget shell adapts the real controls to them; tests use plain objects. Positions
// are twips within the grid control. Members mirror the controls' own and may raise
// AutomationError as those do. GUI thread (or the test's).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/grid/internal/data_combo_list.h"
#include "platform/automation/variant.h"

namespace quillet {

class CellEditor {
  public:
    enum class Kind { Value, Combo, Check, Code, DataCombo };

    virtual ~CellEditor() = default;
    virtual Kind EditorKind() const = 0;
    virtual void Move(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
    virtual void Visible(bool visible) = 0;
    virtual bool Visible() const = 0;
    virtual void ZOrder() = 0;    // to the front
    virtual void SetFocus() = 0;  // raises when the editor cannot take the focus
};

class ValueCellEditor : public CellEditor {
  public:
    Kind EditorKind() const override { return Kind::Value; }
    virtual void Alignment(int32_t alignment) = 0;
    virtual int32_t TipData() const = 0;
    virtual void TipData(int32_t tipData) = 0;  // empties the value
    virtual void NrZecimale(uint8_t decimals) = 0;
    virtual void CheckBox(bool on) = 0;
    virtual void AfisezMinute(bool on) = 0;
    virtual void PermitSelectManual(bool on) = 0;
    virtual automation::Variant Valoare() const = 0;
    virtual void Valoare(const automation::Variant& value) = 0;
    virtual void Goleste() = 0;
    virtual void SelStart(int32_t start) = 0;
    virtual void SelLength(int32_t length) = 0;
};

class ComboCellEditor : public CellEditor {
  public:
    Kind EditorKind() const override { return Kind::Combo; }
    virtual int32_t Cheie() const = 0;   // -1 when no item is chosen
    virtual void Cheie(int32_t id) = 0;  // raises when no item carries the id (-1 chooses none)
    virtual std::string Text() const = 0;
    virtual void Text(const std::string& text) = 0;
    virtual int32_t SelStart() const = 0;
    virtual void SelStart(int32_t start) = 0;
    virtual int32_t SelLength() const = 0;
    virtual void SelLength(int32_t length) = 0;
    virtual int32_t ListCount() const = 0;
    virtual std::string List(int32_t index) const = 0;
    virtual void ListIndex(int32_t index) = 0;
    virtual void AddItem(const std::string& item, int32_t id) = 0;
    virtual void Clear() = 0;
};

class CheckCellEditor : public CellEditor {
  public:
    Kind EditorKind() const override { return Kind::Check; }
    virtual int16_t Value() const = 0;  // 0 clear, 1 ticked
    virtual void Value(int16_t value) = 0;
};

class CodeCellEditor : public CellEditor {
  public:
    Kind EditorKind() const override { return Kind::Code; }
    virtual std::string Valoare() const = 0;
    virtual void Valoare(const std::string& value) = 0;
    virtual void Goleste() = 0;
};

class DataComboCellEditor : public CellEditor {
  public:
    Kind EditorKind() const override { return Kind::DataCombo; }
    virtual std::string BoundText() const = 0;
    virtual void BoundText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
    virtual void Text(const std::string& text) = 0;
    virtual int32_t SelStart() const = 0;
    virtual void SelStart(int32_t start) = 0;
    virtual int32_t SelLength() const = 0;
    virtual void SelLength(int32_t length) = 0;
    // The list: the bound column is the first field, the shown one the second.
    virtual void RowSource(std::shared_ptr<const DataComboList> list) = 0;
    virtual std::shared_ptr<const DataComboList> RowSource() const = 0;
    // Search as you type for one key (which it may change or swallow to 0).
    virtual void AutoComplete(int32_t& keyAscii, const std::string& previousText) = 0;
};

// The editors of one grid; combo instance 0 always exists, others are loaded per column.
class GridEditors {
  public:
    virtual ~GridEditors() = default;
    virtual ValueCellEditor& Value() = 0;
    virtual int32_t ComboInstances() const = 0;
    virtual ComboCellEditor& Combo(int32_t index) = 0;  // 9 when not loaded
    virtual void LoadCombo(int32_t index) = 0;
    virtual void UnloadCombo(int32_t index) = 0;
    virtual CheckCellEditor& Check() = 0;
    virtual CodeCellEditor& Code() = 0;
    virtual DataComboCellEditor& DataCombo() = 0;
};

}  // namespace quillet
