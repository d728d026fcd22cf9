#include "controls/control_personal.h"

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/global.h"
#include "controls/platform/locale_info.h"
#include "controls/widget_test_util.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/ole_date.h"
#include "testing/automation_error_test_util.h"

namespace quillet {
namespace {

using automation::DateSerial;
using automation::Null;
using automation::Variant;
using test_support::Press;
using test_support::Type;

const QLocale kRomanian(QLocale::Romanian, QLocale::Romania);
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

// A form holding the editor and a text box after it in the tab order.
class ControlPersonalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LocaleInfo::SetCurrent(kRomanian);
        auto* layout = new QVBoxLayout(&form_);
        editor_ = new ControlPersonal(&form_);
        next_ = new QLineEdit(&form_);
        layout->addWidget(editor_);
        layout->addWidget(next_);
        form_.resize(300, 120);
        ASSERT_TRUE(test_support::ShowActive(form_));
        next_->setFocus();
        editor_->Change.Subscribe([this] { ++changes_; });
        editor_->KeyPress.Subscribe([this](int16_t& k) { keyPresses_.push_back(k); });
        editor_->KeyDown.Subscribe([this](int16_t& k, int16_t&) { keyDowns_.push_back(k); });
    }
    void TearDown() override {
        LocaleInfo::SetCurrent(std::nullopt);
        automation::SetClockForTesting({});
    }

    void Focus() {
        editor_->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    std::string Text() const { return editor_->TextBox()->text().toStdString(); }

    QWidget form_;
    ControlPersonal* editor_ = nullptr;
    QLineEdit* next_ = nullptr;
    int changes_ = 0;
    std::vector<int> keyPresses_;
    std::vector<int> keyDowns_;
};

TEST_F(ControlPersonalTest, TextIsTypedInUpperCaseAndEmptyStoresNull) {
    Focus();
    Type("abc");
    EXPECT_EQ(Text(), "ABC");
    EXPECT_EQ(editor_->Valoare(), Variant("ABC"));
    EXPECT_EQ(changes_, 3);
    EXPECT_EQ(keyPresses_, (std::vector<int>{'A', 'B', 'C'}));
    for (int i = 0; i < 3; ++i) Press(Qt::Key_Backspace);
    EXPECT_EQ(editor_->Valoare(), Variant(""));
    // The editor stores Null for an empty text, and a new form keeps nothing but the type.
    PropertyBag bag;
    editor_->WriteProperties(bag);
    EXPECT_FALSE(bag.Contains("Valoare"));
}

TEST_F(ControlPersonalTest, EnterMovesTheFocusOnAtOnceAndStillRaisesItsEvent) {
    for (auto type : {TipData::Text, TipData::Numar, TipData::Data}) {
        editor_->TipData(type);
        next_->clear();
        Focus();
        keyPresses_.clear();
        keyDowns_.clear();
        // Enter and digits behind it at once, nothing run between them: the digits reach the
        // next control, as they do typed one by one.
        for (const char k : std::string("\r12")) QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), next_);
        EXPECT_EQ(next_->text(), "12");
        // The text box raises KeyPress with Enter, the date KeyDown.
        EXPECT_EQ(type == TipData::Data ? keyDowns_ : keyPresses_, (std::vector<int>{13}));
    }
}

TEST_F(ControlPersonalTest, OwnWritesRaiseNoChange) {
    editor_->Valoare(Variant("X"));
    editor_->Goleste();
    editor_->TipData(TipData::Numar);
    editor_->NrZecimale(2);
    editor_->Valoare(Variant(3.5));
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(Text(), "3,50");
    // Without bFormatText the box keeps its text while the value changes.
    editor_->Valoare(Variant(7.0), false);
    EXPECT_EQ(Text(), "3,50");
    EXPECT_EQ(editor_->Valoare(), Variant(7.0));
}

TEST_F(ControlPersonalTest, SelectionTypedAndChosenByTheHost) {
    // The select button's picture is delivered beside the library.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&GetDateSeparator), &info), 0);
    EXPECT_TRUE(QFileInfo(QFileInfo(info.dli_fname).absolutePath() + "/icon2.bmp").exists());
    editor_->TipData(TipData::Selectie);
    EXPECT_FALSE(editor_->TextBox()->isEnabled());
    EXPECT_FALSE(editor_->SelectButton()->icon().isNull());
    std::string asked;
    auto sub = editor_->Selecteaza.Connect([&](std::string text) {
        asked = text;
        editor_->Valoare(Variant("12|Spital"));
    });
    QTest::mouseClick(editor_->SelectButton(), Qt::LeftButton);
    EXPECT_EQ(asked, "");
    EXPECT_EQ(Text(), "Spital");
    EXPECT_EQ(editor_->Valoare(), Variant("12|Spital"));

    editor_->PermitSelectManual(true);
    EXPECT_TRUE(editor_->TextBox()->isEnabled());
    Focus();
    Type("x|y");
    EXPECT_EQ(editor_->Valoare(), Variant("0|Spitalx"));
    // Leaving the box for the button shows the stored text again, up to the "|".
    QTest::mouseClick(editor_->SelectButton(), Qt::LeftButton);
    EXPECT_EQ(asked, "Spitalx");
}

TEST_F(ControlPersonalTest, NumbersTypedUnderRomanianAndUsLocales) {
    struct Case {
        const QLocale* locale;
        const char* typed;
        const char* after;
        double value;
        size_t refusedPoint;  // the key of "," and "." that the box refuses
    } cases[] = {
        {&kRomanian, "-1234,5", "-1.234,50", -1234.5, 7},
        {&kUnitedStates, "-1234,5", "-1,234.50", -1234.5, 6},
    };
    for (const auto& c : cases) {
        LocaleInfo::SetCurrent(*c.locale);
        editor_->TipData(TipData::Numar);
        editor_->NrZecimale(2);
        editor_->AfisezFormat(true);
        Focus();
        keyPresses_.clear();
        // "." and the locale's own decimal separator type it, once; "," where it groups
        // digits and letters are refused.
        Type("-1234a,.567");
        EXPECT_EQ(editor_->Valoare(), Variant(-1234.56));
        EXPECT_EQ(keyPresses_[5], 0);               // the letter
        EXPECT_EQ(keyPresses_[c.refusedPoint], 0);  // "," in English, the second point in Romanian
        EXPECT_EQ(keyPresses_.back(), 0);           // a third decimal
        Press(Qt::Key_Backspace);
        next_->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(editor_->Valoare(), Variant(c.value));
        // Back in the box the number is shown without grouping, in the locale's form.
        Focus();
        EXPECT_EQ(Text(), LocaleInfo(*c.locale).FormatNumber(c.value, 2, false));
        next_->setFocus();
        QApplication::processEvents();
    }
}

TEST_F(ControlPersonalTest, NumberBoxWithMinusAloneOrZeroOrPastedText) {
    editor_->TipData(TipData::Numar);
    editor_->NrZecimale(2);
    Focus();
    EXPECT_EQ(Text(), "");
    Type("-");
    EXPECT_EQ(editor_->Valoare(), Variant(int16_t{0}));
    Type("5");
    const int before = changes_;
    // A pasted text that is no number leaves the box and the value as they were.
    editor_->TextBox()->insert("x");
    EXPECT_EQ(Text(), "-5");
    EXPECT_EQ(editor_->Valoare(), Variant(-5.0));
    EXPECT_EQ(changes_, before);
    editor_->Goleste();
    next_->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Text(), "0,00");
    // Decimals re-shown at once; a value that is no number fails there.
    editor_->Valoare(Variant(1234.5));
    editor_->NrZecimale(1);
    EXPECT_EQ(Text(), "1.234,5");
    editor_->Valoare(Variant(Null));
    EXPECT_EQ(Text(), "0,0");
    EXPECT_EQ(editor_->Valoare(), Variant(int16_t{0}));
    EXPECT_EQ(test_support::ErrorNumberOf([&] { editor_->NrZecimale(3); }), 94);
    EXPECT_EQ(test_support::ErrorNumberOf([&] { editor_->Valoare(Variant("abc")); }), 13);
    // The failure leaves the control able to tell the user's edits from its own.
    Focus();
    Type("7");
    EXPECT_EQ(editor_->Valoare(), Variant(7.0));
}

TEST_F(ControlPersonalTest, DateFieldsMoveAtTheFieldEnds) {
    editor_->TipData(TipData::Data);
    editor_->Valoare(Variant(DateSerial(2000, 1, 1)));
    Focus();
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kDay);
    Type("05032024");
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2024, 3, 5)));
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kYear);

    // After a complete day a Right arrow is cancelled; after the focus arrives it moves.
    next_->setFocus();
    Focus();
    Type("07");
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kMonth);
    Press(Qt::Key_Right);
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kMonth);
    next_->setFocus();
    Focus();
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kYear);
    // Digits raise KeyDown; the arrows the field moves with raise none.
    EXPECT_EQ(std::count(keyDowns_.begin(), keyDowns_.end(), 39), 0);
}

TEST_F(ControlPersonalTest, DateWithMinutesMovesOnToHourAndMinute) {
    editor_->TipData(TipData::Data);
    editor_->AfisezMinute(true);
    editor_->Valoare(Variant(DateSerial(2000, 1, 1)));
    Focus();
    Type("05032024");
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kHour);
    Type("1030");
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kMinute);
    EXPECT_EQ(editor_->Valoare(),
              Variant(automation::OleDate{DateSerial(2024, 3, 5).value + 10.5 / 24}));
    // Left goes back a field at a time without KeyDown while the buffer has fields.
    Press(Qt::Key_Left);
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kHour);
    EXPECT_EQ(std::count(keyDowns_.begin(), keyDowns_.end(), 37), 0);
    // Back through month and day; once the buffer is empty, Left raises KeyDown.
    for (int i = 0; i < 4; ++i) Press(Qt::Key_Left);
    EXPECT_EQ(std::count(keyDowns_.begin(), keyDowns_.end(), 37), 1);
}

TEST_F(ControlPersonalTest, EmptyDateShowsTheCoverAndStartsAtToday) {
    automation::SetClockForTesting([] { return DateSerial(2025, 6, 30); });
    editor_->TipData(TipData::Data);
    for (const Variant& empty : {Variant(Null), Variant(automation::OleDate{0})}) {
        editor_->Valoare(Variant(DateSerial(2024, 1, 2)));
        EXPECT_FALSE(editor_->NullCover()->isVisible());
        editor_->Valoare(empty);
        EXPECT_TRUE(editor_->Valoare().IsNull());
        EXPECT_TRUE(editor_->NullCover()->isVisible());
    }
    Focus();
    Press(Qt::Key_Up);
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2025, 6, 30)));
    EXPECT_FALSE(editor_->NullCover()->isVisible());
    EXPECT_EQ(changes_, 1);
}

TEST_F(ControlPersonalTest, DigitsTypedIntoAnEmptyDateChangeItAtOnceAndBackspaceTakesThemBack) {
    automation::SetClockForTesting([] { return DateSerial(2025, 6, 30); });
    editor_->TipData(TipData::Data);
    editor_->CheckBox(true);
    Focus();
    // With nothing typed, Backspace and Esc change nothing; both still raise KeyPress.
    Type("\b\x1b");
    EXPECT_TRUE(editor_->Valoare().IsNull());
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(keyPresses_, (std::vector<int>{8, 27}));
    // Each digit changes the value at once, typed into today's date; a day June lacks shows as
    // its last and comes back with May.
    Type("3");
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2025, 6, 3)));
    EXPECT_EQ(changes_, 1);
    EXPECT_FALSE(editor_->NullCover()->isVisible());
    Type("1");
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2025, 6, 30)));
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kMonth);
    Type("05");
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2025, 5, 31)));
    // Backspace takes the 5 back: the month it had, the month's digit typed so far kept.
    Press(Qt::Key_Backspace);
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2025, 6, 30)));
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kMonth);
    Type("7");
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2025, 7, 31)));
    // Back over the month into the day, which the field moves back to.
    Type("\b\b\b");
    EXPECT_EQ(editor_->DatePicker()->ActivePart(), DateField::kDay);
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2025, 6, 3)));
    // The first digit taken back leaves the date empty again, a change like any other.
    const int changes = changes_;
    Press(Qt::Key_Backspace);
    EXPECT_TRUE(editor_->Valoare().IsNull());
    EXPECT_EQ(changes_, changes + 1);
    EXPECT_TRUE(editor_->NullCover()->isVisible());
    EXPECT_FALSE(editor_->DatePicker()->Value().has_value());
}

TEST_F(ControlPersonalTest, AYearTypedIntoAnEmptyDateChangesItOnceWhenTheYearIsSet) {
    automation::SetClockForTesting([] { return DateSerial(2025, 6, 30); });
    editor_->TipData(TipData::Data);
    Focus();
    Press(Qt::Key_End);
    Type("19");
    // Two digits are no year yet: the date stays empty until the year is left.
    EXPECT_TRUE(editor_->Valoare().IsNull());
    EXPECT_TRUE(editor_->NullCover()->isVisible());
    EXPECT_EQ(changes_, 0);
    Press(Qt::Key_Tab);
    EXPECT_EQ(editor_->Valoare(), Variant(DateSerial(2019, 6, 30)));
    EXPECT_FALSE(editor_->NullCover()->isVisible());
    EXPECT_EQ(changes_, 1);
}

TEST_F(ControlPersonalTest, ColoursFollowTheFocusAndTheType) {
    editor_->BackColor(0x000000FFu);
    editor_->FocusBackColor(0x0000FF00u);
    auto base = [&] { return editor_->TextBox()->palette().color(QPalette::Base); };
    Focus();
    EXPECT_EQ(base(), QColor(0, 255, 0));
    next_->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(base(), QColor(255, 0, 0));
    // In Data the focus colour is lost and the back colour kept but not applied.
    editor_->TipData(TipData::Data);
    editor_->FocusBackColor(0x00FF0000u);
    editor_->BackColor(0x00123456u);
    EXPECT_EQ(editor_->FocusBackColor(), 0x0000FF00u);
    editor_->TipData(TipData::Text);
    EXPECT_NE(base(), QColor(0x56, 0x34, 0x12));
    editor_->BackColor(editor_->BackColor());
    EXPECT_EQ(base(), QColor(0x56, 0x34, 0x12));
    // SelStart outside Text is kept without moving the caret.
    editor_->TipData(TipData::Numar);
    editor_->SelStart(3);
    EXPECT_EQ(editor_->SelStart(), 3);
    EXPECT_EQ(editor_->TextBox()->cursorPosition(), 0);
}

TEST_F(ControlPersonalTest, PropertiesKeepOnlyWhatDiffersAndReadBackThroughTheSetters) {
    PropertyBag fresh;
    editor_->WriteProperties(fresh);
    // A new control has these False, while their defaults in a bag are True.
    EXPECT_EQ(fresh.ReadProperty("AfisezFormat"), Variant(false));
    EXPECT_EQ(fresh.ReadProperty("CheckBox"), Variant(false));
    for (const char* name : {"TipData", "NrZecimale", "Font", "Enabled", "BackColor", "Alignment"})
        EXPECT_FALSE(fresh.Contains(name)) << name;

    ControlPersonal fromEmpty(&form_);
    fromEmpty.ReadProperties(PropertyBag());
    EXPECT_TRUE(fromEmpty.AfisezFormat());
    EXPECT_TRUE(fromEmpty.AfisezMinute());
    EXPECT_TRUE(fromEmpty.CheckBox());

    editor_->TipData(TipData::Selectie);
    editor_->Valoare(Variant("12|Nume"));
    editor_->NrZecimale(3);
    editor_->Alignment(1);
    editor_->ForeColor(0x00112233u);
    PropertyBag bag;
    editor_->WriteProperties(bag);
    EXPECT_EQ(bag.ReadProperty("Valoare"), Variant("Nume"));
    ControlPersonal copy(&form_);
    copy.ReadProperties(PropertyBag::FromJson(bag.ToJson()));
    EXPECT_EQ(copy.TipData(), TipData::Selectie);
    EXPECT_EQ(copy.NrZecimale(), 3);
    EXPECT_EQ(copy.Alignment(), 1);
    EXPECT_EQ(copy.ForeColor(), 0x00112233u);
    EXPECT_EQ(copy.Valoare(), Variant("0|Nume"));
    EXPECT_EQ(copy.TextBox()->text(), "Nume");
}

TEST_F(ControlPersonalTest, SettersTellTheContainerAndTheAboutBoxIsModal) {
    std::vector<std::string> changed;
    auto sub = editor_->PropertyChanged.Connect([&](std::string name) { changed.push_back(name); });
    editor_->NrZecimale(2);
    editor_->Valoare(Variant("A"), false);
    editor_->TipData(TipData::Data);
    editor_->BackColor(5);  // in Data: stored, no notice
    EXPECT_EQ(changed, (std::vector<std::string>{"NrZecimale", "Valoare", "TipData"}));

    QString title;
    QTimer::singleShot(0, [&] {
        if (auto* w = QApplication::activeModalWidget()) {
            title = w->windowTitle();
            w->close();
        }
    });
    editor_->ShowAboutBox();
    EXPECT_EQ(title, "Despre Control...");
}

}  // namespace
}  // namespace quillet
