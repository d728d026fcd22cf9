// GridTableModel: shows a FlexGridModel to Qt's item views: one item per cell, the
// display text, back and fore colours (OLE colours through the palette), strike-through
// and alignment. Read-only: cells are edited by the grid's own editors, never through the
// view. It follows every change of the grid model (it is that model's listener) and tells
// the view when sizes or the current cell change. Owned by MyGrid; GUI thread only.
#pragma once

#include <QAbstractTableModel>

#include "controls/grid/internal/flex_grid_model.h"

namespace quillet {

class GridTableModel : public QAbstractTableModel, private FlexGridModel::Listener {
    Q_OBJECT

  public:
    explicit GridTableModel(FlexGridModel& grid, QObject* parent = nullptr);
    ~GridTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    FlexGridModel& Grid() { return grid_; }

  signals:
    void sizesChanged();        // widths, heights, fixed rows or alignments
    void currentCellChanged();  // the grid's Row or Col

  private:
    void BeginReset() override;
    void EndReset() override;
    void BeginInsertRows(int32_t first, int32_t last) override;
    void EndInsertRows() override;
    void CellsChanged(int32_t row0, int32_t col0, int32_t row1, int32_t col1) override;
    void LayoutChanged() override;
    void CurrentCellChanged() override;

    FlexGridModel& grid_;
    bool resetting_ = false;
};

}  // namespace quillet
