// ControlCont: the code picker for account codes: a synthetic part of at most four typed
// digits, then analytic codes of successive levels, each opened by a "." and picked from a
// list that opens under the text (the control grows downwards while it shows), as in
// 401.2.10. The control holds no codes: on the first "." it asks the host for the lists of
// all levels (CautaAnalitic) and after each pick tells it what was chosen at which level
// (ReimprospatezDescriere). Valoare is the text without a trailing ".", brought up to date
// when the text box is validated (a list opens, the control is left). The grid uses it as
// the editor of its account columns. A QWidget owned by its parent; GUI thread only.
// Errors inside its event handling go to HandlerError.
// Qt's conventions: the properties are also Q_PROPERTYs; each event is also a Qt signal
// named after it with "Raised" (changeRaised for Change), emitted after its handlers with
// the values they left; answers travel through the events alone.
// setEnabled sets the Enabled flag and runs its steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QFont>
#include <QListWidget>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "controls/analytic_levels.h"
#include "controls/appearance.h"
#include "controls/line_edit.h"
#include "controls/platform/ole_color.h"
#include "controls/platform/property_bag.h"
#include "controls/signalled_event.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/event.h"
#include "platform/automation/variant.h"

namespace quillet {

class FocusTracker;

class ControlCont : public QWidget {
    Q_OBJECT
    // The properties, also for QObject::property, style sheets and QDataWidgetMapper, in
    // Qt's types; Valoare is the USER property. Each but hWnd notifies its change.
    Q_PROPERTY(int32_t Alignment READ Alignment WRITE Alignment NOTIFY alignmentChanged)
    Q_PROPERTY(
        QString Valoare READ ValoareForQt WRITE SetValoareFromQt NOTIFY valoareChanged USER true)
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
    static constexpr std::string_view kProgId = "Quillet.ControlCont";
    static constexpr std::string_view kClassId = "{ADA45735-2E82-4CCC-B4F7-E8D51D86D888}";

    // A control newly placed on a form: the parent's font, enabled, window colours, empty.
    explicit ControlCont(QWidget* parent = nullptr);
    ~ControlCont() override;

    // Informational: the native handle of the window holding the control.
    automation::Variant hWnd() const;
    bool Enabled() const { return look_.Enabled(); }
    void Enabled(bool enabled);
    QFont Font() const { return look_.Font(); }
    void Font(const QFont& font);
    // 0 left, 1 right, 2 centre.
    int32_t Alignment() const { return alignment_; }
    void Alignment(int32_t alignment);
    OleColorValue BackColor() const { return look_.BackColor(); }
    void BackColor(OleColorValue color);
    OleColorValue ForeColor() const { return look_.ForeColor(); }
    void ForeColor(OleColorValue color);
    OleColorValue FocusBackColor() const { return look_.FocusBackColor(); }
    void FocusBackColor(OleColorValue color);
    OleColorValue FocusForeColor() const { return look_.FocusForeColor(); }
    void FocusForeColor(OleColorValue color);
    // The stored value, not the live text; setting it writes the text (no Change).
    std::string Valoare() const { return value_; }
    void Valoare(const std::string& value);
    // Empties the value and the text, without an event.
    void Goleste();
    void ShowAboutBox();

    // Design-time settings in the form's property bag: Font, Alignment, Enabled, BackColor,
    // ForeColor, FocusBackColor, FocusForeColor, Valoare; defaults not written.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Events.
    SignalledEvent<> Change;
    // vCont, vSirAnalitice: the host puts the lists of the levels of vCont into the second.
    SignalledEvent<std::string, std::string&> CautaAnalitic;
    // vAnalitic, IndiceAnalitic, ApendAnaliticLaFinal.
    SignalledEvent<std::string, uint8_t, bool> ReimprospatezDescriere;
    SignalledEvent<> GolescDescriere;
    SignalledEvent<std::string> PropertyChanged;
    SignalledEvent<automation::AutomationError> HandlerError;

    // The parts, for a host that places the editor and for tests.
    LineEdit* TextBox() const { return txt_; }
    QListWidget* List() const { return lst_; }

    QSize sizeHint() const override;

  signals:
    // Each event again as a Qt signal, emitted after its handlers with the values they
    // left; answers go through the events only.
    void changeRaised();
    void cautaAnaliticRaised(const QString& vCont, const QString& vSirAnalitice);
    void reimprospatezDescriereRaised(const QString& vAnalitic, int indiceAnalitic,
                                      bool apendAnaliticLaFinal);
    void golescDescriereRaised();
    // The container's notice of a changed property, and a failure of the control's own
    // event handling.
    void propertyChangedRaised(const QString& name);
    void handlerErrorRaised(int number, const QString& description, const QString& source);
    // The properties' NOTIFY signals, with the new value: Valoare's whenever the stored
    // value changes (set, validated from the text, emptied), the others when their setter ran.
    void alignmentChanged(int value);
    void valoareChanged(const QString& value);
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
    // The Qt properties in Qt's types.
    QString ValoareForQt() const { return QString::fromStdString(value_); }
    void SetValoareFromQt(const QString& value) { Valoare(value.toStdString()); }
    QVariant HWndForQt() const;
    // Stores the value without the container's notice; valoareChanged when it changed.
    void StoreValue(std::string value);
    Appearance look_;  // first: the parts' setup reads it
    // The Enabled steps, when the control's own flag changed.
    void ApplyEnabled();
    bool TextKey(QKeyEvent* event);
    bool Dot();
    void Space();
    bool OpenNextLevel(int32_t level);
    void ShowList(int32_t level);
    void Pick();
    void CloseList();
    void LoadLevels(const std::string& synthetic);
    // Valoare takes the text less a trailing "."; with `writeBack` the text follows.
    void ValidateText(bool writeBack);
    void EnterControl();
    void LeaveControl();
    void Layout();
    void SetText(const std::string& text);
    std::string Text() const;
    int32_t Caret() const;

    std::string value_;
    AnalyticLevels levels_;
    int32_t alignment_ = 0;
    bool suppressChange_ = false;
    bool dotAllowed_ = false;
    bool inLayout_ = false;
    bool appendAtEnd_ = false;
    int32_t savedCaret_ = 0;
    int32_t listLevel_ = 0;  // the level the shown list picks for
    QWidget* lastInner_ = nullptr;

    LineEdit* txt_;
    QListWidget* lst_;
    FocusTracker* focus_;
};

}  // namespace quillet
