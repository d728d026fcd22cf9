/*
 * Drives MyGrid end to end in a live Qt application: rows are bound through SursaDate and
 * SetareSursa answers for each column, then keys and clicks are sent and the results read back
 * through InfoCelula, the row set and the view's item model. MyGridTestAccess reaches the
 * controller, view and in-cell editors behind the control. Tests that send real keys show the grid
 * and wait for its window to become active, since key events reach only the focus widget of the
 * active window.
 */
#include "controls/grid/my_grid.h"
#include "controls/grid/my_grid_test_access.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "controls/control_cont.h"
#include "controls/control_personal.h"
#include "controls/grid/grid_test_support.h"
#include "controls/grid/internal/flex_grid_view.h"
#include "controls/grid/internal/grid_table_model.h"
#include "controls/grid/internal/grid_widget_editors.h"
#include "controls/line_edit.h"
#include "controls/my_combo.h"
#include "controls/platform/keyboard.h"

namespace quillet {
namespace {

using automation::Null;
using automation::Variant;
using namespace quillet::testing;

// The fatal tester stops at the first break of Qt's model contract, so binding, totals, appending,
// deleting and rebinding must each emit consistent signals. The 5 rows are the header, the totals
// row, two records and the new-record row. The totals cell of B reads "3,00": 1 + 2 with two
// decimals.
TEST(GridTableModel, PassesTheModelTesterThroughBindingEditingAndCommands) {
    Fixture f;
    GridTableModel model(f.grid.Grid());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.host.columns["A"] = Col(eControlPersonal, eText);
    f.host.columns["B"] = Col(eControlPersonal, eNumar, 2, true, aSuma);
    auto rows =
        std::make_shared<TestRows>(std::vector<std::string>{"A", "B"},
                                   std::vector<std::vector<Variant>>{{Variant("x"), Variant(1.0)},
                                                                     {Variant("y"), Variant(2.0)}});
    f.grid.PermitRandNou(true);
    f.grid.PermitDelete(true);
    f.grid.SursaDate(rows);
    f.grid.AreTotal(true);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "3,00");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "x");

    // A keystroke in the new-record row appends a row through the model's insert signals.
    f.grid.Grid().Row(4);
    f.grid.Grid().Col(1);
    // Row 4 is the new-record row. Its first change makes a record, so the count grows to 6 with a
    // fresh new-record row at 5. The typed 'z' reads back as "Z" once the editor loses focus.
    f.grid.OnKeyPress('z');
    f.grid.OnValueChange();
    EXPECT_EQ(model.rowCount(), 6);
    f.grid.OnValueLostFocus();
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), "Z");

    // After this press the menu's delete acts on the first record, row 2. Its data cells are
    // struck out, while the "Nr." column at 0 carries no font role.
    f.grid.OnMouseDown(2, 100, 300 + 285 + 10);
    f.grid.OnMenuDelete();
    EXPECT_TRUE(model.data(model.index(2, 1), Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::FontRole).isValid());
    // Binding again to one field with no records leaves the header, totals and new-record rows, 3
    // in all.
    f.grid.SursaDate(std::make_shared<TestRows>(std::vector<std::string>{"A"}));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(f.host.errors.empty());
}

// Shown is a visible, active grid. Its SetareSursa handler makes Bifa a check box, Suma a
// two-decimal number summed in the totals row and Den text, all editable. Numbers then read with a
// decimal comma, as "1,50".
struct Shown {
    MyGrid grid;
    std::shared_ptr<TestRows> rows = std::make_shared<TestRows>(
        std::vector<std::string>{"Den", "Suma", "Bifa"},
        std::vector<std::vector<Variant>>{{Variant("a"), Variant(1.5), Variant(true)},
                                          {Variant("b"), Variant(Null), Variant(false)}});
    std::vector<automation::AutomationError> errors;
    automation::Event<automation::AutomationError>::Subscription onError;
    automation::Event<SetareSursaArgs&>::Subscription onSetare;

    Shown() {
        onError = grid.HandlerError.Connect(
            [this](automation::AutomationError e) { errors.push_back(e); });
        onSetare = grid.SetareSursa.Connect([](SetareSursaArgs& a) {
            a.vTipControl = a.vNumeColoana == "Bifa" ? eCheckBx : eControlPersonal;
            a.vControlPersonalTip = a.vNumeColoana == "Suma" ? eNumar : eText;
            a.vNrZecimale = 2;
            a.vEnableEdit = true;
            a.vLatime = 1200;
            a.vAgregare = a.vNumeColoana == "Suma" ? aSuma : aNimic;
        });
        MyGridTestAccess::Controller(grid).Locale(GridLocale(",", ".", "."));
        grid.resize(400, 300);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
};

// The totals cell of Suma reads "1,50": 1.5 plus the second record's Null, which adds nothing. Row
// 0 holds the headers, with "Nr." over the numbering column.
TEST(MyGridWidget, TypingEditsACellAndEnterCommitsIt) {
    Shown s;
    s.grid.AreTotal(true);
    s.grid.PermitRandNou(true);
    s.grid.SursaDate(s.rows);
    ASSERT_TRUE(s.grid.AreSursaDate());
    EXPECT_EQ(s.grid.InfoCelula(0, 0), "Nr.");
    EXPECT_EQ(s.grid.InfoCelula(1, 2), "1,50");
    MyGridTestAccess::Grid(s.grid)->setFocus();
    QApplication::processEvents();

    ControlPersonal* editor = MyGridTestAccess::Editors(s.grid).ValueWidget();
    // A letter typed on the grid opens the value editor seeded with it. The editor lies over the
    // current cell, the first record's Den at model row 2, column 1.
    QTest::keyClick(MyGridTestAccess::Grid(s.grid), Qt::Key_Q);
    QApplication::processEvents();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(automation::CStr(editor->Valoare()), "Q");
    // The editor lies over the current cell.
    const QRect cell = MyGridTestAccess::Grid(s.grid)->visualRect(
        MyGridTestAccess::Grid(s.grid)->model()->index(2, 1));
    const QPoint at = MyGridTestAccess::Grid(s.grid)->viewport()->mapTo(&s.grid, cell.topLeft());
    EXPECT_NEAR(editor->geometry().left(), at.x() - 1, 1);

    // Enter in the editor moves the focus on, which commits the value.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The focus move and the commit it causes are left to the event loop, run twice here. The
    // commit writes field 1 of record 1 and moves the current cell on to column 2, as Tab would.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(s.rows->At(1, 1), Variant("Q"));
    EXPECT_EQ(s.grid.InfoCelula(2, 1), "Q");
    EXPECT_EQ(s.grid.ColoanaGrid(), 2);
    // gtest streams errors.front() only when the expectation fails, that is only when errors is
    // not empty.
    EXPECT_TRUE(s.errors.empty()) << s.errors.front().Description();
}

TEST(MyGridWidget, RowMenuDeletesThroughTheHost) {
    Shown s;
    s.grid.AreTotal(true);
    s.grid.PermitDelete(true);
    s.grid.SursaDate(s.rows);
    std::vector<std::string> keys;
    auto sub = s.grid.PermitDeleteFromToolbar.Connect([&](std::string key, bool& allow) {
        keys.push_back(key);
        allow = true;
    });
    // A right click on the "Nr." cell of the second record.
    FlexGridView* fg = MyGridTestAccess::Grid(s.grid);
    const QRect cell = fg->visualRect(fg->model()->index(3, 0));
    // Model row 3, column 0 is the second record's "Nr." cell. With PermitDelete set, delete
    // (index 2) is enabled and undelete (index 3) is not, since nothing is deleted yet.
    QTest::mouseClick(fg->viewport(), Qt::RightButton, {}, cell.center());
    QMenu* menu = s.grid.RowMenu();
    ASSERT_TRUE(menu->isVisible());
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Select");
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[3]->isEnabled());
    // Delete asks the host once, then marks record 2 deleted and strikes its cells out. The total
    // stays "1,50" either way, since that record's Suma is Null.
    actions[2]->trigger();
    menu->hide();
    EXPECT_EQ(keys, std::vector<std::string>{":2"});
    EXPECT_TRUE(s.rows->IsDeleted(2));
    EXPECT_EQ(s.grid.InfoCelula(1, 2), "1,50");
    EXPECT_TRUE(
        fg->model()->data(fg->model()->index(3, 1), Qt::FontRole).value<QFont>().strikeOut());
}

// Only settings changed from their defaults reach the bag, so a new grid writes nothing. The bag
// keeps its own order, HighLight before GridLines, not the order of setting. The rejected
// TextStyle throws and sends no notice.
TEST(MyGridWidget, PropertiesRoundTripThroughTheBag) {
    MyGrid a;
    PropertyBag empty;
    a.WriteProperties(empty);
    EXPECT_TRUE(empty.IsEmpty());
    std::vector<std::string> changed;
    auto sub = a.PropertyChanged.Connect([&](std::string n) { changed.push_back(n); });
    a.PermitRandNou(true);
    a.AreTotal(true);
    a.Titlu("Diagnostice");
    a.GridLines(flexGridDots);
    a.HighLight(flexHighlightAlways);
    EXPECT_THROW(a.TextStyle(static_cast<TypeValueTextStyle>(9)), automation::AutomationError);
    EXPECT_EQ(changed, (std::vector<std::string>{"PermitRandNou", "AreTotal", "Titlu", "GridLines",
                                                 "HighLight"}));
    // Unbound, with AreTotal and PermitRandNou set, the grid has 3 rows: the header and totals
    // rows, both fixed, and the new-record row.
    EXPECT_EQ(MyGridTestAccess::Controller(a).Grid().Rows(), 3);
    EXPECT_EQ(MyGridTestAccess::Controller(a).Grid().FixedRows(), 2);
    PropertyBag bag;
    a.WriteProperties(bag);
    EXPECT_EQ(bag.Names(), (std::vector<std::string>{"PermitRandNou", "AreTotal", "Titlu",
                                                     "HighLight", "GridLines"}));

    MyGrid b;
    // Passing through JSON also checks the bag's text form. Settings never written keep their
    // defaults in b, and AreTotal from the bag sets up both fixed rows again.
    b.ReadProperties(PropertyBag::FromJson(bag.ToJson()));
    EXPECT_TRUE(b.PermitRandNou());
    EXPECT_FALSE(b.PermitDelete());
    EXPECT_TRUE(b.AreTotal());
    EXPECT_EQ(b.Titlu(), "Diagnostice");
    EXPECT_EQ(b.GridLines(), flexGridDots);
    EXPECT_EQ(b.GridLinesFixed(), flexGridFlat);
    EXPECT_EQ(b.HighLight(), flexHighlightAlways);
    EXPECT_EQ(MyGridTestAccess::Controller(b).Grid().FixedRows(), 2);
}

// At flexHighlightNever the view's highlight colour equals its base colour, so a selected cell
// draws as unselected.
TEST(MyGridProperties, ANewGridDrawsItsDefaultHighlight) {
    // A grid made in code, never loaded, must look as its HighLight setting says.
    MyGrid grid;
    ASSERT_EQ(grid.HighLight(), flexHighlightNever);
    const QPalette p = MyGridTestAccess::Grid(grid)->palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight),
              p.color(QPalette::Active, QPalette::Base));
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

// Typing D picks Doi. The cell stores "2|Doi" and shows "Doi", and the combo keeps id 2. Without a
// totals row, model row 1 is the first record.
TEST(MyGridWidget, TypedLetterPicksAComboItemAndCommitsIt) {
    MyGrid grid;
    auto rows = std::make_shared<testing::TestRows>(
        std::vector<std::string>{"Tip"},
        std::vector<std::vector<automation::Variant>>{{automation::Variant("1|Unu")}});
    auto sub = grid.SetareSursa.Connect([](SetareSursaArgs& a) {
        a.vTipControl = eComboBx;
        a.vEnableEdit = true;
        a.vLatime = 1500;
        a.vSirCombo = "1&Unu|2&Doi|";
    });
    grid.resize(300, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.SursaDate(rows);
    MyGridTestAccess::Grid(grid)->setFocus();
    QTest::keyClick(MyGridTestAccess::Grid(grid), Qt::Key_D);
    QApplication::processEvents();
    EXPECT_EQ(rows->At(1, 1), automation::Variant("2|Doi"));
    EXPECT_EQ(grid.InfoCelula(1, 1), "Doi");
    EXPECT_EQ(MyGridTestAccess::Controller(grid).Ids().GetComboRowId(0, 0), 2);
    EXPECT_TRUE(MyGridTestAccess::Editors(grid).ComboWidget(0)->isVisible());
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

TEST(MyGridWidget, CodePickerAsksTheHostAndCommitsOnLeaving) {
    MyGrid grid;
    auto rows = std::make_shared<testing::TestRows>(
        std::vector<std::string>{"Cont"},
        std::vector<std::vector<automation::Variant>>{{automation::Variant("5121")}});
    auto sub = grid.SetareSursa.Connect([](SetareSursaArgs& a) {
        a.vTipControl = eCont;
        a.vEnableEdit = true;
        a.vLatime = 1500;
    });
    std::vector<std::string> asked;
    auto ask = grid.CautaAnalitic.Connect([&](std::string cont, std::string& answer) {
        asked.push_back(cont);
        answer = "";
    });
    grid.PermitRandNou(true);
    grid.resize(300, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.SursaDate(rows);
    MyGridTestAccess::Controller(grid).Grid().Row(2);  // the new-record row
    MyGridTestAccess::Grid(grid)->setFocus();
    QTest::keyClick(MyGridTestAccess::Grid(grid),
                    Qt::Key_Space);  // opens the picker seeded, as a double-click
    QApplication::processEvents();
    ControlCont* picker = MyGridTestAccess::Editors(grid).CodeWidget();
    ASSERT_TRUE(picker->isVisible());
    // The "." after "401" makes the grid ask the host through CautaAnalitic with the code before
    // it. The empty answer still leaves "401" to be committed.
    QTest::keyClicks(picker->TextBox(), "401.");
    EXPECT_EQ(asked, std::vector<std::string>{"401"});
    EXPECT_EQ(MyGridTestAccess::Controller(grid).Grid().RowData(2),
              2);  // numbered at the first change
    // Returning the focus to the grid commits the picker. Field 1 of the new record 2 then holds
    // "401", its "Nr." cell shows 2 and the picker hides.
    MyGridTestAccess::Grid(grid)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows->At(1, 2), automation::Variant("401"));
    EXPECT_EQ(grid.InfoCelula(2, 0), "2");
    EXPECT_FALSE(picker->isVisible());
}

}  // namespace
}  // namespace quillet
