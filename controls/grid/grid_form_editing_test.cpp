// In-cell editing as a user does it, through the real widgets, on a form where a field comes
// before the grid and a button after it (so a Tab that left the grid would land somewhere).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/control_cont.h"
#include "controls/control_personal.h"
#include "controls/grid/grid_test_support.h"
#include "controls/grid/internal/data_combo_box.h"
#include "controls/grid/internal/flex_grid_view.h"
#include "controls/grid/internal/grid_widget_editors.h"
#include "controls/grid/my_grid.h"
#include "controls/grid/my_grid_test_access.h"
#include "controls/my_combo.h"
#include "controls/platform/locale_info.h"
#include "controls/queued_keys_test_util.h"
#include "controls/widget_test_util.h"
#include "platform/automation/ole_date.h"

namespace quillet {
namespace {

using automation::Variant;
using test_support::Press;
using test_support::Type;
using testing::TestRows;

constexpr int kDen = 1, kNr = 2, kData = 3, kTip = 4, kBifa = 5, kCont = 6, kMedic = 7, kSel = 8;

struct Form {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    MyGrid* grid = new MyGrid(&window);
    QPushButton* after = new QPushButton("OK", &window);
    std::shared_ptr<TestRows> rows = std::make_shared<TestRows>(
        std::vector<std::string>{"Den", "Nr", "Data", "Tip", "Bifa", "Cont", "Medic", "Sel"},
        std::vector<std::vector<Variant>>{
            {Variant("a"), Variant(1.0), Variant(automation::DateSerial(2024, 3, 5)),
             Variant("1|Unu"), Variant(false), Variant("5121"), Variant("1|Ana"), Variant("7|ABC")},
            {Variant("b"), Variant(2.0), Variant(automation::DateSerial(2024, 4, 6)),
             Variant("1|Unu"), Variant(false), Variant("5121"), Variant("1|Ana"),
             Variant("8|DEF")}});
    bool selectManual = false;
    std::vector<std::string> selections;  // what SelectFromControlSelectie was asked
    std::string answer;                   // and what it answers
    std::vector<std::string> errors;
    automation::Event<SetareSursaArgs&>::Subscription describe;
    automation::Event<std::string&>::Subscription select;
    automation::Event<automation::AutomationError>::Subscription error;

    explicit Form(bool manual = false) : selectManual(manual) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        grid->setMinimumSize(900, 200);
        describe = grid->SetareSursa.Connect([this](SetareSursaArgs& a) {
            const std::string& n = a.vNumeColoana;
            a.vTipControl = n == "Tip"     ? eComboBx
                            : n == "Bifa"  ? eCheckBx
                            : n == "Cont"  ? eCont
                            : n == "Medic" ? eDbCombo
                                           : eControlPersonal;
            a.vControlPersonalTip = n == "Nr"     ? eNumar
                                    : n == "Data" ? eData
                                    : n == "Sel"  ? eSelect
                                                  : eText;
            a.vPermitSelectManual = selectManual;
            a.vEnableEdit = true;
            a.vLatime = 1500;
            a.vSirCombo = n == "Tip" ? "1&Unu|2&Doi|" : n == "Medic" ? "SELECT Id, Nume|db" : "";
        });
        select = grid->SelectFromControlSelectie.Connect([this](std::string& v) {
            selections.push_back(v);
            v = answer;
        });
        error = grid->HandlerError.Connect(
            [this](automation::AutomationError e) { errors.push_back(e.Description()); });
        MyGridTestAccess::Controller(*grid).Locale(GridLocale(",", ".", "."));
        MyGridTestAccess::Controller(*grid).SetListOpener([](const std::string&,
                                                             const std::string&) {
            return DataComboList{
                {"Id", "Nume"},
                {{Variant(int32_t{1}), Variant("Ana")}, {Variant(int32_t{2}), Variant("Bogdan")}}};
        });
        grid->SursaDate(rows);
        EXPECT_TRUE(test_support::ShowActive(window));
        MyGridTestAccess::Grid(*grid)->setFocus();
        QApplication::processEvents();
    }

    void Go(int32_t row, int32_t col) {
        MyGridTestAccess::Controller(*grid).Grid().Row(row);
        MyGridTestAccess::Controller(*grid).Grid().Col(col);
    }
    std::pair<int32_t, int32_t> Cell() const { return {grid->RandGrid(), grid->ColoanaGrid()}; }
    bool GridHasFocus() const {
        return QApplication::focusWidget() == MyGridTestAccess::Grid(*grid);
    }
};

TEST(GridFormEditing, TypingAndEnterWalkTheRowThroughEveryEditorAndOnToTheNext) {
    Form f;
    using P = std::pair<int32_t, int32_t>;
    ASSERT_EQ(f.Cell(), P(1, kDen));

    // Text: the opening key first, the rest after it, Enter commits and moves one cell.
    Type("xyz");
    Press(Qt::Key_Return);
    EXPECT_EQ(f.rows->At(kDen, 1), Variant("XYZ"));
    EXPECT_EQ(f.Cell(), P(1, kNr));
    EXPECT_TRUE(f.GridHasFocus());

    // Number: the replayed opening digit stays first.
    Type("700");
    Press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.rows->At(kNr, 1).ToDouble(), 700);
    EXPECT_EQ(f.grid->InfoCelula(1, kNr), "700");
    EXPECT_EQ(f.Cell(), P(1, kData));

    // Date: "28" is the day, on the cell's month and year.
    Type("28");
    Press(Qt::Key_Return);
    EXPECT_EQ(f.rows->At(kData, 1).ToDate().value, automation::DateSerial(2024, 3, 28).value);
    EXPECT_EQ(f.Cell(), P(1, kTip));

    // Combo: a typed letter picks the item, Enter moves on.
    Type("d");
    Press(Qt::Key_Return);
    EXPECT_EQ(f.rows->At(kTip, 1), Variant("2|Doi"));
    EXPECT_EQ(f.Cell(), P(1, kBifa));

    // Check box: Space opens it, Space ticks it, Enter moves on.
    Press(Qt::Key_Space);
    ASSERT_TRUE(MyGridTestAccess::Editors(*f.grid).CheckWidget()->hasFocus());
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    EXPECT_EQ(f.rows->At(kBifa, 1).ToLong(), 1);
    EXPECT_EQ(f.grid->InfoCelula(1, kBifa), "True");
    EXPECT_EQ(f.Cell(), P(1, kCont));

    // Code picker: the replayed digit, then the typing.
    Type("701");
    Press(Qt::Key_Return);
    EXPECT_EQ(f.rows->At(kCont, 1), Variant("701"));
    EXPECT_EQ(f.Cell(), P(1, kMedic));

    // DataCombo: a typed letter completes and commits, Enter moves on.
    Type("b");
    Press(Qt::Key_Return);
    EXPECT_EQ(f.rows->At(kMedic, 1), Variant("2|Bogdan"));
    EXPECT_EQ(f.grid->InfoCelula(1, kMedic), "Bogdan");
    EXPECT_EQ(f.Cell(), P(1, kSel));

    // The last column: Enter goes on to the next row, where typing goes on.
    Press(Qt::Key_Return);
    EXPECT_EQ(f.Cell(), P(2, kDen));
    Type("q");
    Press(Qt::Key_Return);
    EXPECT_EQ(f.rows->At(kDen, 2), Variant("Q"));
    EXPECT_EQ(f.Cell(), P(2, kNr));

    // Enter on an unchanged value commits nothing and still moves one cell.
    const size_t writes = f.rows->writes.size();
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    EXPECT_EQ(f.rows->writes.size(), writes);
    EXPECT_EQ(f.Cell(), P(2, kData));
    EXPECT_TRUE(f.GridHasFocus());
    EXPECT_EQ(f.rows->At(kDen, 1), Variant("XYZ"));  // nothing strayed into the first row
    EXPECT_TRUE(f.errors.empty()) << f.errors.front();
}

TEST(GridFormEditing, EnterInTheCheckBoxAndTheDataComboMovesOnBeforeTheKeysTypedBehindIt) {
    using P = std::pair<int32_t, int32_t>;
    for (const auto delivery : test_support::kDeliveries) {
        SCOPED_TRACE(test_support::DeliveryName(delivery));
        {
            // Space opens the check box; Space ticks it, Enter moves on to the code column,
            // where the digits behind it open the code picker.
            Form f;
            f.Go(1, kBifa);
            Press(Qt::Key_Space);
            ASSERT_TRUE(MyGridTestAccess::Editors(*f.grid).CheckWidget()->hasFocus());
            test_support::TypeKeys(" \r701\r", delivery);
            EXPECT_EQ(f.rows->At(kBifa, 1).ToLong(), 1);
            EXPECT_EQ(f.rows->At(kCont, 1), Variant("701"));
            EXPECT_EQ(f.Cell(), P(1, kMedic));
            EXPECT_TRUE(f.GridHasFocus());
            EXPECT_TRUE(f.errors.empty()) << f.errors.front();
        }
        {
            // A letter opens the DataCombo and completes; Enter moves on to the last column,
            // the next Enter to the next row, where typing goes on.
            Form f;
            f.Go(1, kMedic);
            test_support::TypeKeys("b\r\rq\r", delivery);
            EXPECT_EQ(f.rows->At(kMedic, 1), Variant("2|Bogdan"));
            EXPECT_EQ(f.rows->At(kDen, 2), Variant("Q"));
            EXPECT_EQ(f.Cell(), P(2, kNr));
            EXPECT_TRUE(f.GridHasFocus());
            EXPECT_TRUE(f.errors.empty()) << f.errors.front();
        }
    }
}

TEST(GridFormEditing, ASelectionEditorStaysOpenAndItsButtonCommitsWithoutMoving) {
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "typing allowed" : "no typing");
        Form f(manual);
        ControlPersonal* editor = MyGridTestAccess::Editors(*f.grid).ValueWidget();
        QToolButton* button = editor->SelectButton();
        struct Case {
            bool bySpace;
            const char* answer;
            const char* stored;
            const char* shown;
            int32_t id;
        };
        for (const Case c : {Case{false, "9|NOU---X", "9|NOU---X", "NOU", 9},
                             Case{true, "XYZ", "0|XYZ", "XYZ", 0}}) {
            f.Go(1, kSel);
            MyGridTestAccess::Grid(*f.grid)->setFocus();
            QApplication::processEvents();
            Press(Qt::Key_Space);
            QApplication::processEvents();
            ASSERT_TRUE(editor->isVisible());
            EXPECT_EQ(automation::CStr(editor->Valoare()),
                      f.selections.empty() ? "7|ABC" : "9|NOU");
            f.answer = c.answer;
            if (c.bySpace) {
                button->setFocus();
                Press(Qt::Key_Space);
            } else {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QApplication::processEvents();
            EXPECT_EQ(f.rows->At(kSel, 1), Variant(c.stored));
            EXPECT_EQ(f.grid->InfoCelula(1, kSel), c.shown);
            EXPECT_EQ(MyGridTestAccess::Controller(*f.grid).Ids().GetSelectieId(0), c.id);
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(f.Cell(), std::make_pair(1, kSel));  // no move
            EXPECT_TRUE(f.GridHasFocus());
        }
        EXPECT_EQ(f.selections, (std::vector<std::string>{"ABC", "NOU"}));
        EXPECT_TRUE(f.errors.empty()) << f.errors.front();
    }
}

TEST(GridFormEditing, ClickingAnotherWidgetCommitsTheEdit) {
    Form f;
    Type("xy");
    QTest::mouseClick(f.after, Qt::LeftButton);
    f.after->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f.rows->At(kDen, 1), Variant("XY"));
    EXPECT_FALSE(MyGridTestAccess::Editors(*f.grid).ValueWidget()->isVisible());
    EXPECT_TRUE(f.errors.empty()) << f.errors.front();
}

TEST(GridFormEditing, BindingAgainClosesTheEditorOfTheRowsBoundBefore) {
    Form f;
    const auto shownEditors = [&] {
        int shown = 0;
        for (const QLineEdit* e : f.grid->findChildren<QLineEdit*>()) shown += e->isVisible();
        return shown;
    };
    const auto typeQuantity = [&](const char* keys) {
        f.Go(1, kNr);
        MyGridTestAccess::Grid(*f.grid)->setFocus();
        QApplication::processEvents();
        Type(keys);
    };
    ASSERT_EQ(shownEditors(), 0);

    // A refused value keeps its editor shown, until the grid is bound again.
    f.rows->failWrites = true;
    typeQuantity("7");
    Press(Qt::Key_Return);
    ASSERT_EQ(f.errors.size(), 1u);
    ASSERT_EQ(shownEditors(), 1);
    const size_t writes = f.rows->writes.size();
    f.grid->SursaDate(f.rows);
    QApplication::processEvents();
    EXPECT_EQ(shownEditors(), 0);
    EXPECT_EQ(f.grid->InfoCelula(1, kNr), "1");
    EXPECT_EQ(f.rows->writes.size(), writes);  // the closed editor commits nothing

    // So is one refused before the rows were loaded again and bound.
    typeQuantity("7");
    Press(Qt::Key_Return);
    ASSERT_EQ(shownEditors(), 1);
    auto loaded = std::make_shared<TestRows>(
        std::vector<std::string>{"Den", "Nr", "Data", "Tip", "Bifa", "Cont", "Medic", "Sel"},
        std::vector<std::vector<Variant>>{{Variant("a"), Variant(2.0),
                                           Variant(automation::DateSerial(2024, 3, 5)),
                                           Variant("1|Unu"), Variant(false), Variant("5121"),
                                           Variant("1|Ana"), Variant("7|ABC")}});
    f.grid->SursaDate(loaded);
    QApplication::processEvents();
    EXPECT_EQ(shownEditors(), 0);
    EXPECT_EQ(f.grid->InfoCelula(1, kNr), "2");

    // An edit still being typed, its editor holding the focus, goes with the binding: its
    // focus loss writes nothing into the rows bound now.
    typeQuantity("5");
    ASSERT_EQ(shownEditors(), 1);
    f.grid->SursaDate(loaded);
    QApplication::processEvents();
    EXPECT_EQ(shownEditors(), 0);
    EXPECT_TRUE(loaded->writes.empty());
    EXPECT_EQ(f.errors.size(), 2u);
}

TEST(GridFormEditing, DatesAreShownTypedAndReadBackUnderTheCLocale) {
    // A service or a container starts with LANG=C.UTF-8; the grid takes its locale when it
    // is created.
    LocaleInfo::SetCurrent(QLocale::c());
    struct Restore {
        ~Restore() { LocaleInfo::SetCurrent(std::nullopt); }
    } restore;
    QWidget window;
    auto* grid = new MyGrid(&window);
    grid->setMinimumSize(400, 150);
    auto rows = std::make_shared<TestRows>(
        std::vector<std::string>{"Data"},
        std::vector<std::vector<Variant>>{{Variant(automation::DateSerial(2024, 3, 4))}});
    auto describe = grid->SetareSursa.Connect([](SetareSursaArgs& a) {
        a.vTipControl = eControlPersonal;
        a.vControlPersonalTip = eData;
        a.vEnableEdit = true;
        a.vLatime = 1500;
    });
    std::vector<std::string> errors;
    auto error = grid->HandlerError.Connect(
        [&](automation::AutomationError e) { errors.push_back(e.Description()); });
    grid->SursaDate(rows);
    ASSERT_TRUE(test_support::ShowActive(window));
    MyGridTestAccess::Grid(*grid)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grid->InfoCelula(1, 1), "04.03.2024");

    Type("28");  // the day, on the cell's month and year
    Press(Qt::Key_Return);
    EXPECT_EQ(rows->At(1, 1).ToDate().value, automation::DateSerial(2024, 3, 28).value);
    EXPECT_EQ(grid->InfoCelula(1, 1), "28.03.2024");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(GridFormEditing, ControlsWithTheFocusAreDestroyedCleanly) {
    // Each control's base destructor moves the focus on; nothing of the control may run then.
    QWidget window;
    auto* combo = new MyCombo(&window);
    auto* value = new ControlPersonal(&window);
    auto* code = new ControlCont(&window);
    auto* grid = new MyGrid(&window);
    new QLineEdit(&window);
    ASSERT_TRUE(test_support::ShowActive(window));
    for (QWidget* w : std::initializer_list<QWidget*>{combo, value, code, grid}) {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()) ||
                    w == QApplication::focusWidget());
        delete w;
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace quillet
