// MyCombo: an editable drop-down combo box whose items each carry a 32-bit identifier.
// The host adds items with their identifiers, selects and reads the selection by
// identifier (Cheie, -1 for none) and never needs list positions. Typing completes to the
// first item whose text begins with what was typed, so the edit area only ever shows an
// item's text; Enter moves the focus on as Tab does. The grid keeps instances of it as the
// editors of its combo columns. A QWidget owned by its parent; GUI thread only. Setters
// and methods raise AutomationError (source "MyCombo-<member>" where the control words its
// own errors); errors inside its event handling go to HandlerError.
// Qt's conventions: the properties are also Q_PROPERTYs; each event is also a Qt signal
// named after it with "Raised" (changeRaised for Change), emitted after its handlers with
// the values they left; answers travel through the events alone.
// setEnabled sets the Enabled flag and runs its steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "controls/appearance.h"
#include "controls/combo_items.h"
#include "controls/platform/ole_color.h"
#include "controls/platform/property_bag.h"
#include "controls/signalled_event.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"

namespace quillet {

class FocusTracker;

class MyCombo : public QWidget {
    Q_OBJECT
    // The properties, also for QObject::property, style sheets and QDataWidgetMapper, in
    // Qt's types; Text is the USER property. Each but hWnd notifies its change.
    Q_PROPERTY(int16_t ListIndex READ ListIndex WRITE SetListIndexFromQt NOTIFY listIndexChanged)
    Q_PROPERTY(int16_t ListCount READ ListCount NOTIFY listCountChanged)
    Q_PROPERTY(QString Text READ TextForQt WRITE SetTextFromQt NOTIFY textChanged USER true)
    Q_PROPERTY(int32_t SelStart READ SelStart WRITE SelStart NOTIFY selStartChanged)
    Q_PROPERTY(int32_t SelLength READ SelLength WRITE SelLength NOTIFY selLengthChanged)
    Q_PROPERTY(int32_t Cheie READ Cheie WRITE SetCheieFromQt NOTIFY cheieChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Enabled NOTIFY enabledChanged)
    Q_PROPERTY(QFont Font READ Font WRITE Font NOTIFY fontChanged)
    Q_PROPERTY(
        quillet::OleColorValue BackColor READ BackColor WRITE BackColor NOTIFY backColorChanged)
    Q_PROPERTY(
        quillet::OleColorValue ForeColor READ ForeColor WRITE ForeColor NOTIFY foreColorChanged)
    Q_PROPERTY(quillet::OleColorValue FocusBackColor READ FocusBackColor WRITE FocusBackColor NOTIFY
                   focusBackColorChanged)
    Q_PROPERTY(quillet::OleColorValue FocusForeColor READ FocusForeColor WRITE FocusForeColor NOTIFY
                   focusForeColorChanged)
    Q_PROPERTY(QVariant hWnd READ HWndForQt)

  public:
    static constexpr std::string_view kProgId = "Quillet.MyCombo";
    static constexpr std::string_view kClassId = "{76998FC5-8A6E-4D3A-A165-D8835F844927}";

    // A control newly placed on a form: the parent's font, enabled, window colours.
    explicit MyCombo(QWidget* parent = nullptr);
    ~MyCombo() override;

    // Informational: the native handle of the window holding the control.
    automation::Variant hWnd() const;
    bool Enabled() const { return look_.Enabled(); }
    void Enabled(bool enabled);
    QFont Font() const { return look_.Font(); }
    void Font(const QFont& font);
    OleColorValue BackColor() const { return look_.BackColor(); }
    void BackColor(OleColorValue color);
    OleColorValue ForeColor() const { return look_.ForeColor(); }
    void ForeColor(OleColorValue color);
    OleColorValue FocusBackColor() const { return look_.FocusBackColor(); }
    void FocusBackColor(OleColorValue color);
    OleColorValue FocusForeColor() const { return look_.FocusForeColor(); }
    void FocusForeColor(OleColorValue color);

    // Raises KeyPress with the caller's KeyAscii and hands back what the handlers left in
    // it; runs no search.
    automation::Variant RaiseKeyPress(int16_t& KeyAscii);
    int16_t ListCount() const { return items_.Count(); }
    int16_t ListIndex() const;
    // Selects a position (-1 clears) and raises Click; 380 outside -1 to ListCount - 1.
    void ListIndex(int16_t index);
    // The selected item's full text; the edit area's text while none is selected.
    std::string Text() const;
    void Text(const std::string& text);
    int32_t SelStart() const;
    void SelStart(int32_t start);
    int32_t SelLength() const;
    void SelLength(int32_t length);
    // The text of the item at a position; 381 outside the list.
    std::string List(int16_t index) const { return items_.Text(index); }
    // The identifier of the selected item, -1 for none. Setting -1 clears the selection;
    // another identifier selects its item (Click) or raises 5 and changes nothing.
    int32_t Cheie() const;
    void Cheie(int32_t id);
    // Appends an item; 457 (source "MyCombo-AddItem") for an identifier already there.
    void AddItem(const std::string& Item, int32_t vId);
    // Removes an identifier's item; 5 (source "MyCombo-RemoveItem") when it is not there.
    void RemoveItem(int32_t vId);
    void Clear();
    void ShowAboutBox();

    // Design-time settings in the form's property bag, written and read in the order Font,
    // Enabled, BackColor, ForeColor, FocusBackColor, FocusForeColor; defaults not written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Events.
    SignalledEvent<> Click;
    SignalledEvent<int16_t&> KeyPress;  // KeyAscii
    SignalledEvent<std::string> PropertyChanged;
    SignalledEvent<automation::AutomationError> HandlerError;

    // The inner combo box, for a host that places the editor and for tests.
    QComboBox* Combo() const { return combo1_; }

    QSize sizeHint() const override;

  signals:
    // Each event again as a Qt signal, emitted after its handlers with the values they
    // left; answers go through the events only.
    void clickRaised();
    void keyPressRaised(int keyAscii);
    // The container's notice of a changed property, and a failure of the control's own
    // event handling.
    void propertyChangedRaised(const QString& name);
    void handlerErrorRaised(int number, const QString& description, const QString& source);
    // The properties' NOTIFY signals, with the new value. Text, ListIndex and Cheie change
    // with the selection and the typing, whoever made it; ListCount with the items.
    void listIndexChanged(int16_t value);
    void listCountChanged(int16_t value);
    void textChanged(const QString& value);
    void selStartChanged(int value);
    void selLengthChanged(int value);
    void cheieChanged(int value);
    void enabledChanged(bool value);
    void fontChanged(const QFont& value);
    void backColorChanged(quillet::OleColorValue value);
    void foreColorChanged(quillet::OleColorValue value);
    void focusBackColorChanged(quillet::OleColorValue value);
    void focusForeColorChanged(quillet::OleColorValue value);

  protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Each event's Qt signal follows its handlers.
    void WireSignals();
    // The Qt properties in Qt's types. Text written through Qt (a QDataWidgetMapper filling
    // the form) selects the item of exactly that text, without Click, as Cheie would show
    // it; a text no item has goes to the edit area, as Text does. A position or an
    // identifier written through Qt that the combo refuses, or a failing Click handler,
    // goes to HandlerError (WriteFromQt).
    QString TextForQt() const { return QString::fromStdString(Text()); }
    void SetTextFromQt(const QString& text);
    void SetListIndexFromQt(int16_t index);
    void SetCheieFromQt(int32_t id);
    QVariant HWndForQt() const;
    // The selection's and the text's NOTIFY signals, once per change of what they read.
    void NotifySelection();
    void NotifyText();
    void NotifyListCount();
    int16_t notifiedIndex_ = -1;
    QString notifiedText_;
    bool holdNotify_ = false;  // an item is added or removed: notify once it is done
    Appearance look_;          // first: the parts' setup reads it
    // The Enabled steps, when the control's own flag changed.
    void ApplyEnabled();
    void Layout();
    void TypedKey(int16_t key);
    void Select(int16_t index);
    void ApplyColors(OleColorValue back, OleColorValue fore);

    ComboItems items_;
    bool inLayout_ = false;
    bool retyping_ = false;  // a handler's character is on its way to the combo box

    QFrame* pic1_;
    QComboBox* combo1_;
    FocusTracker* focus_;
};

}  // namespace quillet
