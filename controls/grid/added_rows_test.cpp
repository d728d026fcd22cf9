// Rows a front end adds with `Add` and no key, as the README adds them, edited through the
// grid's own editors on a new sheet of each kind, then saved and loaded again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "controls/grid/internal/flex_grid_view.h"
#include "controls/grid/internal/grid_controller.h"
#include "controls/grid/internal/grid_locale.h"
#include "controls/grid/my_grid.h"
#include "controls/grid/my_grid_test_access.h"
#include "controls/widget_test_util.h"
#include "core/global_bl.h"
#include "daycase/fsz.h"
#include "daycase/fsz_procedura.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_vizita.h"
#include "daycase/fsz_vizite.h"
#include "inpatient/focg.h"
#include "inpatient/focg_procedura.h"
#include "inpatient/focg_proceduri.h"
#include "platform/automation/ole_date.h"
#include "testing/seed_rows.h"
#include "testing/shared_database_fixture.h"

namespace quillet {
namespace {

using automation::DateSerial;
using automation::Variant;
namespace seed = test_support::seed;

class AddedRowsTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        seed::SheetNomenclatures(*tarvelin::SharedConnection());
        seed::DaycaseNomenclatures(*tarvelin::SharedConnection());
        // Quantities are numbers, the other fields text, none read only.
        describe_ = grid_->SetareSursa.Connect([](SetareSursaArgs& a) {
            a.vTipControl = eControlPersonal;
            a.vControlPersonalTip = a.vNumeColoana == "ctlCantitate" ? eNumar : eText;
            a.vEnableEdit = true;
            a.vLatime = 1500;
        });
        errors_ = grid_->HandlerError.Connect(
            [this](automation::AutomationError e) { errors.push_back(e.Description()); });
        MyGridTestAccess::Controller(*grid_).Locale(GridLocale(",", ".", "."));
        grid_->resize(600, 200);
        ASSERT_TRUE(test_support::ShowActive(window_));
    }

    // Types `keys` into the cell of the bound rows and commits them with Enter.
    void Edit(std::shared_ptr<lintemor::ModelLinii> rows, int32_t row, int32_t col,
              const char* keys) {
        grid_->SursaDate(std::move(rows));
        MyGridTestAccess::Controller(*grid_).Grid().Row(row);
        MyGridTestAccess::Controller(*grid_).Grid().Col(col);
        MyGridTestAccess::Grid(*grid_)->setFocus();
        QApplication::processEvents();
        test_support::Type(keys);
        test_support::Press(Qt::Key_Return);
    }

    std::vector<std::string> errors;

  private:
    QWidget window_;
    MyGrid* grid_ = new MyGrid(&window_);
    automation::Event<SetareSursaArgs&>::Subscription describe_;
    automation::Event<automation::AutomationError>::Subscription errors_;
};

TEST_F(AddedRowsTest, AnObservationSheetsAddedRowsAreEditedInTheGridAndSaved) {
    auto sheet = std::make_shared<tarvelin::FOCG>();
    sheet->IdSpital(seed::kSpital);
    sheet->NFO(1);
    sheet->IdDP1(seed::kDiagnostic);
    auto first = sheet->FOCG_Proceduri()->Add(0, 0, seed::kProcedura, 1, false);
    auto second = sheet->FOCG_Proceduri()->Add(0, 0, seed::kProcedura2, 2, false);
    EXPECT_EQ(first->Cheie(), ":1");
    EXPECT_EQ(second->Cheie(), ":2");

    Edit(sheet->FOCG_Proceduri(), 2, 2, "7");  // the second row's quantity
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(second->Cantitate(), 7);
    ASSERT_TRUE(sheet->Save());

    tarvelin::FOCG loaded;
    ASSERT_TRUE(loaded.Load(sheet->IdPacientFisa()));
    ASSERT_EQ(loaded.FOCG_Proceduri()->Count(), 2);
    EXPECT_EQ(loaded.FOCG_Proceduri()->Item(Variant(int32_t{1}))->Cantitate(), 1);
    EXPECT_EQ(loaded.FOCG_Proceduri()->Item(Variant(int32_t{2}))->Cantitate(), 7);
}

TEST_F(AddedRowsTest, ADayCaseSheetsAddedVisitAndItsRowsAreEditedInTheGridAndSaved) {
    auto sheet = std::make_shared<tarvelin::FSZ>();
    sheet->IdSpital(seed::kSpital);
    sheet->NFO(1);
    sheet->IdDP1(seed::kDiagnostic);
    auto visit = sheet->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, 3), "Control");
    auto procedure = visit->FSZ_Proceduri()->Add(0, 0, seed::kProcedura, 2);

    Edit(sheet->FSZ_Vizite(), 1, 2, "revenire");  // the visit's description
    Edit(visit->FSZ_Proceduri(), 1, 2, "5");      // its procedure's quantity
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(visit->Descriere(), "REVENIRE");
    EXPECT_EQ(procedure->Cantitate(), 5);
    ASSERT_TRUE(sheet->Save());

    tarvelin::FSZ loaded;
    ASSERT_TRUE(loaded.Load(sheet->IdPacientFisa()));
    ASSERT_EQ(loaded.FSZ_Vizite()->Count(), 1);
    const auto stored = loaded.FSZ_Vizite()->Item(Variant(int32_t{1}));
    EXPECT_EQ(stored->Descriere(), "REVENIRE");
    ASSERT_EQ(stored->FSZ_Proceduri()->Count(), 1);
    EXPECT_EQ(stored->FSZ_Proceduri()->Item(Variant(int32_t{1}))->Cantitate(), 5);
}

}  // namespace
}  // namespace quillet
