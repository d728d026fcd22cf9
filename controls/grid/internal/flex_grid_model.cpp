/*
 * Keeps the grid's cells column by column and tells a Listener of each change. While Redraw is off
 * it only marks the model dirty, so that turning drawing back on announces one reset. Rows and
 * Cols resize every per-column array together with the per-row and per-column vectors, then clamp
 * the current cell and fixed rows into the new bounds. Cell setters check their indexes first,
 * raising subscript out of range, and report the changed rectangle through Changed; size and
 * alignment setters go through Layout. Number and date cells stay pending until a read calls
 * Resolve.
 */
#include "controls/grid/internal/flex_grid_model.h"

#include <algorithm>
#include <cstring>

#include "platform/automation/automation_error.h"

namespace quillet {
namespace {

// Twips given to rows and columns as they are added; rows and columns that already exist keep
// their sizes.
constexpr int32_t kDefaultRowHeight = 240;
constexpr int32_t kDefaultColWidth = 960;

}  // namespace

void FlexGridModel::OutOfRange() {
    automation::RaiseError(automation::errors::kSubscriptOutOfRange);
}

// The order matters. Cols comes first while rows_ is 0, so new columns start empty, and Rows(2)
// then sizes every one of them through the reset path. FixedRows(1) must follow Rows because it
// needs fixedRows < rows. Row and Col then move the current cell off the fixed row and column.
FlexGridModel::FlexGridModel() {
    Cols(2);
    Rows(2);
    FixedRows(1);
    Row(1);
    Col(1);
}

// Paired with EndReset around each size change. dirty_ is set even while drawing is on; EndReset
// clears it only when it can announce the reset, so with Redraw off the change waits for
// Redraw(true).
void FlexGridModel::BeginReset() {
    if (redraw_ && listener_) listener_->BeginReset();
    dirty_ = true;
}
void FlexGridModel::EndReset() {
    if (redraw_) {
        dirty_ = false;
        if (listener_) listener_->EndReset();
    }
}

// Growing a drawn grid that has a listener announces only the inserted rows: going from 3 to 5
// rows announces rows 3..4. Shrinking, the first sizing, or any change with drawing off resets the
// whole view. New rows get RowData 0, the default height and empty cells; rows that stay keep
// their cells.
void FlexGridModel::Rows(int32_t rows) {
    if (rows < 1) OutOfRange();
    if (rows == rows_) return;
    if (rows > rows_ && rows_ > 0 && redraw_ && listener_) {
        listener_->BeginInsertRows(rows_, rows - 1);
        rows_ = rows;
        for (auto& column : columns_) column.Resize(static_cast<size_t>(rows_));
        rowData_.resize(rows_, 0);
        rowHeight_.resize(rows_, kDefaultRowHeight);
        listener_->EndInsertRows();
    } else {
        BeginReset();
        rows_ = rows;
        for (auto& column : columns_) column.Resize(static_cast<size_t>(rows_));
        rowData_.resize(rows_, 0);
        rowHeight_.resize(rows_, kDefaultRowHeight);
        // Keeps at least one non-fixed row: shrinking to 2 rows with 3 fixed leaves 1 fixed row.
        if (rows_ > 0 && fixedRows_ >= rows_) fixedRows_ = rows_ - 1;
        EndReset();
    }
    // The current row moves only when it fell off the end, and no current-cell event is sent for
    // that move.
    if (row_ >= rows_) row_ = rows_ - 1;
    if (!redraw_) dirty_ = true;
}

// Any change in the column count resets the view. resize keeps the first columns' data, and only
// columns past the old count are sized to rows_, since resize creates them empty. New columns get
// the default width and general alignment.
void FlexGridModel::Cols(int32_t cols) {
    if (cols < 1) OutOfRange();
    if (cols == cols_) return;
    BeginReset();
    const size_t old = columns_.size();
    columns_.resize(static_cast<size_t>(cols));
    for (size_t c = old; c < columns_.size(); ++c) columns_[c].Resize(static_cast<size_t>(rows_));
    cols_ = cols;
    colWidth_.resize(cols_, kDefaultColWidth);
    colAlign_.resize(cols_, kAlignGeneral);
    if (col_ >= cols_) col_ = cols_ - 1;
    if (colSel_ >= cols_) colSel_ = cols_ - 1;
    EndReset();
}

void FlexGridModel::FixedRows(int32_t fixedRows) {
    if (fixedRows < 0 || fixedRows >= rows_) OutOfRange();
    if (fixedRows == fixedRows_) return;
    fixedRows_ = fixedRows;
    if (row_ < fixedRows_ && fixedRows_ < rows_) row_ = fixedRows_;
    Layout();
}

// Used for texts over 16 bytes. When the text fits the cell's capacity it is copied into the
// existing buffer after resize, so rebinding texts of similar lengths allocates nothing.
void FlexGridModel::ColumnWriter::LongText(std::string& cell, std::string_view text) {
    if (text.size() <= cell.capacity()) {
        cell.resize(text.size());
        std::memcpy(cell.data(), text.data(), text.size());
    } else {
        cell.assign(text);
    }
}

// All five arrays must stay at rows_ entries, because cells are indexed into each of them by row.
// New cells are empty, not pending, hold value 0 and have the default format.
void FlexGridModel::Column::Resize(size_t rows) {
    text.resize(rows);
    pending.resize(rows, Pending::None);
    value.resize(rows, 0);
    decimals.resize(rows, 0);
    format.resize(rows);
}

// Runs on reads, so it is const and writes only the mutable text and pending arrays. Without a
// locale, a default GridLocale is used. A Number cell holding 3.5 with 2 decimals gets the text
// FormatNumber(3.5, 2) and stops being pending, so later reads return that stored text.
void FlexGridModel::Resolve(int32_t row, int32_t col) const {
    const Column& column = columns_[col];
    const Pending pending = column.pending[row];
    if (pending == Pending::None) return;
    static const GridLocale fallback;
    const GridLocale& loc = locale_ ? *locale_ : fallback;
    column.text[row] = pending == Pending::Number
                           ? loc.FormatNumber(column.value[row], column.decimals[row])
                           : loc.FormatCellDate(automation::OleDate{column.value[row]});
    column.pending[row] = Pending::None;
}

const std::string& FlexGridModel::TextMatrix(int32_t row, int32_t col) const {
    // The check comes before Resolve, because Resolve indexes without checking.
    CheckCell(row, col);
    Resolve(row, col);
    return columns_[col].text[row];
}

void FlexGridModel::TextMatrix(int32_t row, int32_t col, std::string text) {
    CheckCell(row, col);
    Column& column = columns_[col];
    column.text[row] = std::move(text);
    // Clearing the pending mark stops a later read from overwriting this text with a deferred
    // number or date.
    column.pending[row] = Pending::None;
    Changed(row, col, row, col);
}

void FlexGridModel::ClearRows(int32_t row0, int32_t row1) {
    // An empty range returns before any check. Pending marks are cleared too, so a cleared cell
    // never turns back into its old number on the next read. The reported change covers every
    // column.
    if (row0 > row1) return;
    CheckRow(row0);
    CheckRow(row1);
    for (auto& column : columns_) {
        for (int32_t r = row0; r <= row1; ++r)
            column.text[static_cast<size_t>(r)].clear();  // keeps the buffer for the next text
        std::fill(column.pending.begin() + row0, column.pending.begin() + row1 + 1, Pending::None);
        std::fill(column.format.begin() + row0, column.format.begin() + row1 + 1, CellFormat{});
    }
    Changed(row0, 0, row1, cols_ - 1);
}

void FlexGridModel::ClearFormats() {
    for (auto& column : columns_)
        std::fill(column.format.begin(), column.format.end(), CellFormat{});
    // rows_ and cols_ are at least 1 after construction, so this rectangle is never empty.
    Changed(0, 0, rows_ - 1, cols_ - 1);
}

FlexGridModel::CellFormat FlexGridModel::CellAt(int32_t row, int32_t col) const {
    CheckCell(row, col);
    return columns_[col].format[row];
}

int32_t FlexGridModel::ColWidth(int32_t col) const {
    CheckCol(col);
    return colWidth_[col];
}

void FlexGridModel::ColWidth(int32_t col, int32_t twips) {
    CheckCol(col);
    // Negative widths become 0; the view hides a column whose width comes to 0 pixels.
    colWidth_[col] = std::max(0, twips);
    Layout();
}

int32_t FlexGridModel::RowHeight(int32_t row) const {
    CheckRow(row);
    return rowHeight_[row];
}

void FlexGridModel::RowHeight(int32_t row, int32_t twips) {
    CheckRow(row);
    rowHeight_[row] = std::max(0, twips);
    Layout();
}

void FlexGridModel::RowHeights(int32_t row0, int32_t row1, int32_t twips) {
    if (row0 > row1) return;
    CheckRow(row0);
    CheckRow(row1);
    // One Layout covers the whole range instead of one per row.
    std::fill(rowHeight_.begin() + row0, rowHeight_.begin() + row1 + 1, std::max(0, twips));
    Layout();
}

int32_t FlexGridModel::ColAlignment(int32_t col) const {
    CheckCol(col);
    return colAlign_[col];
}

void FlexGridModel::ColAlignment(int32_t col, int32_t alignment) {
    CheckCol(col);
    colAlign_[col] = alignment;
    Layout();
}

void FlexGridModel::SetBackColor(int32_t row0, int32_t col0, int32_t row1, int32_t col1,
                                 uint32_t color) {
    CheckCell(row0, col0);
    CheckCell(row1, col1);
    for (int32_t c = col0; c <= col1; ++c)
        for (int32_t r = row0; r <= row1; ++r) Format(r, c).back = color;
    Changed(row0, col0, row1, col1);
}

// Arguments come rows first, then columns, unlike SetBackColor. With row0 = 1 and row1 = 6, rows
// 1, 3 and 5 are coloured, while the reported change covers the whole rectangle.
void FlexGridModel::SetBackColorEveryOtherRow(int32_t row0, int32_t row1, int32_t col0,
                                              int32_t col1, uint32_t color) {
    if (row0 > row1) return;
    CheckCell(row0, col0);
    CheckCell(row1, col1);
    for (int32_t c = col0; c <= col1; ++c)
        for (int32_t r = row0; r <= row1; r += 2) Format(r, c).back = color;
    Changed(row0, col0, row1, col1);
}

void FlexGridModel::SetForeColor(int32_t row0, int32_t col0, int32_t row1, int32_t col1,
                                 uint32_t color) {
    CheckCell(row0, col0);
    CheckCell(row1, col1);
    for (int32_t r = row0; r <= row1; ++r)
        for (int32_t c = col0; c <= col1; ++c) Format(r, c).fore = color;
    Changed(row0, col0, row1, col1);
}

void FlexGridModel::SetStrikeThrough(int32_t row0, int32_t col0, int32_t row1, int32_t col1,
                                     bool on) {
    CheckCell(row0, col0);
    CheckCell(row1, col1);
    for (int32_t r = row0; r <= row1; ++r)
        for (int32_t c = col0; c <= col1; ++c) Format(r, c).strike = on;
    Changed(row0, col0, row1, col1);
}

void FlexGridModel::SetCellAlignment(int32_t row, int32_t col, int32_t alignment) {
    CheckCell(row, col);
    Format(row, col).alignment = static_cast<int8_t>(alignment);
    Changed(row, col, row, col);
}

void FlexGridModel::Row(int32_t row) {
    CheckRow(row);
    if (row == row_) return;
    row_ = row;
    CurrentChanged();
}

void FlexGridModel::Col(int32_t col) {
    CheckCol(col);
    if (col == col_) return;
    col_ = col;
    // Moving the column also moves ColSel to it; setting ColSel alone moves neither the current
    // cell nor sends an event.
    colSel_ = col;
    CurrentChanged();
}

void FlexGridModel::CurrentChanged() {
    // The view is told only while drawing is on, but the RowColChange handler runs either way.
    if (redraw_ && listener_) listener_->CurrentCellChanged();
    if (rowColChange_) rowColChange_();
}

void FlexGridModel::ColSel(int32_t col) {
    CheckCol(col);
    colSel_ = col;
}

void FlexGridModel::Clear() {
    ClearRows(0, rows_ - 1);
}  // keeps the texts' buffers

// Turning drawing on after changes sends one empty reset pair, so the view rereads everything.
// Turning it off, or on with nothing changed, sends nothing.
void FlexGridModel::Redraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (on && dirty_) {
        dirty_ = false;
        if (listener_) {
            listener_->BeginReset();
            listener_->EndReset();
        }
    }
}

void FlexGridModel::Announce(int32_t row0, int32_t col0, int32_t row1, int32_t col1) {
    if (listener_) listener_->CellsChanged(row0, col0, row1, col1);
}

// While drawing is off, layout changes are only marked dirty and surface as the reset announced
// when Redraw turns on.
void FlexGridModel::Layout() {
    if (!redraw_) {
        dirty_ = true;
        return;
    }
    if (listener_) listener_->LayoutChanged();
}

}  // namespace quillet
