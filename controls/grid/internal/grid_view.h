// GridView: what the grid's controller asks of the screen: the hourglass, the place of
// the current cell, scroll bars, focus, replayed keys and the row menu. The widget shell
// implements it over its QTableView; every member has a default that does nothing, so
// the controller runs without a screen. GUI thread (or the test's).
#pragma once

#include <cstdint>

#include "controls/grid/internal/cell_editors.h"

namespace quillet {

struct TwipsRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// Which commands the row menu offers.
struct RowMenuState {
    bool select = false, del = false, undel = false;
};

class GridView {
  public:
    virtual ~GridView() = default;

    virtual void BusyCursor(bool /*on*/) {}
    // The current cell in twips within the grid control (the grid's own offset included).
    virtual TwipsRect CurrentCellRect() { return {}; }
    // 0 none, 3 both.
    virtual void ScrollBars(int32_t /*bars*/) {}
    // Focus to the grid; false when it cannot take it.
    virtual bool FocusGrid() { return true; }
    virtual void ProcessEvents() {}
    // A keystroke (down, up) of a virtual key, delivered now to the widget that has the focus.
    virtual void ReplayKey(int32_t /*virtualKey*/) {}
    // A Tab key-down sent to an editor now, so that the focus leaves it as with Tab before
    // the keys typed behind it arrive.
    virtual void SendTab(CellEditor& /*editor*/) {}
    // The top of a row in twips from the top of the grid, as shown; -1 to let the
    // controller add up the row heights.
    virtual int32_t RowPos(int32_t /*row*/) { return -1; }
    // Shows the row menu at a position in twips within the control.
    virtual void PopupMenu(int32_t /*x*/, int32_t /*y*/, const RowMenuState& /*state*/) {}
};

}  // namespace quillet
