// The row menu of column 0: where it opens, which commands it offers, and Delete,
// UnDelete and Select, which the front end may refuse or answer.
#include <algorithm>

#include "controls/grid/internal/grid_controller.h"
#include "controls/grid/internal/grid_totals.h"
#include "platform/automation/automation_error.h"

namespace quillet {

using automation::Variant;

// Finds the row at y twips: the first row i other than row 1 whose top lies below y gives i - 1,
// and past every top the result is the last row. With rows 240 high and no shown positions, y =
// 600 passes row 2 (top 480) and stops at row 3 (top 720), giving row 2.
int32_t GridController::RowAtY(double y) {
    int32_t top = 0;
    for (int32_t i = 0; i < grid_.Rows(); ++i) {
        int32_t p = view_->RowPos(i);
        // A negative RowPos leaves the top to the controller, which uses the summed heights of
        // rows 0 to i - 1.
        if (p < 0) p = top;
        top += grid_.RowHeight(i);
        if (p > 0 && i != 1 && y < p) return i - 1;
    }
    return grid_.Rows() - 1;
}

void GridController::OnMouseDown(int32_t button, double x, double y) {
    Guard("fg_MouseDown", [&] {
        if (button != 2 || !(x > 0 && x < kNumberColWidth)) return;
        const int32_t row = RowAtY(y);
        // The header row has no menu, and neither does row 1 when it holds the totals.
        if (areTotal_ ? row <= 1 : row == 0) return;
        grid_.Row(row);
        // menuTag_ leaves out the totals row, and the menu commands add it back.
        menuTag_ = areTotal_ ? row - 1 : row;
        const int32_t d = grid_.RowData(row);
        // Strike-through is read from the current column, column 1 at least, since column 0 only
        // numbers rows.
        const bool s = grid_.Cols() > 1 && grid_.CellAt(row, std::max(grid_.Col(), 1)).strike;
        RowMenuState state;
        state.del = d != 0 && !s && permitDelete_;
        state.undel = d != 0 && s && permitDelete_;
        // A row without a record becomes one only where the grid offers new records.
        state.select = (d == 0 && permitRandNou_ && isBound_) || state.del;
        int32_t top = view_->RowPos(row);
        if (top < 0) {
            top = 0;
            for (int32_t r = 0; r < row; ++r) top += grid_.RowHeight(r);
        }
        view_->PopupMenu(10, top + 340, state);
    });
}

void GridController::RowCommand(bool del) {
    const int32_t r = menuTag_ + (areTotal_ ? 1 : 0);
    const int32_t record = grid_.RowData(r);
    if (record == 0 || grid_.Cols() < 2) return;
    bool allow = true;
    // The key is ':' followed by the record number, e.g. ':42', and the host may clear allow to
    // refuse.
    const std::string key = std::string(":").append(std::to_string(record));
    if (del)
        host_.PermitDeleteFromToolbar(key, allow);
    else
        host_.PermitUndeleteFromToolbar(key, allow);
    if (!allow) return;

    // Redraw stays off until the function returns, by exception too, so the grid repaints once.
    struct DrawingOff {
        FlexGridModel& g;
        explicit DrawingOff(FlexGridModel& m) : g(m) { g.Redraw(false); }
        ~DrawingOff() { g.Redraw(true); }
    } off(grid_);
    grid_.Row(r);
    const int32_t colSel = grid_.ColSel(), col = grid_.Col();
    const bool was = grid_.CellAt(r, 1).strike;
    lintemor::ModelLinii& s = Source();
    if (del)
        s.Delete(record);
    else
        s.UnDelete(record);
    // The row shows what the row set now says, which may have refused the command.
    const bool now = s.IsDeleted(record);
    const int32_t last = grid_.Cols() - 1;
    grid_.SetStrikeThrough(r, 1, r, last, now);
    grid_.SetForeColor(r, 1, r, last, now ? kRed : kBlack);
    // Totals move only when the deleted state changed, so a refused or repeated command leaves
    // them as they are.
    if (now != was) {
        for (int32_t i = 1; i <= last; ++i) {
            ColumnDef& d = ColumnAt(i);
            if (d.Agregare != aSuma) continue;
            const std::string total =
                GridTotals::AdjustTotal(now ? Minus : Plus, Variant(grid_.TextMatrix(1, i)),
                                        s.GetData(i, record), d.NrZecimale, locale_);
            grid_.TextMatrix(1, i, total);
            // The stored total is read back from the text just shown, so the two agree.
            d.TotalAgregare = Variant(locale_.ReadNumber(total));
        }
    }
    grid_.Col(col);
    grid_.ColSel(colSel);
}

void GridController::OnMenuDelete() {
    Guard("mnuDelete_Click", [&] { RowCommand(true); });
}

void GridController::OnMenuUnDelete() {
    Guard("mnuUnDelete_Click", [&] { RowCommand(false); });
}

void GridController::OnMenuSelect() {
    Guard("mnuSelect_Click", [&] {
        const int32_t r = menuTag_ + (areTotal_ ? 1 : 0);
        // Only a data row, in a grid with more than the number column, takes a selection.
        if (grid_.Cols() < 2 || r < grid_.FixedRows() || r >= grid_.Rows()) return;
        if (grid_.RowData(r) == 0 && !permitRandNou_) return;
        std::string element;
        host_.SelectFromMenu(std::string(":").append(std::to_string(grid_.RowData(r))), element);
        if (element.empty()) return;
        // The answer is checked before anything is written.
        int32_t id = 0;
        const std::string shown(CellTexts::SelectionText(element, id));

        grid_.Row(r);
        grid_.Col(1);
        lintemor::ModelLinii& s = Source();
        if (grid_.RowData(r) == 0) {
            // A row without a record gets the next record number, GetRecordCount() + 1, before
            // AppendNewRow.
            grid_.RowData(r, s.GetRecordCount() + 1);
            AppendNewRow();
        }
        s.SetData(1, grid_.RowData(r), Variant(element), true);
        grid_.TextMatrix(r, 1, shown);
        NumberRow();
        const ColumnDef& d = ColumnAt(1);
        if (d.TipControl == eDbCombo || d.TipControl == eComboBx ||
            (d.TipControl == eControlPersonal && d.ControlPersonalTip == eSelect))
            StoreId(d, r - grid_.FixedRows(), id);
        RefreshDependent(CellRule::AfterSelection);
        // A view that cannot take the focus must not turn a finished selection into a reported
        // error.
        try {
            view_->FocusGrid();
        } catch (...) {
        }
    });
}

}  // namespace quillet
