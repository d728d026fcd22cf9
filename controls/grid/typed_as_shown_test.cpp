// What a user types in the form an editor shows is what is stored. Each editor is typed key
// by key, to the widget that has the focus with the event loop run after each key, first
// exactly the text it shows for the value, then the other forms a user types: a date with
// any separators (a part ended by a separator or by its digits) or as digits alone, a
// decimal number with the separator the box shows or with ".". The forms follow the run's
// own locale: the environment's, then a Romanian workstation's in the second pass. A date is
// also typed into an empty editor, over a date whose day the month typed lacks, with
// corrections by Backspace and with more than it takes, into a part reached by a click or a
// key, again from the day after Home, left by Enter, interrupted by Up or by the front end's
// value, and typed again as keys that arrive together: in one burst, with nothing run between
// them, and queued, all put into the window system's queue before any is delivered.
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "controls/control_personal.h"
#include "controls/date_field.h"
#include "controls/grid/my_grid.h"
#include "controls/grid/my_grid_test_access.h"
#include "controls/pagina_proprietati.h"
#include "controls/platform/locale_info.h"
#include "controls/queued_keys_test_util.h"
#include "controls/time_zone_test_util.h"
#include "controls/widget_test_util.h"
#include "inpatient/focg.h"
#include "inpatient/focg_procedura.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_transfer.h"
#include "inpatient/focg_transferuri.h"
#include "platform/automation/c_number.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/ole_date.h"
#include "testing/seed_rows.h"
#include "testing/shared_database_fixture.h"

namespace quillet {
namespace {

using automation::OleDate;
using automation::Variant;
using test_support::Press;
namespace seed = test_support::seed;

Variant At(int year, int month, int day, int hour = 0, int minute = 0) {
    return Variant(
        OleDate{automation::DateSerial(year, month, day).value + (hour * 60 + minute) / 1440.0});
}

// A stored value as the cases compare it: a date to the minute, a number in full.
std::string Text(const Variant& v) {
    if (v.IsNull()) return "Null";
    if (v.Type() == automation::VarType::Date) {
        const automation::DateParts p = automation::ToParts(v.ToDate());
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hour,
                      p.minute);
        return text;
    }
    return automation::FormatGeneral(v.ToDouble(), 15);
}

// The text a date field shows for a stored date, with its minutes; a field without minutes
// shows the first ten characters.
std::string FieldText(const Variant& v) {
    if (v.IsNull()) return "Null";
    const automation::DateParts p = automation::ToParts(v.ToDate());
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", p.day, p.month, p.year, p.hour,
                  p.minute);
    return text;
}

// Keys other than characters, each a byte of its own in the keys typed, and the user's
// moves between them: a click on the date's day, month, year or hour, or on its check box,
// the focus in the control before the editor.
const std::string kHome = "\x02", kEnd = "\x03", kLeft = "\x04", kRight = "\x06", kUp = "\x07",
                  kF2 = "\x0e", kEnter = "\r", kTab = "\t";
const std::string kClickDay = "\x11", kClickMonth = "\x13", kClickYear = "\x12",
                  kClickHour = "\x15", kClickCheckBox = "\x16", kInTheControlBefore = "\x14";

// The keys without a character, by their bytes.
const std::pair<std::string, Qt::Key> kNamedKeys[] = {
    {kHome, Qt::Key_Home},   {kEnd, Qt::Key_End}, {kLeft, Qt::Key_Left},
    {kRight, Qt::Key_Right}, {kUp, Qt::Key_Up},   {kF2, Qt::Key_F2},
};

// Typed keys as a message shows them.
std::string Readable(const std::string& keys) {
    const std::pair<std::string, const char*> names[] = {
        {"\b", "<Backspace>"},
        {kHome, "<Home>"},
        {kEnd, "<End>"},
        {kLeft, "<Left>"},
        {kRight, "<Right>"},
        {kUp, "<Up>"},
        {kF2, "<F2>"},
        {kEnter, "<Enter>"},
        {kTab, "<Tab>"},
        {kClickDay, "<a click on the day>"},
        {kClickMonth, "<a click on the month>"},
        {kClickYear, "<a click on the year>"},
        {kClickHour, "<a click on the hour>"},
        {kClickCheckBox, "<a click on the check box>"},
        {kInTheControlBefore, "<in the control before>"},
    };
    std::string text;
    for (const char k : keys) {
        std::string shown(1, k);
        for (const auto& [key, name] : names)
            if (key[0] == k) shown = name;
        text += shown;
    }
    return text;
}

// A key click on the widget that has the focus when it arrives.
void KeyToFocus(char k) {
    for (const auto& [key, qtKey] : kNamedKeys) {
        if (key[0] == k) {
            QTest::keyClick(QApplication::focusWidget(), qtKey);
            return;
        }
    }
    QTest::keyClick(QApplication::focusWidget(), k);
}

// A key click, named or typed, put into the window system's queue for `window`.
void QueueKey(QWindow* window, char k) {
    Qt::Key qtKey = Qt::Key_unknown;
    QString text;
    for (const auto& [key, named] : kNamedKeys)
        if (key[0] == k) qtKey = named;
    if (qtKey == Qt::Key_unknown) {
        const std::pair<char, Qt::Key> controls[] = {
            {'\b', Qt::Key_Backspace}, {'\r', Qt::Key_Return}, {'\t', Qt::Key_Tab}};
        // A printable character's key is its upper-case code.
        qtKey = static_cast<Qt::Key>(QChar(k).toUpper().unicode());
        for (const auto& [c, key] : controls)
            if (c == k) qtKey = key;
        text = QString(QChar(k));
    }
    test_support::QueueKey(window, qtKey, text);
}

// A click on a part of a date field, where the field shows it.
void ClickPart(QLineEdit* field, DateField::Part part) {
    // "dd/MM/yyyy HH:mm"
    const int inside = part == DateField::kHour    ? 12
                       : part == DateField::kYear  ? 8
                       : part == DateField::kMonth ? 4
                                                   : 1;
    const int y = field->height() / 2;
    for (int x = 0; x < field->width(); ++x) {
        if (field->cursorPositionAt(QPoint(x, y)) == inside) {
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, y));
            return;
        }
    }
    ADD_FAILURE() << "no part " << part << " in \"" << field->text().toStdString() << "\"";
}

// A click on a date field's check box.
void ClickCheckBox(QLineEdit* field) {
    auto* box = field->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
}

// Empties the focused box as a user does: End, then Backspace key by key.
void EraseFocusedBox() {
    const auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    Press(Qt::Key_End);
    for (qsizetype n = box->text().size(); n > 0; --n) Press(Qt::Key_Backspace);
    ASSERT_EQ(box->text(), "");
}

// The focus moved to `widget` as Tab moves it.
void GiveFocus(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// One editor on a form of its own, driven as a user drives it.
class Editor {
  public:
    virtual ~Editor() = default;
    // Stores `value` and brings the focus into the editor from elsewhere.
    virtual void Start(const Variant& value) = 0;
    // The text the editor shows now, as the user is about to type.
    virtual std::string Shown() const = 0;
    // Types `keys` ("\b" is Backspace, kHome...) key by key; a number box is emptied first.
    virtual void Type(const std::string& keys) { Send(keys, Delivery::KeyByKey); }
    // Types `keys` at once, as keys that reach a busy workstation together, each going to the
    // widget that has the focus when it arrives: in one burst, nothing run between them, or
    // queued, all in the window system's queue before the first is delivered. A click, the
    // mouse's, comes after the keys queued before it.
    using Delivery = test_support::Delivery;
    void TypeAtOnce(const std::string& keys, Delivery delivery) { Send(keys, delivery); }
    // Leaves the editor as the user does and reads what was stored.
    virtual Variant Stored() = 0;
    // What was typed into the control after the editor.
    virtual std::string NextText() const { return {}; }
    // The text of the date field the user typed into.
    virtual std::string DateFieldText() const = 0;

  protected:
    // A click on a part of the date the editor shows, or on its check box.
    virtual void Click(DateField::Part part) = 0;
    virtual void ClickCheckBox() { ADD_FAILURE() << "no check box"; }
    virtual void FocusTheControlBefore() { ADD_FAILURE() << "no control before the editor"; }
    void ShowForm() { ASSERT_TRUE(test_support::ShowActive(window_)); }
    QWidget window_;

  private:
    void Send(const std::string& keys, Delivery delivery) {
        const bool queued = delivery == Delivery::Queued;
        for (const char k : keys) {
            const bool click = k == kClickDay[0] || k == kClickMonth[0] || k == kClickYear[0] ||
                               k == kClickHour[0] || k == kClickCheckBox[0];
            if ((click || k == kInTheControlBefore[0]) && queued) QApplication::processEvents();
            if (k == kClickCheckBox[0])
                ClickCheckBox();
            else if (click)
                Click(k == kClickDay[0]     ? DateField::kDay
                      : k == kClickMonth[0] ? DateField::kMonth
                      : k == kClickYear[0]  ? DateField::kYear
                                            : DateField::kHour);
            else if (k == kInTheControlBefore[0])
                FocusTheControlBefore();
            else if (queued)
                QueueKey(window_.windowHandle(), k);
            else
                KeyToFocus(k);
            if (delivery == Delivery::KeyByKey) QApplication::processEvents();
        }
        QApplication::processEvents();
    }
};

// The date a front end's KeyDown handler sets on F2.
const Variant kSetOnF2 = At(2022, 3, 20);

// A ControlPersonal on a form between two text boxes; Tab leaves it. The form's KeyDown
// handler sets kSetOnF2 on F2.
class ValueEditor : public Editor {
  public:
    ValueEditor(TipData type, const std::function<void(ControlPersonal&)>& setup) : type_(type) {
        editor_->KeyDown.Subscribe([this](int16_t& keyCode, int16_t&) {
            if (keyCode == 0x71) editor_->Valoare(kSetOnF2);
        });
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(before_);
        layout->addWidget(editor_);
        layout->addWidget(next_);
        editor_->TipData(type);
        setup(*editor_);
        ShowForm();
    }
    void Start(const Variant& value) override {
        editor_->Valoare(value);
        next_->clear();
        GiveFocus(next_);
        GiveFocus(editor_);
    }
    std::string Shown() const override {
        return (type_ == TipData::Data ? editor_->DatePicker()->text() : editor_->TextBox()->text())
            .toStdString();
    }
    void Type(const std::string& keys) override {
        if (type_ == TipData::Numar) EraseFocusedBox();
        Editor::Type(keys);
    }
    Variant Stored() override {
        // Enter may have left already.
        if (QApplication::focusWidget() != next_) Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next_);
        return editor_->Valoare();
    }
    std::string NextText() const override { return next_->text().toStdString(); }
    std::string DateFieldText() const override {
        return editor_->DatePicker()->text().toStdString();
    }

  protected:
    void Click(DateField::Part part) override { ClickPart(editor_->DatePicker(), part); }
    void ClickCheckBox() override { quillet::ClickCheckBox(editor_->DatePicker()); }
    void FocusTheControlBefore() override { GiveFocus(before_); }

  private:
    TipData type_;
    QLineEdit* before_ = new QLineEdit(&window_);
    ControlPersonal* editor_ = new ControlPersonal(&window_);
    QLineEdit* next_ = new QLineEdit(&window_);
};

// The property page of a ControlPersonal: its date or number box, then Apply.
class PageBox : public Editor {
  public:
    explicit PageBox(TipData type) : type_(type) {
        page_->move(0, 40);
        window_.resize(500, 300);
        ShowForm();
    }
    void Start(const Variant& value) override {
        control_->TipData(type_);
        if (type_ == TipData::Numar) control_->NrZecimale(2);
        control_->Valoare(value);
        page_->SelectionChanged({control_});
        GiveFocus(page_->optTip(static_cast<int>(type_)));
        GiveFocus(Box());
    }
    std::string Shown() const override { return Box()->text().toStdString(); }
    void Type(const std::string& keys) override {
        if (type_ == TipData::Numar) EraseFocusedBox();
        Editor::Type(keys);
    }
    Variant Stored() override {
        GiveFocus(page_->optTip(static_cast<int>(type_)));
        page_->ApplyChanges();
        return control_->Valoare();
    }
    std::string DateFieldText() const override {
        return page_->dtpValoareData()->text().toStdString();
    }

  protected:
    void Click(DateField::Part part) override { ClickPart(page_->dtpValoareData(), part); }

  private:
    QLineEdit* Box() const {
        return type_ == TipData::Data ? static_cast<QLineEdit*>(page_->dtpValoareData())
                                      : page_->txtValoareNumar();
    }
    TipData type_;
    ControlPersonal* control_ = new ControlPersonal(&window_);
    PaginaProprietati* page_ = new PaginaProprietati(&window_);
};

// A cell of a saved observation sheet's grid: a ward stay's admission date or a procedure's
// quantity. Enter commits; the sheet is then saved and loaded again.
class SheetCell : public Editor {
  public:
    enum class Kind { AdmissionDate, Quantity };

    explicit SheetCell(Kind kind) : kind_(kind) {
        sheet_->IdSpital(seed::kSpital);
        static int32_t sheets = 0;
        sheet_->NFO(++sheets);  // each sheet a number of its own
        sheet_->IdDP1(seed::kDiagnostic);
        sheet_->FOCG_Transferuri()->Add(0, 0, seed::kSectieA, At(2024, 3, 1).ToDate(),
                                        At(2024, 4, 30).ToDate());
        sheet_->FOCG_Proceduri()->Add(0, 0, seed::kProcedura, 1, false);
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(grid_);
        grid_->setMinimumSize(700, 150);
        describe_ = grid_->SetareSursa.Connect([](SetareSursaArgs& a) {
            const std::string& name = a.vNumeColoana;
            const bool date = name == "ctlDataInternare" || name == "ctlDataExternare";
            a.vTipControl = name == "chkInvalid" ? eCheckBx : eControlPersonal;
            a.vControlPersonalTip = date ? eData : name == "ctlCantitate" ? eNumar : eText;
            a.vNrZecimale = 0;
            a.vEnableEdit = name == "ctlDataInternare" || name == "ctlCantitate";
            a.vLatime = 1500;
        });
        reported_ = grid_->HandlerError.Connect(
            [this](automation::AutomationError e) { errors_.push_back(e.Description()); });
        ShowForm();
    }
    // Null: a stay without admission date.
    void Start(const Variant& value) override {
        if (kind_ == Kind::AdmissionDate)
            Stay(*sheet_)->DataInternare(value.IsNull() ? OleDate{0} : value.ToDate());
        else
            Procedure(*sheet_)->Cantitate(value.ToLong());
        ASSERT_TRUE(sheet_->Save());
        if (kind_ == Kind::AdmissionDate)
            grid_->SursaDate(sheet_->FOCG_Transferuri());
        else
            grid_->SursaDate(sheet_->FOCG_Proceduri());
        MyGridTestAccess::Controller(*grid_).Grid().Row(1);
        MyGridTestAccess::Controller(*grid_).Grid().Col(kColumn);
        GiveFocus(MyGridTestAccess::Grid(*grid_));
    }
    std::string Shown() const override { return grid_->InfoCelula(1, kColumn); }
    // The cell's editor keeps the last date it showed once it has closed.
    std::string DateFieldText() const override {
        return MyGridTestAccess::Editors(*grid_).ValueWidget()->DatePicker()->text().toStdString();
    }
    Variant Stored() override {
        Press(Qt::Key_Return);
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        EXPECT_TRUE(sheet_->Save());
        tarvelin::FOCG loaded;
        EXPECT_TRUE(loaded.Load(sheet_->IdPacientFisa()));
        return kind_ == Kind::AdmissionDate ? Variant(Stay(loaded)->DataInternare())
                                            : Variant(Procedure(loaded)->Cantitate());
    }

  protected:
    // A double click opens the cell's editor on the cell's date; the click lands in it.
    void Click(DateField::Part part) override {
        ControlPersonal* editor = MyGridTestAccess::Editors(*grid_).ValueWidget();
        if (editor->isHidden()) {
            FlexGridView* cells = MyGridTestAccess::Grid(*grid_);
            QTest::mouseDClick(cells->viewport(), Qt::LeftButton, {},
                               cells->visualRect(cells->currentIndex()).center());
        }
        ClickPart(editor->DatePicker(), part);
    }

  private:
    static constexpr int32_t kColumn = 2;  // ctlDataInternare, ctlCantitate
    static std::shared_ptr<tarvelin::FOCG_Transfer> Stay(const tarvelin::FOCG& sheet) {
        return sheet.FOCG_Transferuri()->Item(Variant(int32_t{1}));
    }
    static std::shared_ptr<tarvelin::FOCG_Procedura> Procedure(const tarvelin::FOCG& sheet) {
        return sheet.FOCG_Proceduri()->Item(Variant(int32_t{1}));
    }

    Kind kind_;
    std::shared_ptr<tarvelin::FOCG> sheet_ = std::make_shared<tarvelin::FOCG>();
    MyGrid* grid_ = new MyGrid(&window_);
    automation::Event<SetareSursaArgs&>::Subscription describe_;
    std::vector<std::string> errors_;
    automation::Event<automation::AutomationError>::Subscription reported_;
};

class TypedAsShownTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        seed::SheetNomenclatures(*tarvelin::SharedConnection());
        // Today: a day that the months typed below do not all have.
        automation::SetClockForTesting([] { return automation::DateSerial(2025, 6, 30); });
    }
    void TearDown() override {
        automation::SetClockForTesting({});
        SharedDatabaseTest::TearDown();
    }
};

TEST_F(TypedAsShownTest, WhatIsTypedAsTheEditorShowsItIsStored) {
    struct Typing {
        std::string keys;  // empty: the text the editor shows for `value`
        Variant value;
        std::optional<Variant> start = std::nullopt;  // in place of the case's
        std::string next = {};                        // what reaches the control after the editor
    };
    struct Case {
        std::string editor;
        std::function<std::unique_ptr<Editor>()> make;
        Variant start;  // the other forms start here, so that every part typed counts
        std::vector<Typing> typings;
        bool alsoAtOnce = false;     // each typed again in one burst and queued
        const char* zone = nullptr;  // the workstation's time zone, when the case sets one
    };
    const Variant april5 = At(2024, 4, 5), april5At930 = At(2024, 4, 5, 9, 30);
    const std::vector<Typing> dates = {
        {"", april5},           {"05/04/2024", april5}, {"5/4/2024", april5},
        {"05.04.2024", april5}, {"05-04-2024", april5}, {"05042024", april5},
    };
    const std::vector<Typing> datesWithMinutes = {
        {"", april5At930},
        {"05/04/2024 09:30", april5At930},
        {"5.4.2024 9:30", april5At930},
        {"050420240930", april5At930},
    };
    // Into an empty date, which starts at today (the 30th of a month of 30 days).
    const Variant may31 = At(2024, 5, 31), feb29 = At(2024, 2, 29);
    const std::vector<Typing> datesFromEmpty = {
        {"05042024", april5}, {"05.04.2024", april5}, {"5.4.2024", april5},
        {"05.04.24", april5}, {"31.05.2024", may31},  {"29.02.2024", feb29},
    };
    const std::vector<Typing> datesWithMinutesFromEmpty = {
        {"050420240930", april5At930},
        {"5.4.2024 9:30", april5At930},
        {"31.05.2024 09:30", At(2024, 5, 31, 9, 30)},
    };
    // Over 17.11.2023: a day that November lacks, a day that no month typed has, Backspace,
    // digits after the year, a year left with three digits, the text shown typed again.
    const Variant nov17 = At(2023, 11, 17), nov17At1015 = At(2023, 11, 17, 10, 15);
    const std::vector<Typing> datesRetyped = {
        {"", april5},
        {"31.05.2024", may31},
        {"31052024", may31},
        {"29.02.2024", feb29},
        {"31.04.2024", At(2024, 4, 30)},
        {"05.04.2023\b4", april5},
        {"05.03\b4.2024", april5},
        {"06\b5.04.2024", april5},
        {"5.\b\b6\b5/4/2024", april5},
        {"\b\b05042024", april5},
        {"05.04.2024 09:30", april5},
        {"05.04.202", At(2023, 4, 5)},
    };
    const std::vector<Typing> datesWithMinutesRetyped = {
        {"", april5At930},
        {"05.04.2024 09:31\b0", april5At930},
        {"05.04.2023\b4 09:30", april5At930},
        {"31.05.2024 09:30", At(2024, 5, 31, 9, 30)},
        {"0504202409301", april5At930},
        {"05.04.202 09:30", At(2023, 4, 5, 9, 30)},
    };
    // Over 17.11.2023 again: the part typed is the part the date shows, however it was
    // reached, and the year takes its four digits from any start; Home types the date again
    // from the day; Enter leaves at once, before the keys behind it; Backspace puts back the
    // whole date, a day that the month or the year typed had cut included. A grid cell opens
    // by the click.
    const Variant jan31 = At(2024, 1, 31);
    const std::vector<Typing> partsClickedOrRetyped = {
        {kClickYear + "2031", At(2031, 11, 17)},
        {kClickYear + "1925", At(1925, 11, 17)},
        {kClickYear + "24", At(2024, 11, 17)},
        {"05.04.2024" + kHome + "06052023", At(2023, 5, 6)},
        {"05.0" + kHome + "07.08.2025", At(2025, 8, 7)},
        {kClickYear + "2023\b4", feb29, feb29},
        {kClickDay + kRight + "04\b3", At(2024, 3, 31), jan31},
        // After Left a digit typed into the month never counts for the day; the month keeps
        // it, as when it is left by Tab, and a lone "0" is no month.
        {kClickMonth + "1" + kLeft + "25", At(2023, 1, 25)},
        {kClickMonth + "1" + kLeft + kLeft + "25", At(2023, 1, 25)},
        {kClickMonth + "0" + kLeft + "12", At(2023, 11, 12)},
        {kClickMonth + "1" + kLeft + "\b", At(2023, 1, 17)},
        {kClickMonth + "1" + kLeft + "/04", At(2023, 1, 4)},
    };
    // Parts reached by keys alone from the focus, where the value editor's focus has made
    // the day active (the page's date box activates it by the first key).
    const Typing end = {kEnd + "1929", At(1929, 11, 17)};
    const std::vector<Typing> partsReachedByKeys = {
        end,
        {kRight + kRight + "1929", At(1929, 11, 17)},
        {kRight + "04\b3", At(2024, 3, 31), jan31},
        {kRight + "1" + kLeft + "25", At(2023, 1, 25)},
    };
    const Typing enter = {"05.04" + kEnter + "2024", At(2023, 4, 5), std::nullopt, "2024"};
    // In the grid Enter moves on to the next cell, the discharge date, which the sheet does
    // not let the user edit: the digits behind it change nothing.
    const Typing enterInTheGrid = {"05.04" + kEnter + "2024", At(2023, 4, 5)};
    const Typing tabIn = {kInTheControlBefore + kTab + "05042024", april5};
    const std::vector<Typing> partsWithMinutes = {
        {kClickYear + "2031", At(2031, 11, 17, 10, 15)},
        {kEnd + "45", At(2023, 11, 17, 10, 45)},
        {"05.04.2024 09:30" + kHome + "06052023", At(2023, 5, 6, 9, 30)},
        {"05.04" + kEnter + "2024", At(2023, 4, 5, 10, 15), std::nullopt, "2024"},
        {kInTheControlBefore + kTab + "050420240930", april5At930},
    };
    // Every digit typed into an empty date taken back: it is empty again. A grid cell opens
    // on today.
    const std::vector<Typing> emptyAgain = {{"5\b", Variant(automation::Null)},
                                            {"05.0\b\b\b", Variant(automation::Null)}};
    // Into an empty date, a year typed where the date shows the year: today's date with that
    // year, however the year is reached and left; a day or a month typed after it counts.
    const std::vector<Typing> yearsFromEmpty = {
        {kClickYear + "98", At(1998, 6, 30)},
        {kClickYear + "19", At(2019, 6, 30)},
        {kClickYear + "19" + kEnter, At(2019, 6, 30)},
        {kClickYear + "19" + kHome + "05", At(2019, 6, 5)},
        {kClickYear + "19" + kLeft + "04", At(2019, 4, 30)},
        {kClickYear + "19" + kClickMonth + "04", At(2019, 4, 30)},
        {kClickYear + "5", At(2005, 6, 30)},
        {kClickYear + "30", At(1930, 6, 30)},
        {kClickYear + "2031", At(2031, 6, 30)},
        {kClickYear + "202", Variant(automation::Null)},
        {kClickYear + "1\b", Variant(automation::Null)},
        {kClickYear + "19\b\b98", At(1998, 6, 30)},
    };
    // Where the value editor's focus has made the day active; End reaches the year when no
    // minutes follow it.
    const std::vector<Typing> yearsReachedByKeysFromEmpty = {
        {kEnd + "19", At(2019, 6, 30)},
        {kRight + kRight + "19", At(2019, 6, 30)},
    };
    const std::vector<Typing> yearsWithMinutesFromEmpty = {
        {kRight + kRight + "19", At(2019, 6, 30)},
        {kClickYear + "19" + kRight, At(2019, 6, 30)},
    };
    // Over 17.11.2023: Backspace after Left takes back the day's last digit alone; Up ends
    // the part being typed, and so does the front end's value (set on F2).
    const Typing backAfterLeft = {"05.04.2024" + kLeft + "\b6", At(2024, 4, 6)};
    const Typing typedAgainAfterUp = {"1" + kUp + "05042024", april5};
    const Typing typedAgainAfterTheFrontEnd = {"051" + kF2 + "122024", At(2024, 12, 20)};
    const std::vector<Typing> interrupted = {backAfterLeft, typedAgainAfterUp,
                                             typedAgainAfterTheFrontEnd};
    const std::vector<Typing> interruptedWithMinutes = {
        {"1" + kUp + "05042024", At(2024, 4, 5, 10, 15)},
        {"051" + kF2 + "122024", At(2024, 12, 20)},
    };
    // The check box, ticked or unticked, ends the typing: nothing is left to take back, a
    // year half typed is dropped, the next digit types the day of an empty date (today's),
    // and an empty date ticked is today, exactly.
    const Variant null = Variant(automation::Null);
    const std::vector<Typing> checkBoxEndsTheTyping = {
        {"05" + kClickCheckBox + "\b", null},
        {kClickYear + "19" + kClickCheckBox, null},
        {"05.04.2" + kClickCheckBox, null},
        {"05" + kClickCheckBox + "04", At(2025, 6, 4)},
        {kClickYear + "19" + kClickCheckBox, At(2025, 6, 30), null},
    };
    // A date is the clock's reading: Bucharest's clock skips 03:00-03:59 on 31.03.2024 and
    // repeats it on 27.10.2024; every time of that night is typed, shown and stored as it is.
    const Variant skipped = At(2024, 3, 31, 3, 30);
    const std::vector<Typing> theHourTheClockSkips = {
        {"310320240330", skipped},
        {"310320240345", At(2024, 3, 31, 3, 45)},
        {"310320240259", At(2024, 3, 31, 2, 59)},
        {"310320240415", At(2024, 3, 31, 4, 15)},
        {"271020240330", At(2024, 10, 27, 3, 30)},
        {"", skipped},
        {kInTheControlBefore + kTab, skipped, skipped},
        {kEnd + "45", At(2024, 3, 31, 3, 45), skipped},
        {kClickHour + kUp, skipped, At(2024, 3, 31, 2, 30)},
    };
    // Santiago's clock skips 00:00-00:59 on 08.09.2024: that day, without a time, is shown and
    // stored as any other.
    const Variant sep8 = At(2024, 9, 8);
    const std::vector<Typing> theMidnightTheClockSkips = {
        {"", sep8}, {"08092024", sep8}, {"08.09.2024", sep8}, {kClickDay, sep8, sep8}};
    const auto join = [](std::vector<Typing> all, const std::vector<Typing>& more) {
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The locale's own separator, and "." which types it.
    const std::string d = LocaleInfo::Current().DecimalSeparator();
    const std::vector<Typing> numbers = {
        {"", Variant(1234.56)},          {"1234" + d + "56", Variant(1234.56)},
        {"1234.56", Variant(1234.56)},   {"-0" + d + "50", Variant(-0.5)},
        {"0" + d + "07", Variant(0.07)}, {"1234567" + d + "89", Variant(1234567.89)},
    };
    const auto value = [](TipData type, std::function<void(ControlPersonal&)> setup) {
        return [type, setup] { return std::make_unique<ValueEditor>(type, setup); };
    };
    const auto date = [&](bool minutes, bool checkBox) {
        return value(TipData::Data, [=](ControlPersonal& c) {
            c.AfisezMinute(minutes);
            c.CheckBox(checkBox);
        });
    };
    const auto number = [&](bool grouping) {
        return value(TipData::Numar, [=](ControlPersonal& c) {
            c.NrZecimale(2);
            c.AfisezFormat(grouping);
        });
    };
    const auto cell = [](SheetCell::Kind kind) {
        return [kind] { return std::make_unique<SheetCell>(kind); };
    };
    const auto page = [](TipData type) {
        return [type] { return std::make_unique<PageBox>(type); };
    };
    const Case cases[] = {
        {"a date", date(false, false), At(2019, 11, 17), dates},
        {"a date with a check box", date(false, true), At(2019, 11, 17), dates},
        {"a date with minutes", date(true, false), At(2019, 11, 17, 22, 45), datesWithMinutes},
        {"a date with minutes and a check box", date(true, true), At(2019, 11, 17, 22, 45),
         datesWithMinutes},
        {"a ward stay's admission date", cell(SheetCell::Kind::AdmissionDate), At(2019, 11, 17),
         dates},
        {"a procedure's quantity",
         cell(SheetCell::Kind::Quantity),
         Variant(int32_t{7}),
         {{"", Variant(int32_t{12})}, {"12", Variant(int32_t{12})}}},
        {"the property page's date", page(TipData::Data), At(2019, 11, 17), dates},
        {"a number", number(false), Variant(7.0), numbers},
        {"a number shown grouped", number(true), Variant(7.0), numbers},
        {"the property page's number", page(TipData::Numar), Variant(7.0), numbers},
        {"an empty date", date(false, false), Variant(automation::Null), datesFromEmpty, true},
        {"an empty date with a check box", date(false, true), Variant(automation::Null),
         datesFromEmpty, true},
        {"an empty date with minutes", date(true, false), Variant(automation::Null),
         datesWithMinutesFromEmpty, true},
        {"an empty date with minutes and a check box", date(true, true), Variant(automation::Null),
         datesWithMinutesFromEmpty, true},
        {"a date typed again", date(false, false), nov17, datesRetyped, true},
        {"a date with a check box typed again", date(false, true), nov17, datesRetyped, true},
        {"a date with minutes typed again", date(true, false), nov17At1015, datesWithMinutesRetyped,
         true},
        {"a date with minutes and a check box typed again", date(true, true), nov17At1015,
         datesWithMinutesRetyped, true},
        {"the property page's empty date", page(TipData::Data), Variant(automation::Null),
         datesFromEmpty, true},
        {"the property page's date typed again", page(TipData::Data), nov17, datesRetyped, true},
        {"a ward stay without admission date", cell(SheetCell::Kind::AdmissionDate),
         Variant(automation::Null), datesFromEmpty, true},
        {"a ward stay's admission date typed again", cell(SheetCell::Kind::AdmissionDate), nov17,
         datesRetyped, true},
        {"a date typed by its parts", date(false, false), nov17,
         join(join(partsClickedOrRetyped, partsReachedByKeys), {enter, tabIn}), true},
        {"a date with a check box typed by its parts", date(false, true), nov17,
         join(join(partsClickedOrRetyped, partsReachedByKeys), {enter, tabIn}), true},
        {"a date with minutes typed by its parts", date(true, false), nov17At1015, partsWithMinutes,
         true},
        {"the property page's date typed by its parts", page(TipData::Data), nov17,
         join(partsClickedOrRetyped, {end}), true},
        {"a ward stay's admission date typed by its parts", cell(SheetCell::Kind::AdmissionDate),
         nov17, join(partsClickedOrRetyped, {enterInTheGrid}), true},
        {"an empty date taken back", date(false, false), Variant(automation::Null),
         join(emptyAgain, {tabIn}), true},
        {"an empty date with a check box taken back", date(false, true), Variant(automation::Null),
         join(emptyAgain, {tabIn}), true},
        {"an empty date with minutes taken back", date(true, false), Variant(automation::Null),
         emptyAgain, true},
        {"the property page's empty date taken back", page(TipData::Data),
         Variant(automation::Null), emptyAgain, true},
        {"a ward stay without admission date taken back",
         cell(SheetCell::Kind::AdmissionDate),
         Variant(automation::Null),
         {{"5\b", At(2025, 6, 30)}},
         true},
        {"an empty date's year", date(false, false), Variant(automation::Null),
         join(yearsFromEmpty, yearsReachedByKeysFromEmpty), true},
        {"an empty date's year with a check box", date(false, true), Variant(automation::Null),
         join(yearsFromEmpty, yearsReachedByKeysFromEmpty), true},
        {"an empty date's year with minutes", date(true, false), Variant(automation::Null),
         join(yearsFromEmpty, yearsWithMinutesFromEmpty), true},
        {"an empty date's year with minutes and a check box", date(true, true),
         Variant(automation::Null), join(yearsFromEmpty, yearsWithMinutesFromEmpty), true},
        {"the property page's empty date's year", page(TipData::Data), Variant(automation::Null),
         join(yearsFromEmpty, {yearsReachedByKeysFromEmpty.front()}), true},
        {"a date interrupted", date(false, false), nov17, interrupted, true},
        {"a date with a check box interrupted", date(false, true), nov17, interrupted, true},
        {"a date with minutes interrupted", date(true, false), nov17At1015, interruptedWithMinutes,
         true},
        {"a date with minutes and a check box interrupted", date(true, true), nov17At1015,
         interruptedWithMinutes, true},
        {"the property page's date interrupted",
         page(TipData::Data),
         nov17,
         {backAfterLeft, typedAgainAfterUp},
         true},
        {"a ward stay's admission date interrupted",
         cell(SheetCell::Kind::AdmissionDate),
         nov17,
         {backAfterLeft, typedAgainAfterUp},
         true},
        {"a date with a check box ended by it", date(false, true), nov17, checkBoxEndsTheTyping,
         true},
        {"a date with minutes and a check box ended by it", date(true, true), nov17At1015,
         checkBoxEndsTheTyping, true},
        {"a date with minutes in the hour the clock skips", date(true, false),
         At(2024, 3, 31, 1, 10), theHourTheClockSkips, true, "Europe/Bucharest"},
        {"the property page's date in the hour the clock skips",
         page(TipData::Data),
         At(2024, 3, 31, 1, 10),
         {{"", skipped}},
         true,
         "Europe/Bucharest"},
        {"a date on the day whose midnight the clock skips", date(false, false), nov17,
         theMidnightTheClockSkips, true, "America/Santiago"},
        {"a ward stay's admission date on the day whose midnight the clock skips",
         cell(SheetCell::Kind::AdmissionDate), nov17, theMidnightTheClockSkips, true,
         "America/Santiago"},
    };
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    for (const Case& c : cases) {
        std::optional<test_support::ScopedTimeZone> zone;
        if (c.zone) zone.emplace(c.zone);
        const std::unique_ptr<Editor> editor = c.make();
        for (const Typing& t : c.typings) {
            using Delivery = Editor::Delivery;
            for (const Delivery delivery : test_support::kDeliveries) {
                if (delivery != Delivery::KeyByKey && !c.alsoAtOnce) continue;
                editor->Start(t.keys.empty() ? t.value : t.start.value_or(c.start));
                const std::string keys = t.keys.empty() ? editor->Shown() : t.keys;
                if (keys.empty()) {
                    ADD_FAILURE() << c.editor << " shows nothing for " << Text(t.value);
                    continue;
                }
                if (delivery == Delivery::KeyByKey)
                    editor->Type(keys);
                else
                    editor->TypeAtOnce(keys, delivery);
                const std::string typed = c.editor + ", typed \"" + Readable(keys) + "\" " +
                                          test_support::DeliveryName(delivery) + " under " + locale;
                EXPECT_EQ(Text(editor->Stored()), Text(t.value)) << typed;
                if (c.zone) {
                    // What the field shows is what was stored, to the minute where it shows
                    // minutes.
                    const std::string shown = editor->DateFieldText();
                    EXPECT_TRUE(shown.size() >= 10 && FieldText(t.value).starts_with(shown))
                        << typed << " in " << c.zone << " shows \"" << shown << "\"";
                }
                if (!t.next.empty()) {
                    EXPECT_EQ(editor->NextText(), t.next) << typed;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quillet
