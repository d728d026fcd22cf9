// GridWidgetEditors: the in-cell editors of one MyGrid as widgets: the value editor
// (ControlPersonal), the item combos (one per combo column, instance 0 always there), the
// check box, the code picker and the DataCombo, each adapted to the interface the grid's
// controller drives and wired to its handlers (events, focus entry and exit, keys).
// Positions are twips within the grid control. The widgets are children of the grid
// control; this object owns the adapters. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "controls/grid/internal/cell_editors.h"
#include "platform/automation/automation_error.h"

class QCheckBox;

namespace quillet {

class ControlCont;
class ControlPersonal;
class MyCombo;
class DataComboBox;
class GridController;

class GridWidgetEditors : public GridEditors {
  public:
    // `owner` is the grid control the editors lie on; `report` receives the failures of
    // the editors' own handling.
    GridWidgetEditors(QWidget* owner,
                      std::function<void(const automation::AutomationError&)> report);
    ~GridWidgetEditors() override;

    // Connects the editors' events to the controller's handlers.
    void Wire(GridController& controller);

    ValueCellEditor& Value() override;
    int32_t ComboInstances() const override;
    ComboCellEditor& Combo(int32_t index) override;
    void LoadCombo(int32_t index) override;
    void UnloadCombo(int32_t index) override;
    CheckCellEditor& Check() override;
    CodeCellEditor& Code() override;
    DataComboCellEditor& DataCombo() override;

    // The widgets, for the grid's layout and for tests.
    ControlPersonal* ValueWidget() const;
    MyCombo* ComboWidget(int32_t index) const;
    QCheckBox* CheckWidget() const;
    ControlCont* CodeWidget() const;
    DataComboBox* DataComboWidget() const;

  private:
    class ValueAdapter;
    class ComboAdapter;
    class CheckAdapter;
    class CodeAdapter;
    class DataComboAdapter;

    void WireCombo(int32_t index);

    QWidget* owner_;
    std::function<void(const automation::AutomationError&)> report_;
    GridController* controller_ = nullptr;
    std::unique_ptr<ValueAdapter> value_;
    std::vector<std::unique_ptr<ComboAdapter>> combos_;
    std::unique_ptr<CheckAdapter> check_;
    std::unique_ptr<CodeAdapter> code_;
    std::unique_ptr<DataComboAdapter> dbCombo_;
};

}  // namespace quillet
