// FlexGridModel: the grid's cells without a screen. A matrix of texts with fixed rows
// and one fixed column, a 32-bit RowData per row, per-cell back and fore colours (OLE
// 0x00BBGGRR or system colours; kNoColor for the view's default) and strike-through,
// column widths and alignments and row heights in twips, the current cell and the
// selected range, and a Redraw switch. The grid's controller owns one; the Qt table
// model shows it and is told of every change through a Listener.
// Indexes outside the grid raise error 9 (subscript out of range). Not thread-safe: the
// thread of the form that holds the grid.
// A binding may hand a cell a number or a date instead of its text; the text is written
// with the grid's locale when the cell is first read, so that a large row set binds
// without formatting cells that nobody looks at.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/grid/internal/grid_locale.h"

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

    // How a cell is drawn.
    struct CellFormat {
        uint32_t back = kNoColor;
        uint32_t fore = kNoColor;
        int8_t alignment = -1;  // -1: the column's
        bool strike = false;
    };

  private:
    // What a cell's text waits for: nothing, or the number or date it is written from.
    enum class Pending : uint8_t { None, Number, Date };
    // One column's cells, one array per part, so that a binding touches only what it
    // writes: a text cell its text and kind, a number or date cell its value and kind.
    // The text of a pending cell is stale until Resolve writes it.
    struct Column {
        mutable std::vector<std::string> text;
        mutable std::vector<Pending> pending;
        std::vector<double> value;
        std::vector<uint8_t> decimals;
        std::vector<CellFormat> format;  // apart, so that formats reset in bulk
        void Resize(size_t rows);
    };

  public:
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
    CellFormat CellAt(int32_t row, int32_t col) const;
    // Writes the cells of one column, rows row0..row1, afresh in one pass: what a binding
    // does to a column of data cells. The range is checked and the change recorded once;
    // the formats stay (a binding resets them apart, with ClearFormats). Valid until the
    // grid's size changes.
    class ColumnWriter {
      public:
        // i counts from row0.
        void Text(int32_t i, std::string_view text) const;
        void Number(int32_t i, double value, int decimals) const;
        void Date(int32_t i, double oleDate) const;

      private:
        friend class FlexGridModel;
        static void LongText(std::string& cell, std::string_view text);
        ColumnWriter(Column& column, int32_t row0)
            : text_(column.text.data() + row0),
              pending_(column.pending.data() + row0),
              value_(column.value.data() + row0),
              decimals_(column.decimals.data() + row0) {}
        std::string* text_;
        Pending* pending_;
        double* value_;
        uint8_t* decimals_;
    };
    ColumnWriter WriteColumn(int32_t col, int32_t row0, int32_t row1);
    // Empties the texts and formats of rows row0..row1.
    void ClearRows(int32_t row0, int32_t row1);
    // Every cell's format back to none, at once.
    void ClearFormats();
    // The locale of deferred texts; the model keeps a pointer, the owner keeps the locale.
    void Locale(const GridLocale* locale) { locale_ = locale; }

    int32_t RowData(int32_t row) const {
        CheckRow(row);
        return rowData_[row];
    }
    void RowData(int32_t row, int32_t value) {
        CheckRow(row);
        rowData_[row] = value;
    }

    int32_t ColWidth(int32_t col) const;
    void ColWidth(int32_t col, int32_t twips);
    int32_t RowHeight(int32_t row) const;
    void RowHeight(int32_t row, int32_t twips);
    // Rows row0..row1 get one height.
    void RowHeights(int32_t row0, int32_t row1, int32_t twips);
    int32_t ColAlignment(int32_t col) const;
    void ColAlignment(int32_t col, int32_t alignment);

    // Formats on a rectangle of cells (inclusive bounds).
    void SetBackColor(int32_t row0, int32_t col0, int32_t row1, int32_t col1, uint32_t color);
    // Rows row0, row0 + 2, ... up to row1.
    void SetBackColorEveryOtherRow(int32_t row0, int32_t row1, int32_t col0, int32_t col1,
                                   uint32_t color);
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
    void CheckCell(int32_t row, int32_t col) const {
        if (row < 0 || row >= rows_ || col < 0 || col >= cols_) OutOfRange();
    }
    void CheckRow(int32_t row) const {
        if (row < 0 || row >= rows_) OutOfRange();
    }
    void CheckCol(int32_t col) const {
        if (col < 0 || col >= cols_) OutOfRange();
    }
    [[noreturn]] static void OutOfRange();
    CellFormat& Format(int32_t row, int32_t col) { return columns_[col].format[row]; }
    // Writes a pending number or date into the cell's text.
    void Resolve(int32_t row, int32_t col) const;
    void Changed(int32_t row0, int32_t col0, int32_t row1, int32_t col1) {
        if (!redraw_) {
            dirty_ = true;
            return;
        }
        Announce(row0, col0, row1, col1);
    }
    void Announce(int32_t row0, int32_t col0, int32_t row1, int32_t col1);
    void Layout();
    void BeginReset();
    void EndReset();

    void CurrentChanged();

    const GridLocale* locale_ = nullptr;
    Listener* listener_ = nullptr;
    std::function<void()> rowColChange_;
    int32_t rows_ = 0, cols_ = 0, fixedRows_ = 0;
    // By column: a column is filled in one pass, and a row is added at the end of each.
    std::vector<Column> columns_;
    std::vector<int32_t> rowData_, rowHeight_;
    std::vector<int32_t> colWidth_, colAlign_;
    int32_t row_ = 0, col_ = 0, colSel_ = 0;
    bool redraw_ = true, dirty_ = false;
};

// The binding writes every data cell through the column writer; inline, so that it pays
// no call.
inline void FlexGridModel::ColumnWriter::Text(int32_t i, std::string_view text) const {
    std::string& cell = text_[i];
    // Rebinding writes texts of about the same length into the same buffers. Cell texts
    // are mostly short: up to 16 bytes are copied in place of a library call.
    const size_t n = text.size();
    if (n > 16) {
        LongText(cell, text);
    } else {
        cell.resize(n);
        char* const to = cell.data();
        const char* const from = text.data();
        if (n >= 8) {
            uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4) {
            uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    pending_[i] = Pending::None;
}

inline void FlexGridModel::ColumnWriter::Number(int32_t i, double value, int decimals) const {
    value_[i] = value;
    decimals_[i] = static_cast<uint8_t>(std::clamp(decimals, 0, 255));
    pending_[i] = Pending::Number;
}

inline void FlexGridModel::ColumnWriter::Date(int32_t i, double oleDate) const {
    value_[i] = oleDate;
    pending_[i] = Pending::Date;
}

inline FlexGridModel::ColumnWriter FlexGridModel::WriteColumn(int32_t col, int32_t row0,
                                                              int32_t row1) {
    CheckCol(col);
    if (row0 <= row1) {
        CheckRow(row0);
        CheckRow(row1);
        Changed(row0, col, row1, col);
    }
    return ColumnWriter(columns_[col], row0);
}

}  // namespace quillet
