// The grid bound to a real row collection: an installation hospital's wards, read from and
// written to a fresh application database, edited through the grid's own editors as a user
// would, then saved and loaded again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "controls/grid/internal/flex_grid_view.h"
#include "controls/grid/internal/grid_controller.h"
#include "controls/grid/internal/grid_locale.h"
#include "controls/grid/my_grid.h"
#include "controls/grid/my_grid_test_access.h"
#include "core/global_bl.h"
#include "nomenclatures/sectie_filtrat.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital.h"
#include "nomenclatures/spital_filtrat1.h"
#include "nomenclatures/tip_finantare_sectie.h"
#include "platform/automation/strings.h"
#include "platform/com/thread_state.h"
#include "testing/shared_database_fixture.h"

namespace quillet {
namespace {

using automation::Variant;
using tarvelin::SectieFiltrat;
using tarvelin::SpitalFiltrat1;

class BoundCollectionTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        Exec(
            "INSERT INTO Lista_Sectii VALUES ('1010', 'Chirurgie generala', -1), "
            "('1180', 'Pediatrie', 0), ('1230', 'Recuperare medicala', 0)");
        Exec("INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget'), (2, 'Venituri proprii')");

        auto h = std::make_shared<SpitalFiltrat1>();
        h->CodSpital("121");
        h->DenSpital("Spitalul Judetean");
        h->CUI("4288110");
        h->IdJudet(12);
        h->NumarPaturi(300);
        h->SectiiFiltrat()->Add(0, 0, 1010, "", "", 1, 1, "", true, 3, "", ":1");
        h->SectiiFiltrat()->Add(0, 0, 1180, "", "", 2, 2, "", false, 1, "", ":2");
        ASSERT_TRUE(h->Save());
        id_ = h->IdSpital();
        ASSERT_TRUE(hospital_.Load(id_));

        national_ = tarvelin::Spital().GetListaComboSectii();
        financing_ = tarvelin::TipFinantareSectie().GetListaComboTipFinantareSectie();
        for (int32_t type = 1; type <= 3; ++type)
            stayTypes_ += std::to_string(type) + "&" + SectieFiltrat::TipSectieText(type) + "|";
        // The hospital form's answers: a caption, an editor and a width for each field.
        describe_ = grid_.SetareSursa.Connect([this](SetareSursaArgs& a) {
            a.vControlPersonalTip = eText;
            a.vNrZecimale = 0;
            a.vEnableEdit = true;
            a.vLatime = 1500;
            a.vAgregare = aNimic;
            a.vSirCombo.clear();
            a.vTipControl = eComboBx;
            const std::string& name = a.vNumeColoana;
            if (name == "cmbSectie") {
                a.vSirCombo = national_;
                a.vLatime = 3600;
            } else if (name == "ctlNumarSectie") {
                a.vTipControl = eControlPersonal;
                a.vControlPersonalTip = eNumar;
            } else if (name == "cmbTipFinantareSectie") {
                a.vSirCombo = financing_;
            } else if (name == "chkImplicit") {
                a.vTipControl = eCheckBx;
            } else {
                a.vSirCombo = stayTypes_;
            }
            kinds_.push_back(a.vTipControl);
            a.vNumeColoana = "[" + name + "]";
        });
        errors_ = grid_.HandlerError.Connect(
            [this](automation::AutomationError e) { reported_.push_back(e.Description()); });
        permitDelete_ = grid_.PermitDeleteFromToolbar.Connect([this](std::string key, bool& allow) {
            asked_.push_back("delete " + key);
            allow = true;
        });
        permitUndelete_ =
            grid_.PermitUndeleteFromToolbar.Connect([this](std::string key, bool& allow) {
                asked_.push_back("undelete " + key);
                allow = true;
            });
        MyGridTestAccess::Controller(grid_).Locale(GridLocale(",", ".", "."));
        grid_.PermitRandNou(true);
        grid_.PermitDelete(true);
        grid_.resize(900, 300);
        grid_.show();
        QApplication::setActiveWindow(&grid_);
        grid_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid_));
    }

    // Binds the hospital's wards and checks every shown cell against the row set's value.
    void BindAndCompare() {
        kinds_.clear();
        grid_.SursaDate(hospital_.SectiiFiltrat());
        lintemor::ModelLinii& rows = *hospital_.SectiiFiltrat();
        ASSERT_EQ(kinds_.size(), 5u);
        for (int32_t field = 1; field <= rows.GetFieldCount(); ++field) {
            EXPECT_EQ(grid_.InfoCelula(0, field), "[" + rows.GetFieldName(field) + "]");
            for (int32_t record = 1; record <= rows.GetRecordCount(); ++record) {
                const Variant v = rows.GetData(field, record);
                std::string shown;
                switch (kinds_[static_cast<size_t>(field - 1)]) {
                    case eComboBx:  // "identifier|text": the text
                        shown = automation::Split(v.ToString(), "|").at(1);
                        break;
                    case eCheckBx:
                        shown = v.ToBoolean() ? "True" : "False";
                        break;
                    default:
                        shown = std::to_string(v.ToLong());
                        break;
                }
                EXPECT_EQ(grid_.InfoCelula(record, field), shown)
                    << "record " << record << ", field " << field;
            }
        }
        EXPECT_EQ(grid_.InfoCelula(rows.GetRecordCount(), 0),
                  std::to_string(rows.GetRecordCount()));
        EXPECT_EQ(grid_.InfoCelula(rows.GetRecordCount() + 1, 0), "");  // the new-record line
    }

    // Types a key into a cell, then Enter in the editor, which commits and moves on.
    void Type(int32_t row, int32_t col, Qt::Key key) {
        MyGridTestAccess::Controller(grid_).Grid().Row(row);
        MyGridTestAccess::Controller(grid_).Grid().Col(col);
        MyGridTestAccess::Grid(grid_)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(MyGridTestAccess::Grid(grid_), key);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // A right click on a row's number, then one of the row menu's commands.
    void RowMenu(int32_t row, const char* command) {
        FlexGridView* fg = MyGridTestAccess::Grid(grid_);
        const QRect cell = fg->visualRect(fg->model()->index(row, 0));
        QTest::mouseClick(fg->viewport(), Qt::RightButton, {}, cell.center());
        QMenu* menu = grid_.RowMenu();
        ASSERT_TRUE(menu->isVisible());
        for (QAction* action : menu->actions())
            if (action->text() == command) {
                ASSERT_TRUE(action->isEnabled()) << command;
                action->trigger();
            }
        menu->hide();
    }

    bool Struck(int32_t row, int32_t col) {
        const QAbstractItemModel* m = MyGridTestAccess::Grid(grid_)->model();
        return m->data(m->index(row, col), Qt::FontRole).value<QFont>().strikeOut();
    }

    int32_t id_ = 0;
    SpitalFiltrat1 hospital_;
    std::string national_, financing_, stayTypes_;
    MyGrid grid_;
    std::vector<ControlTIP> kinds_;
    std::vector<std::string> asked_, reported_;
    automation::Event<automation::AutomationError>::Subscription errors_;
    automation::Event<std::string, bool&>::Subscription permitDelete_, permitUndelete_;
    automation::Event<SetareSursaArgs&>::Subscription describe_;
};

TEST_F(BoundCollectionTest, EditsAppendsAndDeletesWardsThroughTheGridAndTheSaveKeepsThem) {
    BindAndCompare();
    ASSERT_EQ(hospital_.SectiiFiltrat()->Count(), 2);
    EXPECT_FALSE(hospital_.IsDirty());

    // A number typed over the second ward's number goes to the row; the hospital hears.
    Type(2, 2, Qt::Key_7);
    const auto second = hospital_.SectiiFiltrat()->Item(Variant(":2"));
    EXPECT_EQ(second->NumarSectie(), 7);
    EXPECT_EQ(grid_.InfoCelula(2, 2), "7");
    EXPECT_TRUE(second->IsDirty());
    EXPECT_TRUE(hospital_.IsDirty());

    // Typing into the new-record line appends a ward and a new empty line.
    Type(3, 1, Qt::Key_R);  // the national ward whose name begins with R
    ASSERT_EQ(hospital_.SectiiFiltrat()->Count(), 3);
    const auto added = hospital_.SectiiFiltrat()->Item(Variant(":3"));
    EXPECT_EQ(added->IdSectie(), 1230);
    EXPECT_EQ(grid_.InfoCelula(3, 0), "3");
    EXPECT_EQ(grid_.InfoCelula(3, 1), "Recuperare medicala -- (Cronici) -- 1230");
    EXPECT_EQ(MyGridTestAccess::Controller(grid_).Grid().Rows(), 5);
    Type(3, 2, Qt::Key_4);
    Type(3, 5, Qt::Key_S);  // the first stay type beginning with S
    EXPECT_EQ(added->NumarSectie(), 4);
    EXPECT_EQ(added->IdTipSectie(), 1);
    EXPECT_EQ(grid_.InfoCelula(3, 5), "Spitalizare CONTINUA");

    // The row menu deletes the first ward, then takes the deletion back.
    const auto first = hospital_.SectiiFiltrat()->Item(Variant(":1"));
    RowMenu(1, "Delete");
    EXPECT_TRUE(first->IsDeleted());
    EXPECT_TRUE(Struck(1, 1));
    RowMenu(1, "UnDelete");
    EXPECT_FALSE(first->IsDeleted());
    EXPECT_FALSE(Struck(1, 1));
    EXPECT_EQ(asked_, (std::vector<std::string>{"delete :1", "undelete :1"}));
    EXPECT_TRUE(reported_.empty()) << reported_.front();

    ASSERT_TRUE(hospital_.Save());
    EXPECT_FALSE(hospital_.IsDirty());
    SpitalFiltrat1 again;
    ASSERT_TRUE(again.Load(id_));
    ASSERT_EQ(again.SectiiFiltrat()->Count(), 3);
    EXPECT_EQ(again.SectiiFiltrat()->Item(Variant(":1"))->IdSectie(), 1010);
    EXPECT_EQ(again.SectiiFiltrat()->Item(Variant(":2"))->NumarSectie(), 7);
    const auto stored = again.SectiiFiltrat()->Item(Variant(":3"));
    EXPECT_EQ(stored->IdSectie(), 1230);
    EXPECT_EQ(stored->CodSectie(), "1230");
    EXPECT_EQ(stored->NumarSectie(), 4);
    EXPECT_EQ(stored->IdTipSectie(), 1);

    // The saved hospital reloaded its wards: bound again, the grid shows the stored rows.
    BindAndCompare();
}

}  // namespace
}  // namespace quillet
