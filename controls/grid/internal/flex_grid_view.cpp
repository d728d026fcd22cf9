/*
 * Shows a FlexGridModel through a GridTableModel in a QTableView, and holds the fixed rows and
 * column in place with three overlay views on the same model. top_ follows horizontal scrolling,
 * left_ follows vertical scrolling, and corner_ stays put above both. ApplySizes copies the
 * model's twip sizes to all four views on every size change or reset, then places the overlays and
 * syncs the current cell. Current-cell changes flow in both directions, and following_ stops each
 * direction from echoing back into the other. Keys, double-clicks and right presses go to the
 * owner's callbacks.
 */
#include "controls/grid/internal/flex_grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include "controls/grid/internal/grid_table_model.h"
#include "controls/platform/keyboard.h"
#include "controls/platform/twips.h"

namespace quillet {

// Qt's headers, editing and multi-selection are switched off. Only the main view has scroll bars:
// their values are pushed to top_ horizontally and to left_ vertically, so each overlay scrolls
// along one axis only.
FlexGridView::FlexGridView(QWidget* parent) : QTableView(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setMouseTracking(true);
    top_ = MakeOverlay();
    left_ = MakeOverlay();
    corner_ = MakeOverlay();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(),
            &QScrollBar::setValue);
}

// Overlays have no scroll bars, focus or selection of their own and start hidden; PlaceOverlays
// shows those that have a size.
QTableView* FlexGridView::MakeOverlay() {
    auto* v = new QTableView(this);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->setFocusPolicy(Qt::NoFocus);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setFrameShape(QFrame::NoFrame);
    v->setWordWrap(false);
    // Clicks on fixed cells reach the grid as clicks on the grid.
    v->setAttribute(Qt::WA_TransparentForMouseEvents);
    v->hide();
    return v;
}

// All four views share one model, so a single change updates them all. Sizes are applied right
// away because the model may already hold rows.
void FlexGridView::SetGridModel(GridTableModel* model) {
    model_ = model;
    setModel(model);
    for (QTableView* v : {top_, left_, corner_}) v->setModel(model);
    connect(model, &GridTableModel::sizesChanged, this, &FlexGridView::ApplySizes);
    connect(model, &QAbstractItemModel::modelReset, this, &FlexGridView::ApplySizes);
    connect(model, &GridTableModel::currentCellChanged, this, &FlexGridView::FollowCurrentCell);
    ApplySizes();
}

void FlexGridView::ApplySizes() {
    if (!model_) return;
    const FlexGridModel& g = model_->Grid();
    for (QTableView* v : {static_cast<QTableView*>(this), top_, left_, corner_}) {
        for (int c = 0; c < g.Cols(); ++c) {
            const int w = Twips::ToPixels(g.ColWidth(c));
            // A width of 0 pixels hides the column instead of sizing it, in every view, so the
            // overlays keep lining up with the main view.
            v->setColumnHidden(c, w == 0);
            if (w > 0) v->setColumnWidth(c, w);
        }
        // Data rows share one height: it becomes the default, and only rows that differ
        // (the fixed ones) are sized one by one, so a large row set lays out at once.
        QHeaderView* rowsHeader = v->verticalHeader();
        rowsHeader->setMinimumSectionSize(1);
        // The first data row, at index FixedRows, gives the common height; with no data rows, 18
        // pixels is used. Heights below 1 pixel are raised to 1.
        const int common =
            g.Rows() > g.FixedRows() ? Twips::ToPixels(g.RowHeight(g.FixedRows())) : 18;
        rowsHeader->setDefaultSectionSize(std::max(1, common));
        for (int r = 0; r < g.Rows(); ++r) {
            const int h = std::max(1, Twips::ToPixels(g.RowHeight(r)));
            // Comparing first skips the per-row call for rows already at the default height, which
            // data rows of the common height are.
            if (h != rowsHeader->sectionSize(r)) v->setRowHeight(r, h);
        }
    }
    // The overlays are placed only now, because their sizes depend on the row heights and column
    // widths just set.
    PlaceOverlays();
    FollowCurrentCell();
}

void FlexGridView::SetFixedFont(const QFont& font) {
    for (QTableView* v : {top_, left_, corner_}) v->setFont(font);
}

void FlexGridView::SetFixedGrid(bool show, Qt::PenStyle style) {
    for (QTableView* v : {top_, left_, corner_}) {
        v->setShowGrid(show);
        v->setGridStyle(style);
    }
}

// Overlay sizes come from the main view's heights of the fixed rows and the visible width of the
// single fixed column. For example, one fixed row of 16 pixels and a fixed column of 60 give a top
// strip 16 high and a corner of 60 by 16. An overlay whose size is 0 is hidden.
void FlexGridView::PlaceOverlays() {
    if (!model_) return;
    const FlexGridModel& g = model_->Grid();
    const int fixedRows = g.FixedRows();
    const int fixedCols = g.FixedCols();
    int height = 0, width = 0;
    for (int r = 0; r < fixedRows && r < g.Rows(); ++r) height += rowHeight(r);
    for (int c = 0; c < fixedCols && c < g.Cols(); ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    const QRect vp = viewport()->geometry();
    top_->setGeometry(vp.x(), vp.y(), vp.width(), height);
    left_->setGeometry(vp.x(), vp.y(), width, vp.height());
    corner_->setGeometry(vp.x(), vp.y(), width, height);
    top_->setVisible(height > 0);
    left_->setVisible(width > 0);
    corner_->setVisible(height > 0 && width > 0);
    // A newly shown overlay would start at scroll 0; copying the main view's values keeps it
    // aligned with the scrolled cells.
    top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // corner_ goes on top, so the fixed corner cell covers the scrolled parts of top_ and left_
    // beneath it.
    corner_->raise();
}

void FlexGridView::FollowCurrentCell() {
    // Indexes outside the model are left alone. following_ is set around setCurrentIndex so that
    // currentChanged does not report this move back to the owner as the user's change.
    if (!model_ || following_) return;
    const FlexGridModel& g = model_->Grid();
    const QModelIndex want = model_->index(g.Row(), g.Col());
    if (want.isValid() && currentIndex() != want) {
        following_ = true;
        setCurrentIndex(want);
        following_ = false;
    }
}

void FlexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only moves the view makes by itself, such as clicks or arrow keys, reach onCurrentChanged.
    // The flag stops the owner's reaction from re-entering this handler.
    if (!following_ && current.isValid() && onCurrentChanged) {
        following_ = true;
        onCurrentChanged(current.row(), current.column());
        following_ = false;
    }
}

void FlexGridView::keyPressEvent(QKeyEvent* event) {
    const int ascii = Keyboard::KeyAsciiOf(*event);
    // Keys without a character (0) and Tab (9) go straight to Qt's navigation. Other keys go to
    // the owner first, and Qt sees them only when onKeyPress is unset or returns false.
    if (ascii != 0 && ascii != 9 && onKeyPress && onKeyPress(ascii)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex i = indexAt(event->position().toPoint());
    // The clicked cell becomes current before onDoubleClick runs, so the owner reads that cell.
    // The base handler is not called.
    if (i.isValid()) setCurrentIndex(i);
    if (onDoubleClick) onDoubleClick();
}

void FlexGridView::mousePressEvent(QMouseEvent* event) {
    // A right press is reported as button 2 and never reaches QTableView, so it leaves the current
    // cell where it is.
    if (event->button() == Qt::RightButton) {
        if (onMousePress) onMousePress(2, event->position().toPoint());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void FlexGridView::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so the viewport geometry is current before the overlays are
    // placed on it.
    QTableView::resizeEvent(event);
    PlaceOverlays();
}

bool FlexGridView::viewportEvent(QEvent* event) {
    // The whole text of a clipped cell as its tooltip; fixed cells never get one.
    if (event->type() == QEvent::ToolTip && model_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex i = indexAt(help->pos());
        const FlexGridModel& g = model_->Grid();
        if (i.isValid() && i.row() >= g.FixedRows() && i.column() >= g.FixedCols()) {
            // TextMatrix writes a pending number or date text here if the cell had not been read
            // yet.
            const QString text = QString::fromStdString(g.TextMatrix(i.row(), i.column()));
            // Measured in the control's own font, which the grid's Font does not change.
            const QWidget* control = parentWidget() ? parentWidget() : this;
            // The text's width in pixels is compared with the column's width; when the text fits,
            // any tooltip already shown is hidden.
            if (control->fontMetrics().horizontalAdvance(text) > columnWidth(i.column())) {
                QToolTip::showText(help->globalPos(), text, this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        // Returning true after ignore keeps the base view from showing a model tooltip for this
        // cell.
        return true;
    }
    return QTableView::viewportEvent(event);
}

}  // namespace quillet
