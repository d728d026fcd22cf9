// FlexGridView: the grid's table on screen: a QTableView over a GridTableModel whose fixed
// rows and fixed column stay in place while the rest scrolls (three overlay views share
// the model and follow the main one's sizes and scrolling). Headers are the fixed cells
// themselves, so Qt's own headers are hidden. Keys, double-clicks and mouse presses are
// handed to the owner through callbacks, which must not throw. Owned by MyGrid (a Qt
// child); GUI thread only.
#pragma once

#include <functional>

#include <QTableView>

namespace quillet {

class GridTableModel;

class FlexGridView : public QTableView {
    Q_OBJECT

  public:
    explicit FlexGridView(QWidget* parent = nullptr);

    void SetGridModel(GridTableModel* model);
    // Applies the grid model's sizes (twips), hidden columns and frozen rows/column.
    void ApplySizes();
    // Makes the view's current cell the grid's Row and Col.
    void FollowCurrentCell();
    // The font and grid lines of the fixed cells.
    void SetFixedFont(const QFont& font);
    void SetFixedGrid(bool show, Qt::PenStyle style);

    std::function<bool(int keyAscii)> onKeyPress;  // true when the key was taken
    std::function<void()> onDoubleClick;
    std::function<void(int button, QPoint pos)> onMousePress;
    std::function<void(int row, int col)> onCurrentChanged;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool viewportEvent(QEvent* event) override;

  private:
    QTableView* MakeOverlay();
    void PlaceOverlays();

    GridTableModel* model_ = nullptr;
    QTableView* top_ = nullptr;     // fixed rows
    QTableView* left_ = nullptr;    // fixed column
    QTableView* corner_ = nullptr;  // both
    bool following_ = false;
};

}  // namespace quillet
