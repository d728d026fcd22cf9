/*
 * Drives a ControlPersonal and its property page, both on a shown form, under a Romanian locale
 * and a fixed clock. Each test loads the editor with SelectionChanged, acts through Qt's test
 * mouse and key events, and checks the page's controls, its Changed state and what ApplyChanges
 * writes back into the editor. The last test checks the page's geometry at the platform font.
 */
#include "controls/pagina_proprietati.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "controls/control_personal.h"
#include "controls/platform/locale_info.h"
#include "controls/widget_test_util.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/ole_date.h"

namespace quillet {
namespace {

using automation::DateSerial;
using automation::Variant;

class PaginaProprietatiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Romanian locale makes ',' the decimal separator and '.' the group separator, so
        // texts such as "1.234,50" are expected whatever the machine's locale.
        LocaleInfo::SetCurrent(QLocale(QLocale::Romanian, QLocale::Romania));
        // The clock is fixed so that the value the Data type starts from (today) is a known date.
        automation::SetClockForTesting([] { return DateSerial(2025, 6, 30); });
        editor_ = new ControlPersonal(&form_);
        page_ = new PaginaProprietati(&form_);
        page_->move(0, 40);
        form_.resize(500, 300);
        // The form must be shown and active for focus and key clicks to reach the boxes; the
        // ASSERT stops the test when it cannot be.
        ASSERT_TRUE(test_support::ShowActive(form_));
    }
    void TearDown() override {
        // Both injections are cleared so that later tests see the system locale and clock.
        LocaleInfo::SetCurrent(std::nullopt);
        automation::SetClockForTesting({});
    }
    void Load() { page_->SelectionChanged({editor_}); }
    void TypeInNumberBox(const char* keys) {
        // The focus arrives from elsewhere, so the box shows its focus text.
        page_->optTip(3)->setFocus();
        page_->txtValoareNumar()->setFocus();
        QApplication::processEvents();
        // Each key is clicked separately, so every character passes through the page's key filter
        // on its own.
        for (const char* k = keys; *k; ++k) QTest::keyClick(page_->txtValoareNumar(), *k);
    }

    QWidget form_;
    ControlPersonal* editor_ = nullptr;
    PaginaProprietati* page_ = nullptr;
};

TEST_F(PaginaProprietatiTest, LoadingFillsThePageWithoutMarkingIt) {
    editor_->TipData(TipData::Numar);
    editor_->NrZecimale(2);
    editor_->Alignment(2);
    editor_->Valoare(Variant(1234.5));
    Load();
    EXPECT_TRUE(page_->optTip(3)->isChecked());
    EXPECT_TRUE(page_->optTipAliniere(2)->isChecked());
    EXPECT_TRUE(page_->frNumar()->isEnabled());
    EXPECT_FALSE(page_->frText()->isEnabled());
    EXPECT_EQ(page_->txtScala()->text(), "2");
    // 1234.5 at two decimals, grouped while the box has no focus.
    EXPECT_EQ(page_->txtValoareNumar()->text(), "1.234,50");
    // Loading fills the controls without marking the page changed.
    EXPECT_FALSE(page_->Changed());

    // For Selectie no value frame and no scale apply.
    editor_->TipData(TipData::Selectie);
    Load();
    EXPECT_FALSE(page_->frNumar()->isEnabled());
    EXPECT_FALSE(page_->frText()->isEnabled());
    EXPECT_FALSE(page_->frData()->isEnabled());
    EXPECT_FALSE(page_->scrlScala()->isEnabled());
    editor_->Valoare(Variant("5|Ales"));
    page_->ApplyChanges();
    // Applying on a Selectie editor replaces its value with "0|", whatever value it held before.
    EXPECT_EQ(editor_->Valoare(), Variant("0|"));
}

TEST_F(PaginaProprietatiTest, ChoosingDataStartsAtTodayAndApplyWritesIt) {
    Load();
    int marks = 0;
    auto sub = page_->PageChanged.Connect([&] { ++marks; });
    QTest::mouseClick(page_->optTip(1), Qt::LeftButton);
    EXPECT_TRUE(page_->Changed());
    // One click raises PageChanged exactly once.
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(page_->frData()->isEnabled());
    page_->ApplyChanges();
    EXPECT_EQ(editor_->TipData(), TipData::Data);
    // The value Data starts from is the fixed clock's date.
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2025, 6, 30)));
}

TEST_F(PaginaProprietatiTest, ApplyWritesNullForAnEmptyTextAndZeroForMinusAlone) {
    editor_->Valoare(Variant("ABC"));
    Load();
    EXPECT_EQ(page_->txtValoareText()->text(), "ABC");
    page_->txtValoareText()->clear();
    page_->ApplyChanges();
    PropertyBag bag;
    editor_->WriteProperties(bag);
    // An empty text box writes Null.
    EXPECT_FALSE(bag.Contains("Valoare"));  // Null, the default

    QTest::mouseClick(page_->optTip(3), Qt::LeftButton);
    TypeInNumberBox("-");
    EXPECT_EQ(page_->txtValoareNumar()->text(), "-");
    page_->ApplyChanges();
    EXPECT_EQ(editor_->TipData(), TipData::Numar);
    // A lone "-" applies as an integer 0.
    EXPECT_EQ(editor_->Valoare(), Variant(int16_t{0}));
}

TEST_F(PaginaProprietatiTest, ScaleReformatsTheNumberAndLimitsItsDecimals) {
    editor_->TipData(TipData::Numar);
    Load();
    TypeInNumberBox("12.3456");
    // No decimals yet: the point is refused, and so are the digits typed after it.
    EXPECT_EQ(page_->txtValoareNumar()->text(), "123456");
    EXPECT_TRUE(page_->Changed());
    // Three decimals reformat the typed 123456 to "123.456,000".
    page_->scrlScala()->setValue(3);
    EXPECT_EQ(page_->txtScala()->text(), "3");
    EXPECT_EQ(page_->txtValoareNumar()->text(), "123.456,000");
    page_->scrlScala()->setValue(20);
    // The scroll bar stops at 8 decimals.
    EXPECT_EQ(page_->scrlScala()->value(), 8);
    page_->scrlScala()->setValue(2);
    // The focus text holds the decimals without grouping.
    TypeInNumberBox("\b\b5");
    EXPECT_EQ(page_->txtValoareNumar()->text(), "123456,5");
    page_->ApplyChanges();
    EXPECT_EQ(editor_->NrZecimale(), 2);
    EXPECT_EQ(editor_->Valoare(), Variant(123456.5));
    EXPECT_EQ(editor_->TextBox()->text(), "123456,50");  // a new editor does not group
}

TEST_F(PaginaProprietatiTest, DecimalPointIsRefusedOutsideNumar) {
    Load();  // a Text editor
    // A Text editor disables the number frame; enabling it here lets the keys reach the box.
    page_->frNumar()->setEnabled(true);
    page_->scrlScala()->setValue(2);  // decimals allowed, so that only the type refuses
    // No keys: this only gives the box the focus.
    TypeInNumberBox("");
    page_->txtValoareNumar()->setText("12");
    // "." and the locale's own separator alike.
    for (const char key : {'.', ','}) QTest::keyClick(page_->txtValoareNumar(), key);
    EXPECT_EQ(page_->txtValoareNumar()->text(), "12");
}

TEST_F(PaginaProprietatiTest, NoLabelIsCoveredByABoxAtThePlatformFont) {
    const auto onPage = [&](const QWidget* w) {
        return QRect(w->mapTo(page_, QPoint()), w->size());
    };
    const QRect page(QPoint(), page_->sizeHint());
    const QList<QLabel*> labels = page_->findChildren<QLabel*>();
    // The counts make the loops below cover every label and frame the page has.
    ASSERT_EQ(labels.size(), 4);
    const QWidget* boxes[] = {page_->txtScala(), page_->scrlScala(), page_->txtValoareNumar(),
                              page_->txtValoareText(), page_->dtpValoareData()};
    for (const QLabel* label : labels) {
        SCOPED_TRACE(label->text().toStdString());
        // A label at least as wide as its size hint shows its whole text.
        EXPECT_GE(label->width(), label->sizeHint().width());  // the whole text shows
        for (const QWidget* box : boxes)
            EXPECT_FALSE(onPage(label).intersects(onPage(box))) << box->objectName().toStdString();
    }
    // The frames hold their boxes and the page holds its frames, none over another.
    const QList<QGroupBox*> frames = page_->findChildren<QGroupBox*>();
    ASSERT_EQ(frames.size(), 5);
    // Each box lies inside its own frame's rectangle.
    for (const QWidget* box : boxes)
        EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry()))
            << box->objectName().toStdString();
    for (const QGroupBox* frame : frames) {
        EXPECT_TRUE(page.contains(onPage(frame))) << frame->objectName().toStdString();
        for (const QGroupBox* other : frames) {
            if (other != frame) {
                EXPECT_FALSE(onPage(frame).intersects(onPage(other)));
            }
        }
    }
}

}  // namespace
}  // namespace quillet
