// The controller's core: construction, the handlers' guard, the column lookup, the writing
// of one cell by the cell-text rules, and the front end's AreTotal and the focus exit. The
// binding, the edit start, the commit steps, the editors' events and the row menu each
// have a source file of their own (grid_controller_*.cpp).
#include "controls/grid/internal/grid_controller.h"

#include "platform/automation/automation_error.h"

namespace quillet {

using automation::AutomationError;
using automation::RaiseError;
using automation::Variant;
namespace err = automation::errors;

namespace {

// The error number Source raises when no row set is bound, given with Basic's own wording for it.
constexpr int32_t kObjectNotSet = 91;

}  // namespace

// A null view is replaced by the controller's own noView_, so the rest of the code calls view_
// without checking it; lists for DataCombo columns come from DataComboList::Open until
// SetListOpener replaces it.
GridController::GridController(GridHost& host, GridEditors& editors, GridView* view,
                               GridLocale locale)
    : host_(host),
      editors_(editors),
      view_(view ? view : &noView_),
      locale_(std::move(locale)),
      listOpener_(&DataComboList::Open) {
    // grid_ keeps a pointer to the member locale_; the Locale setter assigns into that same
    // object, so the pointer keeps referring to the current locale.
    grid_.Locale(&locale_);
    // Every change of the current cell is passed on to the host's RowColChange; the lambda holds
    // this, which is valid because grid_ is a member and dies with the controller.
    grid_.OnCurrentCellChanged([this] { host_.RowColChange(); });
}

void GridController::Guard(const char* member, const std::function<void()>& body) {
    // Once detached, or while CloseEditors hides the editors, the body is skipped and nothing is
    // reported.
    if (detached_ || closingEditors_) return;
    const std::string source = std::string("MyGrid-") + member;
    try {
        body();
    } catch (const AutomationError& e) {
        // An error that already names a source keeps it; one without gets "MyGrid-" plus the
        // member, e.g. Guard("LostFocus", ...) reports "MyGrid-LostFocus". Any other
        // std::exception becomes kBusiness with its what() text; an exception not derived from
        // std::exception is not caught.
        host_.ReportError(e.Source().empty() ? AutomationError(e.Number(), e.Description(), source)
                                             : e);
    } catch (const std::exception& e) {
        host_.ReportError(AutomationError(err::kBusiness, e.what(), source));
    }
}

lintemor::ModelLinii& GridController::Source() const {
    if (!bound_) RaiseError(kObjectNotSet, "Object variable or With block variable not set");
    return *bound_;
}

const ColumnDef& GridController::ColumnAt(int32_t col) const {
    // col is the 1-based grid column; grid column 0 is the number column and has no ColumnDef, so
    // 0 raises, and col 3 maps to columns_[2].
    if (col < 1 || col > static_cast<int32_t>(columns_.size()))
        RaiseError(err::kSubscriptOutOfRange);
    return columns_[static_cast<size_t>(col - 1)];
}

ColumnDef& GridController::ColumnAt(int32_t col) {
    // *this is non-const in this overload, so casting the const away from the result is well
    // defined and the range check is kept in one place.
    return const_cast<ColumnDef&>(static_cast<const GridController*>(this)->ColumnAt(col));
}

void GridController::StoreId(const ColumnDef& column, int32_t dataRow, int32_t id) {
    // dataRow is 0-based among the data rows. Combo columns are keyed by their ComboIndex as well,
    // all DbCombo columns share one store, and any other column kind writes to the selection
    // store.
    switch (column.TipControl) {
        case eComboBx:
            ids_.SetComboRowId(dataRow, column.ComboIndex, id);
            break;
        case eDbCombo:
            ids_.SetDbComboRowId(dataRow, id);
            break;
        default:
            ids_.SetSelectieId(dataRow, id);
            break;
    }
}

void GridController::ShowCell(int32_t row, int32_t col, const Variant& v, CellRule rule) {
    const ColumnDef& d = ColumnAt(col);
    const CellFormat format = CellTexts::FormatFor(d, rule);
    switch (format) {
        case CellFormat::None:
            break;
        case CellFormat::Empty:
            grid_.TextMatrix(row, col, "");
            break;
        case CellFormat::Plain:
            grid_.TextMatrix(row, col, CellTexts::Plain(v));
            break;
        case CellFormat::Date:
            grid_.TextMatrix(row, col, texts_.Date(v));
            break;
        case CellFormat::Number:
            grid_.TextMatrix(row, col, texts_.Number(v, d.NrZecimale));
            break;
        case CellFormat::Selection: {
            // A Null selection empties the cell and stores no identifier, so the store keeps
            // whatever it held for that row.
            if (v.IsNull()) {
                grid_.TextMatrix(row, col, "");
                break;
            }
            int32_t id = 0;
            // The text is copied into a std::string within the same full expression, while the
            // temporary from ToString still exists; SelectionText puts the value's identifier into
            // id.
            grid_.TextMatrix(row, col, std::string(CellTexts::SelectionText(v.ToString(), id)));
            // Grid row minus the fixed rows gives the 0-based data row the id stores use.
            StoreId(d, row - grid_.FixedRows(), id);
            break;
        }
        case CellFormat::CheckText:
        case CellFormat::CheckBoolean:
            grid_.TextMatrix(row, col, CellTexts::Check(v, format == CellFormat::CheckBoolean));
            break;
    }
}

void GridController::AreTotal(bool value) {
    areTotal_ = value;
    // A bound grid is bound again to the same row set through SursaDate, which rebuilds the fixed
    // rows from areTotal_ and can raise.
    if (isBound_ && bound_) {
        SursaDate(bound_);
        return;
    }
    if (value) {
        // Starting from 2 rows of which 1 fixed, rows grow before the fixed rows do, and on the
        // way back the fixed rows shrink first, so the fixed rows stay fewer than the rows at each
        // step (3/1 then 3/2; 3/1 then 2/1).
        grid_.Rows(3);
        grid_.FixedRows(2);
    } else {
        grid_.FixedRows(1);
        grid_.Rows(2);
    }
}

void GridController::OnFocusLeft() {
    Guard("LostFocus", [&] {
        // On focus loss the current cell returns to the first data row and column 1, each only if
        // that row or column exists.
        if (!isBound_) return;
        if (grid_.Rows() > grid_.FixedRows()) grid_.Row(grid_.FixedRows());
        if (grid_.Cols() > 1) grid_.Col(1);
    });
}

}  // namespace quillet
