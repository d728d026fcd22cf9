#include "controls/control_cont.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "controls/line_edit.h"
#include "controls/queued_keys_test_util.h"
#include "controls/widget_test_util.h"

namespace quillet {
namespace {

using test_support::Press;
using test_support::Type;

struct Refresh {
    std::string name;
    int level;
    bool append;
    bool operator==(const Refresh&) const = default;
};

class ControlContTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form_);
        picker_ = new ControlCont(&form_);
        next_ = new QLineEdit(&form_);
        layout->addWidget(picker_);
        layout->addWidget(next_);
        layout->addStretch();
        form_.resize(400, 300);
        ASSERT_TRUE(test_support::ShowActive(form_));
        next_->setFocus();
        picker_->Change.Subscribe([this] { ++changes_; });
        picker_->CautaAnalitic.Subscribe([this](std::string cont, std::string& answer) {
            asked_.push_back(cont + "/" + answer);
            answer = answer_;
        });
        picker_->ReimprospatezDescriere.Subscribe(
            [this](std::string name, uint8_t level, bool append) {
                refreshed_.push_back({name, level, append});
            });
        picker_->GolescDescriere.Subscribe([this] { ++cleared_; });
    }
    void Enter() {
        picker_->setFocus();
        QApplication::processEvents();
    }
    // Picks the list item of a code with the Enter key.
    void PickCode(const QString& code) {
        QListWidget* list = picker_->List();
        ASSERT_TRUE(list->isVisible());
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(code + "   ")) list->setCurrentRow(i);
        Press(Qt::Key_Return);
    }
    std::string Text() const { return picker_->TextBox()->text().toStdString(); }

    QWidget form_;
    ControlCont* picker_ = nullptr;
    QLineEdit* next_ = nullptr;
    std::string answer_ = "1&A|2&B|$10&X|";
    std::vector<std::string> asked_;
    std::vector<Refresh> refreshed_;
    int changes_ = 0;
    int cleared_ = 0;
};

TEST_F(ControlContTest, SyntheticPartTakesAtMostFourDigits) {
    Enter();
    Type(
        "4a0\b1\x1b"
        "15 ");
    EXPECT_EQ(Text(), "4011");
    EXPECT_EQ(changes_, 4);
    EXPECT_EQ(picker_->Valoare(), "");  // not validated yet
}

TEST_F(ControlContTest, LevelsArePickedAndAppended) {
    Enter();
    Type("401.");
    EXPECT_EQ(asked_, (std::vector<std::string>{"401/"}));
    ASSERT_TRUE(picker_->List()->isVisible());
    ASSERT_EQ(picker_->List()->count(), 2);
    EXPECT_EQ(picker_->List()->item(0)->text(), "1   A");
    EXPECT_EQ(picker_->List()->item(1)->text(), "2   B");
    EXPECT_EQ(Text(), "401.");
    EXPECT_EQ(picker_->Valoare(), "401");
    PickCode("2");
    EXPECT_EQ(Text(), "401.2");
    EXPECT_FALSE(picker_->List()->isVisible());
    Type(".");
    PickCode("10");
    EXPECT_EQ(Text(), "401.2.10");
    EXPECT_EQ(refreshed_, (std::vector<Refresh>{{"B", 1, true}, {"X", 2, true}}));
    Type(".");
    EXPECT_EQ(Text(), "401.2.10");
    EXPECT_FALSE(picker_->List()->isVisible());

    // Space inside the first code reopens its list on the chosen code; a pick replaces it.
    picker_->TextBox()->setCursorPosition(5);
    Type(" ");
    ASSERT_TRUE(picker_->List()->isVisible());
    EXPECT_EQ(picker_->List()->currentItem()->text(), "2   B");
    PickCode("1");
    EXPECT_EQ(Text(), "401.1.10");
    EXPECT_EQ(refreshed_.back(), (Refresh{"A", 1, false}));
    // A "." typed inside the text is not acted on.
    picker_->TextBox()->setCursorPosition(3);
    Type(".");
    EXPECT_EQ(Text(), "401.1.10");
}

TEST_F(ControlContTest, ACodeOfAnotherLengthReplacesExactlyTheCodeBetweenTheDots) {
    answer_ = "1&A|22&Doi|$10&X|";
    Enter();
    Type("401.");
    PickCode("1");
    Type(".");
    PickCode("10");
    picker_->TextBox()->setCursorPosition(5);
    Type(" ");
    PickCode("22");
    EXPECT_EQ(Text(), "401.22.10");
    EXPECT_EQ(refreshed_.back(), (Refresh{"Doi", 1, false}));
    picker_->TextBox()->setCursorPosition(6);
    Type(" ");
    PickCode("1");
    EXPECT_EQ(Text(), "401.1.10");
    EXPECT_EQ(refreshed_.back(), (Refresh{"A", 1, false}));
}

TEST_F(ControlContTest, EmptyAnswersOpenNoList) {
    answer_ = "";
    Enter();
    Type("401.");
    EXPECT_EQ(Text(), "401");
    EXPECT_FALSE(picker_->List()->isVisible());
    Type(".");
    EXPECT_EQ(asked_.size(), 2u);  // each "." asks again
    // A first level without items also stops the "." until a digit is typed.
    answer_ = "$10&X|";
    Type(".");
    EXPECT_EQ(asked_.size(), 3u);
    Type(".");
    EXPECT_EQ(asked_.size(), 3u);
    EXPECT_EQ(Text(), "401");
}

TEST_F(ControlContTest, DeleteClearsWithoutChange) {
    Enter();
    Type("401.");
    PickCode("2");
    changes_ = 0;
    Press(Qt::Key_Delete);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(picker_->Valoare(), "");
    EXPECT_EQ(cleared_, 1);
    EXPECT_EQ(changes_, 0);
}

TEST_F(ControlContTest, LeavingValidatesTheTextAndEnteringReloadsTheLevels) {
    Enter();
    Type("401.");
    PickCode("2");
    Type(".");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Text(), "401.2.");
    EXPECT_EQ(QApplication::focusWidget(), picker_->TextBox());
    next_->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(picker_->Valoare(), "401.2");
    EXPECT_EQ(Text(), "401.2");

    picker_->Valoare("401.2.10");
    asked_.clear();
    Enter();
    EXPECT_EQ(asked_, (std::vector<std::string>{"401/"}));
    picker_->TextBox()->setCursorPosition(5);
    Type(" ");
    EXPECT_EQ(picker_->List()->currentItem()->text(), "2   B");
}

TEST_F(ControlContTest, EnterLeavesWithTheTextValidatedBeforeTheKeysTypedBehindIt) {
    for (const auto delivery : test_support::kDeliveries) {
        SCOPED_TRACE(test_support::DeliveryName(delivery));
        picker_->Goleste();
        next_->clear();
        Enter();
        test_support::TypeKeys("401\r12", delivery);
        EXPECT_EQ(picker_->Valoare(), "401");
        EXPECT_EQ(Text(), "401");
        EXPECT_EQ(next_->text(), "12");
        EXPECT_EQ(QApplication::focusWidget(), next_);
    }
}

TEST_F(ControlContTest, OwnWritesRaiseNoChangeAndTheListOpensUnderTheText) {
    picker_->Valoare("401");
    picker_->Goleste();
    picker_->Alignment(1);
    EXPECT_EQ(changes_, 0);
    const int closed = picker_->height();
    Enter();
    Type("401.");
    EXPECT_GT(picker_->height(), closed);
    const QFontMetrics metrics(picker_->TextBox()->font());
    EXPECT_EQ(picker_->List()->x(), metrics.horizontalAdvance("401") + 3);
    PickCode("1");
    EXPECT_EQ(picker_->height(), closed);

    PropertyBag bag;
    picker_->WriteProperties(bag);
    EXPECT_EQ(bag.Names(), (std::vector<std::string>{"Alignment", "Valoare"}));
    ControlCont copy(&form_);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Valoare(), "401");
    EXPECT_EQ(copy.Alignment(), 1);
}

}  // namespace
}  // namespace quillet
