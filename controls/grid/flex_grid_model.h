// FlexGridModel: the grid's cells without a screen. A matrix of texts with fixed rows
// and one fixed column, a 32-bit RowData per row, per-cell back and fore colours (OLE
// 0x00BBGGRR or system colours; kNoColor for the view's default) and strike-through,
// column widths and alignments and row heights in twips, the current cell and the
// selected range, and a Redraw switch. The grid's controller owns one; the Qt table
// model shows it and is told of every change through a Listener.
// Indexes outside the grid raise error 9 (subscript out of range). Not thread-safe: the
// thread of the form that holds the grid.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillet {

class FlexGridModel {
  public:
    static constexpr uint32_t kNoColor = 0xFFFFFFFFu;
    static constexpr uint32_t kButtonFace = 0x8000000Fu;  // the system's button-face colour

    // Column alignments, the grid's own values (each vertically centred).
    static constexpr int32_t kAlignLeft = 1;
    static constexpr int32_t kAlignCenter = 4;
    static constexpr int32_t kAlignRight = 7;
    static constexpr int32_t kAlignGeneral = 9;

    struct Cell {
        std::string text;
        uint32_t back = kNoColor;
        uint32_t fore = kNoColor;
        int32_t alignment = -1;  // -1: the column's
        bool strike = false;
    };

    // Told of every change, so that a view can follow; Begin/End pairs bracket a change.
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void BeginReset() {}
        virtual void EndReset() {}
        virtual void BeginInsertRows(int32_t /*first*/, int32_t /*last*/) {}
        virtual void EndInsertRows() {}
        virtual void CellsChanged(int32_t /*row0*/, int32_t /*col0*/, int32_t /*row1*/,
                                  int32_t /*col1*/) {}
        virtual void LayoutChanged() {}  // widths, heights, fixed rows or alignment
        virtual void CurrentCellChanged() {}
    };

    FlexGridModel();

    void SetListener(Listener* listener) { listener_ = listener; }
    // Called at every change of the current cell, drawing on or off (the grid's
    // RowColChange).
    void OnCurrentCellChanged(std::function<void()> handler) { rowColChange_ = std::move(handler); }

    int32_t Rows() const { return rows_; }
    void Rows(int32_t rows);  // keeps the cells of the rows that stay
    int32_t Cols() const { return cols_; }
    void Cols(int32_t cols);
    int32_t FixedRows() const { return fixedRows_; }
    void FixedRows(int32_t fixedRows);
    int32_t FixedCols() const { return 1; }

    const std::string& TextMatrix(int32_t row, int32_t col) const;
    void TextMatrix(int32_t row, int32_t col, std::string text);
    const Cell& CellAt(int32_t row, int32_t col) const;

    int32_t RowData(int32_t row) const;
    void RowData(int32_t row, int32_t value);

    int32_t ColWidth(int32_t col) const;
    void ColWidth(int32_t col, int32_t twips);
    int32_t RowHeight(int32_t row) const;
    void RowHeight(int32_t row, int32_t twips);
    int32_t ColAlignment(int32_t col) const;
    void ColAlignment(int32_t col, int32_t alignment);

    // Formats on a rectangle of cells (inclusive bounds).
    void SetBackColor(int32_t row0, int32_t col0, int32_t row1, int32_t col1, uint32_t color);
    void SetForeColor(int32_t row0, int32_t col0, int32_t row1, int32_t col1, uint32_t color);
    void SetStrikeThrough(int32_t row0, int32_t col0, int32_t row1, int32_t col1, bool on);
    void SetCellAlignment(int32_t row, int32_t col, int32_t alignment);

    // The current cell; setting one outside the grid raises 9.
    int32_t Row() const { return row_; }
    void Row(int32_t row);
    int32_t Col() const { return col_; }
    void Col(int32_t col);
    int32_t ColSel() const { return colSel_; }
    void ColSel(int32_t col);
    const std::string& Text() const { return TextMatrix(row_, col_); }
    bool CellFontStrikeThrough() const { return CellAt(row_, col_).strike; }

    // Empties every cell's text and format (sizes, RowData and the current cell stay).
    void Clear();

    bool Redraw() const { return redraw_; }
    // While off, changes are not announced one by one; turning it on announces a reset
    // when anything changed meanwhile.
    void Redraw(bool on);

  private:
    void CheckCell(int32_t row, int32_t col) const;
    void CheckRow(int32_t row) const;
    void CheckCol(int32_t col) const;
    Cell& At(int32_t row, int32_t col) { return cells_[static_cast<size_t>(row) * cols_ + col]; }
    const Cell& At(int32_t row, int32_t col) const {
        return cells_[static_cast<size_t>(row) * cols_ + col];
    }
    void Changed(int32_t row0, int32_t col0, int32_t row1, int32_t col1);
    void Layout();
    void BeginReset();
    void EndReset();

    void CurrentChanged();

    Listener* listener_ = nullptr;
    std::function<void()> rowColChange_;
    int32_t rows_ = 0, cols_ = 0, fixedRows_ = 0;
    std::vector<Cell> cells_;
    std::vector<int32_t> rowData_, rowHeight_;
    std::vector<int32_t> colWidth_, colAlign_;
    int32_t row_ = 0, col_ = 0, colSel_ = 0;
    bool redraw_ = true, dirty_ = false;
};

}  // namespace quillet
