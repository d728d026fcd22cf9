// The commit steps the editors' handlers are built from: give the row a record (S1), write
// the value (S2), number the row (S3), refresh the dependent columns (S4), finish on the
// focus loss (S5), bring the scroll bars back (S6); and the totals and formulas after a
// number commit.
#include "controls/grid/internal/formula_evaluator.h"
#include "controls/grid/internal/grid_controller.h"
#include "controls/grid/internal/grid_totals.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::Variant;

void GridController::GiveRowRecord() {
    const int32_t row = grid_.Row();
    if (grid_.RowData(row) != 0) return;
    grid_.RowData(row, Source().GetRecordCount() + 1);
    AppendNewRow();
}

void GridController::WriteValue(const Variant& v) {
    Source().SetData(grid_.Col(), grid_.RowData(grid_.Row()), v, true);
}

void GridController::NumberRow() {
    grid_.TextMatrix(grid_.Row(), 0, std::to_string(grid_.RowData(grid_.Row())));
}

void GridController::RefreshDependent(CellRule rule) {
    const ColumnDef& own = ColumnAt(grid_.Col());
    if (own.ColoaneRefresh.empty()) return;
    const int32_t row = grid_.Row();
    const int32_t record = grid_.RowData(row);
    for (const auto& piece : automation::Split(own.ColoaneRefresh, ",")) {
        const int32_t c = Variant(piece).ToLong();
        const ColumnDef& dc = ColumnAt(c);
        const Variant v = Source().GetData(c, record);
        // Only the combos' commits move the totals row, by the old cell against the new value.
        if (rule == CellRule::NumbersAndTotals && dc.ControlPersonalTip == eNumar &&
            dc.Agregare == aSuma)
            CommitTotal(c, texts_.ReadNumber(grid_.TextMatrix(row, c), true));
        ShowCell(row, c, v, rule);
    }
}

void GridController::FinishEdit(CellEditor& editor, bool clear) {
    const int32_t row = grid_.Row(), col = grid_.Col();
    bool ok = true;
    auto step = [&](auto&& f) {
        try {
            f();
        } catch (...) {
            ok = false;
        }
    };
    step([&] { view_->ProcessEvents(); });
    step([&] {
        if (!view_->FocusGrid()) ok = false;
    });
    if (clear) step([&] { EmptyEditor(editor); });
    step([&] { editor.Visible(false); });
    if (!ok) return;
    grid_.Row(row);
    grid_.Col(col);
    MoveNext();
}

void GridController::EmptyEditor(CellEditor& editor) {
    if (editor.EditorKind() == CellEditor::Kind::Value)
        static_cast<ValueCellEditor&>(editor).Goleste();
    else if (editor.EditorKind() == CellEditor::Kind::Code)
        static_cast<CodeCellEditor&>(editor).Goleste();
}

void GridController::ShowScrollBars() {
    view_->ScrollBars(3);
}

void GridController::CommitTotal(int32_t col, double oldValue) {
    ColumnDef& d = ColumnAt(col);
    const Variant v = Source().GetData(col, grid_.RowData(grid_.Row()));
    // A value the row set now holds as Null counts 0, so the old value still leaves.
    const double now = v.IsNull() ? 0 : locale_.ToNumber(v);
    const std::string total = GridTotals::AdjustTotal(
        Plus, Variant(grid_.TextMatrix(1, col)), Variant(now - oldValue), d.NrZecimale, locale_);
    grid_.TextMatrix(1, col, total);
    d.TotalAgregare = Variant(locale_.ReadNumber(total));
}

void GridController::EvaluateFormulas(int32_t col) {
    const int32_t row = grid_.Row();
    const int32_t record = grid_.RowData(row);
    if (record <= 0) return;
    const std::string ref = std::string("#").append(std::to_string(col)).append("#");
    for (int32_t i = 1; i < grid_.Cols(); ++i) {
        const ColumnDef& di = ColumnAt(i);
        if (!di.Formula || !GridTotals::ContainsText(di.DefinireFormula, ref)) continue;
        const double result = FormulaEvaluator::Evaluate(
            di.DefinireFormula, [&](int32_t field) { return Source().GetData(field, record); });
        const double old = locale_.ReadNumber(grid_.TextMatrix(row, i));
        grid_.TextMatrix(row, i, locale_.FormatNumber(result, di.NrZecimale));
        Source().SetData(i, record, Variant(locale_.ReadNumber(grid_.TextMatrix(row, i))), true);
        if (di.Agregare == aSuma) CommitTotal(i, old);
    }
}

}  // namespace quillet
