/*
 * Presents the FlexGridModel's cells to a Qt item view. rowCount, columnCount and data read the
 * grid on demand, mapping text, OLE colours, strike-through and alignment to Qt roles. As the
 * grid's listener, the model turns the grid's change notices into Qt's reset, insert and
 * dataChanged calls, and into the sizesChanged and currentCellChanged signals. Items can be
 * selected but not edited.
 */
#include "controls/grid/internal/grid_table_model.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "controls/platform/ole_color.h"

namespace quillet {
namespace {

// Alignments other than left, centre and right fall back to left, vertically centred.
Qt::Alignment ToQt(int32_t alignment) {
    switch (alignment) {
        case FlexGridModel::kAlignLeft:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case FlexGridModel::kAlignCenter:
            return Qt::AlignCenter;
        case FlexGridModel::kAlignRight:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

GridTableModel::GridTableModel(FlexGridModel& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {
    // The model is the grid's listener for its whole lifetime, and the destructor unregisters it
    // so the grid never calls a destroyed model.
    grid_.SetListener(this);
}

GridTableModel::~GridTableModel() {
    grid_.SetListener(nullptr);
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: any valid parent has no children.
    return parent.isValid() ? 0 : grid_.Rows();
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.Cols();
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= grid_.Rows() || index.column() >= grid_.Cols())
        return {};
    const int r = index.row(), c = index.column();
    const bool fixed = r < grid_.FixedRows() || c < grid_.FixedCols();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // Tooltips are asked for but answered empty.
            return role == Qt::DisplayRole ? QString::fromStdString(grid_.TextMatrix(r, c))
                                           : QVariant();
        case Qt::BackgroundRole: {
            const auto& cell = grid_.CellAt(r, c);
            if (cell.back != FlexGridModel::kNoColor) return OleColor::ToQColor(cell.back);
            // Fixed cells without their own back colour take the palette's button colour.
            if (fixed) return QApplication::palette().color(QPalette::Button);
            return {};
        }
        case Qt::ForegroundRole: {
            const auto& cell = grid_.CellAt(r, c);
            if (cell.fore != FlexGridModel::kNoColor) return OleColor::ToQColor(cell.fore);
            return {};
        }
        case Qt::FontRole: {
            if (!grid_.CellAt(r, c).strike) return {};
            QFont f;
            f.setStrikeOut(true);
            return f;
        }
        case Qt::TextAlignmentRole: {
            const auto& cell = grid_.CellAt(r, c);
            // A cell's own alignment, when it is not negative, wins over its column's alignment.
            const int32_t a = cell.alignment >= 0 ? cell.alignment : grid_.ColAlignment(c);
            return static_cast<int>(ToQt(a));
        }
        default:
            return {};
    }
}

void GridTableModel::BeginReset() {
    // resetting_ keeps a repeated BeginReset from calling beginResetModel twice, and EndReset does
    // nothing unless a reset was begun.
    if (resetting_) return;
    resetting_ = true;
    beginResetModel();
}

void GridTableModel::EndReset() {
    if (!resetting_) return;
    resetting_ = false;
    endResetModel();
    emit sizesChanged();
}

void GridTableModel::BeginInsertRows(int32_t first, int32_t last) {
    beginInsertRows({}, first, last);
}

void GridTableModel::EndInsertRows() {
    endInsertRows();
    emit sizesChanged();
}

void GridTableModel::CellsChanged(int32_t row0, int32_t col0, int32_t row1, int32_t col1) {
    // While a reset is open the view reloads everything at its end, so single cell changes are not
    // sent.
    if (resetting_) return;
    emit dataChanged(index(row0, col0), index(row1, col1));
}

void GridTableModel::LayoutChanged() {
    emit sizesChanged();
}

void GridTableModel::CurrentCellChanged() {
    emit currentCellChanged();
}

}  // namespace quillet
