// MyGridTestAccess: the parts behind MyGrid (its controller, its view, its in-cell
// editors), which no front end sees, for the grid's tests. Tests only.
#pragma once

#include "controls/grid/internal/flex_grid_view.h"
#include "controls/grid/internal/grid_controller.h"
#include "controls/grid/internal/grid_widget_editors.h"
#include "controls/grid/my_grid.h"

namespace quillet {

struct MyGridTestAccess {
    static GridController& Controller(MyGrid& grid) { return grid.Controller(); }
    static FlexGridView* Grid(const MyGrid& grid) { return grid.Grid(); }
    static GridWidgetEditors& Editors(MyGrid& grid) { return grid.Editors(); }
};

}  // namespace quillet
