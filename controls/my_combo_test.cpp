/*
 * Exercises MyCombo on a shown, active form that holds the combo and, after it in a vertical
 * layout, a plain line edit that receives the focus when the combo moves it on. Each test
 * subscribes once to Click, counting raises, and to KeyPress, recording each KeyAscii the handlers
 * saw. Keys go through QTest to the inner combo box, and pending events are processed before
 * anything is checked. The tests cover identifier errors, positions after removals, typed
 * completion, Enter, focus colours and the property bag.
 */
#include "controls/my_combo.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "controls/queued_keys_test_util.h"
#include "controls/widget_test_util.h"

namespace quillet {
namespace {

using automation::AutomationError;

// Returns the AutomationError that f throws, or one numbered 0 with an empty description when f
// throws nothing, so a test can read Number for success as well as failure.
AutomationError Caught(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e;
    }
    return AutomationError(0, "");
}

class MyComboTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form_);
        combo_ = new MyCombo(&form_);
        next_ = new QLineEdit(&form_);
        layout->addWidget(combo_);
        layout->addWidget(next_);
        // Typing and focus checks need the form shown and active; ASSERT_TRUE in SetUp stops the
        // test when that fails.
        ASSERT_TRUE(test_support::ShowActive(form_));
        combo_->Click.Subscribe([this] { ++clicks_; });
        combo_->KeyPress.Subscribe([this](int16_t& k) { keys_.push_back(k); });
    }
    // keyClick sends the key to the inner combo box rather than to the MyCombo wrapper;
    // processEvents lets any queued work finish before the caller checks.
    void Type(Qt::Key key) {
        QTest::keyClick(combo_->Combo(), key);
        QApplication::processEvents();
    }
    std::string Edit() const { return combo_->Combo()->lineEdit()->text().toStdString(); }
    // The highlighted part of the edit area, which is the completed tail of an item after typing.
    std::string Selected() const {
        return combo_->Combo()->lineEdit()->selectedText().toStdString();
    }

    QWidget form_;
    MyCombo* combo_ = nullptr;
    QLineEdit* next_ = nullptr;
    int clicks_ = 0;
    std::vector<int> keys_;
};

TEST_F(MyComboTest, IdentifiersAreUniqueAndErrorsNameTheMember) {
    combo_->AddItem("Unu", 1);
    combo_->AddItem("Doi", 2);
    EXPECT_EQ(combo_->ListIndex(), -1);  // adding selects nothing
    auto e = Caught([&] { combo_->AddItem("Alt", 2); });
    EXPECT_EQ(e.Number(), 457);
    EXPECT_EQ(e.Source(), "MyCombo-AddItem");
    EXPECT_EQ(
        e.Description(),
        "Exista deja in combo un item cu Id-ul 2.\r\nFiecare item trebuie sa aiba un Id unic.");
    EXPECT_EQ(combo_->ListCount(), 2);
    e = Caught([&] { combo_->RemoveItem(-3); });
    EXPECT_EQ(e.Number(), 5);
    EXPECT_EQ(e.Source(), "MyCombo-RemoveItem");
    EXPECT_EQ(e.Description(), "Nu exista nici un item in combo cu Id-ul -3.");
    EXPECT_EQ(combo_->ListCount(), 2);
    // Cheie of an unknown identifier: the collection's own error, selection unchanged.
    combo_->Cheie(1);
    e = Caught([&] { combo_->Cheie(99); });
    EXPECT_EQ(e.Number(), 5);
    EXPECT_EQ(e.Source(), "");
    EXPECT_EQ(combo_->Cheie(), 1);
    // With two items only positions 0 and 1 exist, so List(2) raises 381 and ListIndex(5), outside
    // -1 to 1, raises 380.
    EXPECT_EQ(Caught([&] { (void)combo_->List(2); }).Number(), 381);
    EXPECT_EQ(Caught([&] { combo_->ListIndex(5); }).Number(), 380);
}

TEST_F(MyComboTest, PositionsFollowRemovals) {
    combo_->AddItem("zece", 10);
    combo_->AddItem("douazeci", 20);
    combo_->AddItem("treizeci", 30);
    combo_->RemoveItem(10);
    clicks_ = 0;
    // After removing 10 the items are douazeci at 0 and treizeci at 1, so identifier 30 selects
    // position 1 and raises Click once.
    combo_->Cheie(30);
    EXPECT_EQ(combo_->ListIndex(), 1);
    EXPECT_EQ(combo_->Text(), "treizeci");
    EXPECT_EQ(clicks_, 1);
    // Removing the selected item leaves no selection, so Cheie then reads -1.
    combo_->RemoveItem(30);
    EXPECT_EQ(combo_->ListCount(), 1);
    EXPECT_EQ(combo_->List(0), "douazeci");
    EXPECT_EQ(combo_->Cheie(), -1);
    combo_->Cheie(20);
    combo_->Cheie(-1);
    EXPECT_EQ(combo_->ListIndex(), -1);
    EXPECT_EQ(combo_->Cheie(), -1);
    combo_->Clear();
    EXPECT_EQ(combo_->ListCount(), 0);
    combo_->AddItem("iar", 10);  // the identifiers are free again
}

TEST_F(MyComboTest, TypingCompletesToTheFirstItemThatBeginsWithIt) {
    combo_->AddItem("ABC", 1);
    combo_->AddItem("abd", 2);
    combo_->setFocus();
    // Case is ignored: a typed "a" completes to ABC, the first item, with the untyped "BC"
    // highlighted; adding "b" keeps ABC, and the "d" after it switches to abd, shown whole with
    // nothing left to highlight and the caret at 3.
    Type(Qt::Key_A);
    EXPECT_EQ(combo_->Cheie(), 1);
    EXPECT_EQ(Edit(), "ABC");
    EXPECT_EQ(Selected(), "BC");
    Type(Qt::Key_B);
    EXPECT_EQ(Selected(), "C");
    Type(Qt::Key_D);
    EXPECT_EQ(combo_->Cheie(), 2);
    EXPECT_EQ(Edit(), "abd");
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(combo_->SelStart(), 3);
    // No item begins with "abdx", so the x changes neither the selection nor the edit area.
    Type(Qt::Key_X);
    EXPECT_EQ(combo_->Cheie(), 2);
    EXPECT_EQ(Edit(), "abd");
    // Every typed character reaches the host as 0; wildcards are plain characters.
    EXPECT_EQ(keys_, (std::vector<int>{0, 0, 0, 0}));
    combo_->AddItem("*x", 3);
    // The caret at the start makes the asterisk the whole typed prefix, which only "*x" begins
    // with.
    combo_->SelStart(0);
    Type(Qt::Key_Asterisk);
    EXPECT_EQ(combo_->Cheie(), 3);

    // Backspace after the first character selects the first item, whole.
    combo_->Cheie(2);
    combo_->SelStart(1);
    Type(Qt::Key_Backspace);
    EXPECT_EQ(combo_->Cheie(), 1);
    EXPECT_EQ(Selected(), "ABC");
    combo_->Cheie(2);
    // With the caret at 0 Backspace has nothing before it to remove, so item 2 stays; Delete
    // likewise leaves the text as it is.
    combo_->SelStart(0);
    Type(Qt::Key_Backspace);
    EXPECT_EQ(combo_->Cheie(), 2);
    EXPECT_EQ(Edit(), "abd");
    Type(Qt::Key_Delete);
    EXPECT_EQ(Edit(), "abd");
}

TEST_F(MyComboTest, EnterMovesOnWithoutKeyPressAndRaiseKeyPressHandsBack) {
    combo_->KeyPress.Subscribe([](int16_t& k) {
        if (k == 7) k = 9;
    });
    int16_t key = 7;
    // The added handler turns 7 into 9; RaiseKeyPress returns an empty Variant and hands the 9
    // back through the reference.
    EXPECT_TRUE(combo_->RaiseKeyPress(key).IsEmpty());
    EXPECT_EQ(key, 9);
    keys_.clear();
    combo_->setFocus();
    Type(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), next_);
    EXPECT_TRUE(keys_.empty());
    // An empty list: typing changes nothing.
    combo_->setFocus();
    Type(Qt::Key_A);
    EXPECT_EQ(Edit(), "");
    EXPECT_EQ(combo_->Cheie(), -1);
}

TEST_F(MyComboTest, EnterMovesOnBeforeTheKeysTypedBehindIt) {
    combo_->AddItem("Beta", 1);
    combo_->AddItem("Cardiologie", 2);
    combo_->AddItem("Alfa", 3);
    // Each delivery mode of the helper is tried: "b" completes to Beta, Enter moves the focus on,
    // and "card" must reach the line edit rather than complete to Cardiologie in the combo.
    for (const auto delivery : test_support::kDeliveries) {
        SCOPED_TRACE(test_support::DeliveryName(delivery));
        // Each round starts from no selection, empty boxes, no recorded keys and the focus on the
        // combo.
        combo_->Cheie(-1);
        combo_->Text("");
        next_->clear();
        keys_.clear();
        combo_->setFocus();
        QApplication::processEvents();
        test_support::TypeKeys("b\rcard", delivery);
        EXPECT_EQ(combo_->Cheie(), 1);
        EXPECT_EQ(combo_->Text(), "Beta");
        EXPECT_EQ(next_->text(), "card");
        EXPECT_EQ(QApplication::focusWidget(), next_);
        EXPECT_EQ(keys_, (std::vector<int>{0}));  // the "b" alone; Enter raises none
    }
}

TEST_F(MyComboTest, FocusColoursAndPersistedProperties) {
    next_->setFocus();
    // OLE colours keep red in the low byte, so 0x000000FF is red and 0x0000FF00 green; the edit
    // area shows the focus colour only while the combo has the focus.
    combo_->BackColor(0x000000FFu);
    combo_->FocusBackColor(0x0000FF00u);
    auto base = [&] { return combo_->Combo()->lineEdit()->palette().color(QPalette::Base); };
    combo_->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(base(), QColor(0, 255, 0));
    next_->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(base(), QColor(255, 0, 0));

    PropertyBag bag;
    combo_->WriteProperties(bag);
    // Only the settings changed from their defaults are written; the copy gets the others, here
    // ForeColor and Enabled, from its own defaults.
    EXPECT_EQ(bag.Names(), (std::vector<std::string>{"BackColor", "FocusBackColor"}));
    MyCombo copy(&form_);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.BackColor(), 0x000000FFu);
    EXPECT_EQ(copy.ForeColor(), OleColor::kWindowText);
    EXPECT_TRUE(copy.Enabled());
}

}  // namespace
}  // namespace quillet
