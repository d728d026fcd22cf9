// The controls in the widget world's terms: their properties through QObject::property,
// their events as Qt signals after the handlers, and setEnabled as their Enabled flag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "controls/control_cont.h"
#include "controls/control_personal.h"
#include "controls/grid/my_grid.h"
#include "controls/my_combo.h"
#include "controls/widget_test_util.h"

namespace quillet {
namespace {

using automation::Variant;

TEST(QtConventions, PropertiesAreSeenAndSetThroughTheMetaObject) {
    QWidget form;
    auto* value = new ControlPersonal(&form);
    auto* combo = new MyCombo(&form);
    auto* code = new ControlCont(&form);
    auto* grid = new MyGrid(&form);
    combo->AddItem("Unu", 1);
    combo->AddItem("Doi", 2);
    std::vector<std::string> changed;
    std::vector<automation::Event<std::string>::Subscription> subs;
    for (auto* e : {&value->PropertyChanged, &combo->PropertyChanged, &code->PropertyChanged,
                    &grid->PropertyChanged})
        subs.push_back(e->Connect([&](std::string n) { changed.push_back(n); }));

    struct Case {
        QObject* control;
        const char* name;
        QVariant value;
    };
    const Case cases[] = {
        {value, "TipData", QVariant::fromValue(TipData::Numar)},
        {value, "NrZecimale", QVariant::fromValue(uint8_t{2})},
        {value, "Valoare", QVariant::fromValue(Variant(12.5))},
        {value, "FocusBackColor", QVariant::fromValue(OleColorValue{0xFF})},
        {combo, "Cheie", QVariant::fromValue(int32_t{2})},
        {combo, "BackColor", QVariant::fromValue(OleColorValue{0xFF00})},
        {code, "Valoare", QVariant::fromValue(std::string("401.2"))},
        {code, "Alignment", QVariant::fromValue(int32_t{1})},
        {grid, "Titlu", QVariant::fromValue(std::string("Sectii"))},
        {grid, "AreTotal", QVariant(true)},
        {grid, "GridLines", QVariant::fromValue(flexGridDots)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changed.clear();
        ASSERT_TRUE(c.control->setProperty(c.name, c.value));
        EXPECT_EQ(c.control->property(c.name), c.value);
        // The setter ran: a design-time property notifies the container.
        if (std::string(c.name) != "Cheie") {
            EXPECT_EQ(changed, std::vector<std::string>{c.name});
        }
    }
    EXPECT_EQ(automation::CDbl(value->Valoare()), 12.5);
    EXPECT_EQ(combo->Text(), "Doi");
    EXPECT_EQ(code->Valoare(), "401.2");
    EXPECT_EQ(grid->Titlu(), "Sectii");
    EXPECT_TRUE(grid->property("hWnd").isValid());
    EXPECT_FALSE(grid->setProperty("AreSursaDate", true));  // read-only
}

TEST(QtConventions, EventsAreSignalledAfterTheirHandlersWithTheAnswers) {
    QWidget form;
    auto* value = new ControlPersonal(&form);
    auto* code = new ControlCont(&form);
    new QLineEdit(&form);
    ASSERT_TRUE(test_support::ShowActive(form));

    // A handler that answers: the signal carries the answer, after the handler.
    std::vector<std::string> order;
    auto answer = value->KeyPress.Connect([&](int16_t& key) {
        order.push_back("handler");
        key = 'Z';
    });
    QSignalSpy keys(value, &ControlPersonal::keyPressRaised);
    QObject::connect(value, &ControlPersonal::keyPressRaised, value,
                     [&](int) { order.push_back("signal"); });
    QSignalSpy changes(value, &ControlPersonal::changeRaised);
    value->setFocus();
    test_support::Type("a");
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 'Z');
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "signal"}));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(automation::CStr(value->Valoare()), "Z");

    // Queued to another receiver, with the host's answer to the by-reference argument.
    auto lists = code->CautaAnalitic.Connect([](std::string, std::string& s) { s = ""; });
    QObject receiver;
    QString queuedCont;
    QObject::connect(
        code, &ControlCont::cautaAnaliticRaised, &receiver,
        [&](const QString& cont, const QString&) { queuedCont = cont; }, Qt::QueuedConnection);
    code->setFocus();
    test_support::Type("401.");
    QApplication::processEvents();
    EXPECT_EQ(queuedCont, "401");
}

TEST(QtConventions, SetEnabledIsTheControlsOwnEnabledFlag) {
    QWidget form;
    auto* value = new ControlPersonal(&form);
    auto* combo = new MyCombo(&form);
    auto* code = new ControlCont(&form);
    value->TipData(TipData::Data);
    for (QWidget* control : std::initializer_list<QWidget*>{value, combo, code}) {
        SCOPED_TRACE(control->metaObject()->className());
        QSignalSpy notices(control, SIGNAL(propertyChangedRaised(QString)));
        control->setEnabled(false);
        EXPECT_FALSE(control->property("Enabled").toBool());
        ASSERT_EQ(notices.count(), 1);  // the Enabled steps ran, once
        EXPECT_EQ(notices.at(0).at(0).toString(), "Enabled");
        PropertyBag bag;
        if (auto* v = qobject_cast<ControlPersonal*>(control)) v->WriteProperties(bag);
        if (auto* c = qobject_cast<MyCombo*>(control)) c->WriteProperties(bag);
        if (auto* c = qobject_cast<ControlCont*>(control)) c->WriteProperties(bag);
        EXPECT_EQ(bag.ReadProperty("Enabled", Variant(true)), Variant(false));
        control->setEnabled(true);
        EXPECT_TRUE(control->property("Enabled").toBool());
        EXPECT_EQ(notices.count(), 2);
    }

    // A disabled parent leaves the controls' own flag, and what they keep, alone.
    form.setEnabled(false);
    EXPECT_TRUE(value->Enabled());
    EXPECT_TRUE(combo->Enabled());
    PropertyBag bag;
    code->WriteProperties(bag);
    EXPECT_TRUE(bag.IsEmpty() || bag.Names() != std::vector<std::string>{"Enabled"});
    EXPECT_EQ(bag.ReadProperty("Enabled", Variant(true)), Variant(true));
    form.setEnabled(true);
}

}  // namespace
}  // namespace quillet
