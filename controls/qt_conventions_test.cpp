// The controls in the widget world's terms: their properties through QObject::property,
// their events as Qt signals after the handlers, setEnabled as their Enabled flag, and
// their size in a layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDataWidgetMapper>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "controls/control_cont.h"
#include "controls/control_personal.h"
#include "controls/grid/grid_test_support.h"
#include "controls/grid/my_grid.h"
#include "controls/my_combo.h"
#include "controls/pagina_proprietati.h"
#include "controls/time_zone_test_util.h"
#include "controls/widget_test_util.h"
#include "platform/automation/ole_date.h"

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
        {value, "NrZecimale", QVariant(2)},
        {value, "Valoare", QVariant(12.5)},
        {value, "FocusBackColor", QVariant::fromValue(OleColorValue{0xFF})},
        {combo, "Cheie", QVariant::fromValue(int32_t{2})},
        {combo, "BackColor", QVariant::fromValue(OleColorValue{0xFF00})},
        {code, "Valoare", QVariant(QString("401.2"))},
        {code, "Alignment", QVariant::fromValue(int32_t{1})},
        {grid, "Titlu", QVariant(QString("Sectii"))},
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

TEST(QtConventions, PropertiesAreInQtsTypesWithTheirChangeSignals) {
    QWidget form;
    auto* value = new ControlPersonal(&form);
    auto* combo = new MyCombo(&form);
    auto* code = new ControlCont(&form);
    auto* grid = new MyGrid(&form);
    combo->AddItem("Unu", 1);
    combo->AddItem("Doi", 2);

    // Texts and enumerations read as texts and are written from texts.
    EXPECT_TRUE(value->setProperty("TipData", "Selectie"));
    EXPECT_EQ(value->TipData(), TipData::Selectie);
    EXPECT_EQ(value->property("TipData").toString(), "Selectie");
    EXPECT_TRUE(value->setProperty("Valoare", QString("7|Cluj")));
    EXPECT_EQ(value->property("Valoare").toString(), "7|Cluj");
    EXPECT_EQ(automation::CStr(value->Valoare()), "7|Cluj");
    EXPECT_TRUE(combo->setProperty("Text", QString("Doi")));
    EXPECT_EQ(combo->property("Text").toString(), "Doi");
    EXPECT_TRUE(code->setProperty("Valoare", QString("401.2")));
    EXPECT_EQ(code->property("Valoare").toString(), "401.2");
    EXPECT_TRUE(grid->setProperty("Titlu", QString("Sectii")));
    EXPECT_EQ(grid->property("Titlu").toString(), "Sectii");
    EXPECT_TRUE(grid->setProperty("GridLines", "flexGridDots"));
    EXPECT_EQ(grid->GridLines(), flexGridDots);
    // A date reads as a QDateTime; an invalid QVariant clears.
    value->TipData(TipData::Data);
    EXPECT_TRUE(value->setProperty("Valoare", QDate(2024, 3, 5)));
    EXPECT_EQ(value->property("Valoare").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_TRUE(value->setProperty("Valoare", QVariant()));
    EXPECT_TRUE(value->Valoare().IsNull());

    // The value is the USER property, and every property but hWnd has a NOTIFY signal.
    for (QObject* control : std::initializer_list<QObject*>{value, combo, code, grid}) {
        const QMetaObject* meta = control->metaObject();
        SCOPED_TRACE(meta->className());
        if (control != grid) {
            EXPECT_STREQ(meta->userProperty().name(), control == combo ? "Text" : "Valoare");
        }
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            if (std::string(meta->property(i).name()) == "hWnd") continue;
            EXPECT_TRUE(meta->property(i).hasNotifySignal()) << meta->property(i).name();
        }
    }

    // A value refused through Qt goes to HandlerError, not through Qt as an exception.
    value->TipData(TipData::Selectie);
    std::vector<int32_t> errors;
    auto refused = value->HandlerError.Connect(
        [&](const automation::AutomationError& e) { errors.push_back(e.Number()); });
    EXPECT_TRUE(value->setProperty("Valoare", QString("no bar")));
    EXPECT_EQ(errors, std::vector<int32_t>{9});

    // The change signals carry the new value, whoever changed it.
    QSignalSpy values(value, &ControlPersonal::valoareChanged);
    value->Valoare(Variant("3|Alba"));
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).value<QVariant>().toString(), "3|Alba");
    QSignalSpy texts(combo, &MyCombo::textChanged);
    QSignalSpy keys(combo, &MyCombo::cheieChanged);
    combo->Cheie(1);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), "Unu");
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 1);
    QSignalSpy titles(grid, &MyGrid::titluChanged);
    grid->Titlu("Saloane");
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toString(), "Saloane");
    QSignalSpy lines(grid, &MyGrid::gridLinesChanged);
    grid->GridLines(flexGridInset);
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.at(0).at(0).value<TypeValueGridLines>(), flexGridInset);
}

// What a control refuses, written through Qt (QObject::setProperty, or a QDataWidgetMapper
// filling the form), goes to the control's HandlerError and leaves the property as it
// was: no exception passes through Qt's code.
TEST(QtConventions, RefusedValuesWrittenThroughQtGoToHandlerError) {
    QWidget form;
    auto* selection = new ControlPersonal(&form);
    auto* number = new ControlPersonal(&form);
    auto* combo = new MyCombo(&form);
    auto* grid = new MyGrid(&form);
    selection->TipData(TipData::Selectie);
    selection->Valoare(Variant("3|Alba"));
    number->TipData(TipData::Numar);
    number->Valoare(Variant(12.5));
    combo->AddItem("Unu", 1);
    combo->AddItem("Doi", 2);
    combo->Cheie(2);

    struct Case {
        QWidget* control;
        const char* name;
        QVariant refused;
        int32_t error;
    };
    const Case cases[] = {
        {selection, "NrZecimale", QVariant(300), 380},
        {selection, "Valoare", QVariant(QString("no bar")), 9},
        {selection, "Valoare", QVariant(QString("x|Cluj")), 13},  // refused after the text
        {number, "Valoare", QVariant(QString("abc")), 13},        // refused once stored
        {combo, "Cheie", QVariant(999), 5},
        {combo, "ListIndex", QVariant(99), 380},
        {combo, "ListIndex", QVariant(-7), 380},
        {grid, "HighLight", QVariant(99), 380},
        {grid, "FocusRect", QVariant(-1), 380},
        {grid, "GridLines", QVariant(6), 380},
        {grid, "GridLinesFixed", QVariant(99), 380},
        {grid, "TextStyle", QVariant(99), 380},
        {grid, "TextStyleFixed", QVariant(-3), 380},
    };
    for (const Case& c : cases) {
        for (const bool mapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + " " + c.refused.toString().toStdString() +
                         (mapped ? " through a mapper" : " through setProperty"));
            const QVariant before = c.control->property(c.name);
            QSignalSpy errors(c.control, SIGNAL(handlerErrorRaised(int, QString, QString)));
            if (mapped) {
                QStandardItemModel model(1, 1);
                model.setData(model.index(0, 0), c.refused);
                QDataWidgetMapper mapper;
                mapper.setModel(&model);
                mapper.addMapping(c.control, 0, c.name);
                mapper.toFirst();
            } else {
                EXPECT_TRUE(c.control->setProperty(c.name, c.refused));
            }
            ASSERT_EQ(errors.count(), 1);
            EXPECT_EQ(errors.at(0).at(0).toInt(), c.error);
            EXPECT_EQ(c.control->property(c.name), before);
        }
    }
    EXPECT_EQ(automation::CStr(selection->Valoare()), "3|Alba");
    EXPECT_EQ(selection->TextBox()->text(), "Alba");
    EXPECT_EQ(automation::CDbl(number->Valoare()), 12.5);

    // The C++ members keep raising.
    EXPECT_THROW(combo->Cheie(999), automation::AutomationError);
    EXPECT_THROW(grid->HighLight(static_cast<TypeValueHighLight>(99)), automation::AutomationError);

    // A grid bound again for AreTotal, whose host fails to describe a column.
    auto rows = std::make_shared<testing::TestRows>(std::vector<std::string>{"ctlNume"});
    grid->SursaDate(rows);
    auto failing = grid->SetareSursa.Connect([](SetareSursaArgs&) {
        automation::RaiseError(automation::errors::kBusiness, "no column");
    });
    QSignalSpy errors(grid, &MyGrid::handlerErrorRaised);
    EXPECT_TRUE(grid->setProperty("AreTotal", true));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(1).toString(), "no column");
    EXPECT_EQ(errors.at(0).at(2).toString(), "MyGrid-SursaDate");
}

// Each control laid out beside a list that takes all the room it can: the layout gives
// the control the height that shows it whole (the grid its title and a few rows).
TEST(QtConventions, AControlInALayoutBesideAnExpandingListShowsWhole) {
    const std::function<QWidget*(QWidget*)> makers[] = {
        [](QWidget* p) { return new ControlPersonal(p); },
        [](QWidget* p) { return new MyCombo(p); },
        [](QWidget* p) { return new ControlCont(p); },
        [](QWidget* p) { return new MyGrid(p); },
        [](QWidget* p) { return new PaginaProprietati(p); },
    };
    for (const auto& make : makers) {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* list = new QListWidget(&form);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(list);
        QWidget* control = make(&form);
        layout->addWidget(control);
        SCOPED_TRACE(control->metaObject()->className());
        form.resize(800, 700);
        form.show();
        QApplication::processEvents();
        ASSERT_TRUE(control->sizeHint().isValid());
        EXPECT_GT(control->height(), 0);
        EXPECT_GE(control->height(), control->sizeHint().height());
        EXPECT_GE(control->width(), control->minimumSizeHint().width());
        if (auto* grid = qobject_cast<MyGrid*>(control)) {
            EXPECT_GE(grid->height(),
                      grid->TitleLabel()->height() + 4 * grid->fontMetrics().height());
        }
    }
}

TEST(QtConventions, ADataWidgetMapperBindsAModelsColumnsToTheControls) {
    QStandardItemModel model(1, 3);
    model.setData(model.index(0, 0), "POPESCU");
    model.setData(model.index(0, 1), "Doi");
    model.setData(model.index(0, 2), "401.2");
    QWidget form;
    auto* name = new ControlPersonal(&form);
    auto* combo = new MyCombo(&form);
    auto* code = new ControlCont(&form);
    auto* other = new QLineEdit(&form);
    for (const char* item : {"Unu", "Doi", "Trei"}) combo->AddItem(item, combo->ListCount() + 1);
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    // The controls are composite: the mapper cannot see their inner editors lose the
    // focus, so the form submits.
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper.addMapping(name, 0);
    mapper.addMapping(combo, 1);
    mapper.addMapping(code, 2);
    mapper.toFirst();
    EXPECT_EQ(automation::CStr(name->Valoare()), "POPESCU");
    EXPECT_EQ(combo->Cheie(), 2);
    EXPECT_EQ(code->Valoare(), "401.2");

    ASSERT_TRUE(test_support::ShowActive(form));
    name->setFocus();
    name->TextBox()->selectAll();
    test_support::Type("ionescu");
    combo->setFocus();
    combo->Combo()->lineEdit()->selectAll();
    test_support::Type("Tr");
    code->Goleste();
    code->setFocus();
    test_support::Type("402");
    other->setFocus();  // leaving the code picker brings its value up to date
    QApplication::processEvents();
    mapper.submit();
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "IONESCU");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Trei");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "402");
}

Variant At(int year, int month, int day, int hour = 0, int minute = 0) {
    automation::DateParts p;
    p.year = year;
    p.month = month;
    p.day = day;
    p.hour = hour;
    p.minute = minute;
    return Variant(automation::FromParts(p));
}

std::string Text(const Variant& v) {
    return v.IsNull() ? "Null" : automation::DateToText(v.ToDate());
}

// A date through Qt is the clock's reading, whatever the zone does with that time.
TEST(QtConventions, ADateThroughQtIsTheClocksReadingInEveryZone) {
    {
        // Bucharest's clock skips 03:00-03:59 on 31.03.2024: the value still reads as a valid
        // QDateTime whose date and time are the stored ones, and is written back as it reads.
        const test_support::ScopedTimeZone zone("Europe/Bucharest");
        QWidget form;
        auto* value = new ControlPersonal(&form);
        value->TipData(TipData::Data);
        value->AfisezMinute(true);
        value->Valoare(At(2024, 3, 31, 3, 30));
        EXPECT_EQ(value->DatePicker()->text(), "31/03/2024 03:30");
        const QDateTime read = value->property("Valoare").toDateTime();
        EXPECT_TRUE(read.isValid());
        EXPECT_EQ(read.date(), QDate(2024, 3, 31));
        EXPECT_EQ(read.time(), QTime(3, 30));
        value->Valoare(At(2024, 3, 31, 3, 45));
        EXPECT_EQ(value->DatePicker()->text(), "31/03/2024 03:45");
        EXPECT_TRUE(value->setProperty("Valoare", read));
        EXPECT_EQ(Text(value->Valoare()), "31.03.2024 03:30:00");
        EXPECT_EQ(value->DatePicker()->text(), "31/03/2024 03:30");

        // Where the zone has the time (the hour repeated on 27.10.2024) it reads as a local
        // QDateTime, which a mapper's QDateTimeEdit shows as the clock showed it.
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QDateTime(QDate(2024, 10, 27), QTime(3, 30)));
        QDataWidgetMapper mapper;
        mapper.setModel(&model);
        mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
        mapper.addMapping(value, 0);
        mapper.toFirst();
        EXPECT_EQ(Text(value->Valoare()), "27.10.2024 03:30:00");
        value->Valoare(At(2024, 10, 27, 3, 45));
        mapper.submit();
        EXPECT_EQ(model.data(model.index(0, 0)).toDateTime().timeSpec(), Qt::LocalTime);
        auto* edit = new QDateTimeEdit(&form);
        QDataWidgetMapper view;
        view.setModel(&model);
        view.addMapping(edit, 0);
        view.toFirst();
        EXPECT_EQ(edit->dateTime().date(), QDate(2024, 10, 27));
        EXPECT_EQ(edit->dateTime().time(), QTime(3, 45));
    }
    {
        // Santiago's clock skips 00:00-00:59 on 08.09.2024: a QDate is that day at 00:00.
        const test_support::ScopedTimeZone zone("America/Santiago");
        QWidget form;
        auto* value = new ControlPersonal(&form);
        value->TipData(TipData::Data);
        EXPECT_TRUE(value->setProperty("Valoare", QDate(2024, 9, 8)));
        EXPECT_EQ(Text(value->Valoare()), "08.09.2024");
        EXPECT_EQ(value->DatePicker()->text(), "08/09/2024");
        const QDateTime read = value->property("Valoare").toDateTime();
        EXPECT_TRUE(read.isValid());
        EXPECT_EQ(read.date(), QDate(2024, 9, 8));
        EXPECT_EQ(read.time(), QTime(0, 0));
    }
}

}  // namespace
}  // namespace quillet
