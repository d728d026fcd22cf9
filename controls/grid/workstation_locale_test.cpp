// Every conversion between numbers and text gives under a Romanian workstation's locale (a
// decimal comma in the C library, as a Qt front end sets it) what it gives under "C": the
// SQL the data layer writes, Basic's conversions, the filters, the SQL functions and what a
// user types into the controls. Each case runs under the Romanian locale first, while no
// cache holds its result yet, then under "C".
#include <sqlite3.h>

#include <clocale>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "controls/control_personal.h"
#include "controls/grid/grid_test_support.h"
#include "controls/grid/my_grid.h"
#include "controls/grid/my_grid_test_access.h"
#include "controls/platform/locale_info.h"
#include "controls/widget_test_util.h"
#include "platform/ado/criteria.h"
#include "platform/ado/jet_sql.h"
#include "platform/automation/c_number.h"
#include "platform/automation/format.h"
#include "platform/automation/variant.h"

namespace quillet {
namespace {

using automation::Variant;

constexpr const char* kRomanian = "ro_RO.UTF-8";

// The C library's locale set to `name` for the scope, the process's own put back after.
class ProcessLocale {
  public:
    explicit ProcessLocale(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    bool Set() const { return set_; }

  private:
    std::string before_;
    bool set_ = false;
};

std::string Exact(double value) {
    return automation::FormatGeneral(value, 17);
}

// The first column of a statement's first row, as SQLite writes it (never through the
// process's locale), on a database file in a folder of its own.
std::string FirstValue(const std::string& sql) {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open((dir.path() + "/f.db").toStdString().c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    ado::jet_sql::RegisterFunctions(db);
    std::string out = "no row";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        out = std::string("error: ") + sqlite3_errmsg(db);
    } else if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Whether ADO criteria on the field Nr keep a row whose Nr is `value`.
std::string CriteriaKeep(const char* criteria, double value) {
    const auto parsed = ado::Criteria::Parse(
        criteria, [](std::string_view) { return int32_t{0}; }, false);
    return parsed.Matches([&](int32_t) { return Variant(value); }) ? "kept" : "left out";
}

// The controls' locale set to Romanian for the scope: the user's form of numbers.
class RomanianControls {
  public:
    RomanianControls() { LocaleInfo::SetCurrent(QLocale(QLocale::Romanian, QLocale::Romania)); }
    ~RomanianControls() { LocaleInfo::SetCurrent(std::nullopt); }
};

// A number typed into the numeric editor as a Romanian user does ("." types the comma).
std::string TypedIntoControlPersonal(const char* keys) {
    const RomanianControls romanian;
    std::string value;
    {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* editor = new ControlPersonal(&form);
        auto* next = new QLineEdit(&form);
        layout->addWidget(editor);
        layout->addWidget(next);
        if (test_support::ShowActive(form)) {
            editor->TipData(TipData::Numar);
            editor->NrZecimale(2);
            next->setFocus();
            QApplication::processEvents();
            editor->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            test_support::Type(keys);
            next->setFocus();
            QApplication::processEvents();
            value = Exact(automation::CDbl(editor->Valoare()));
        }
    }
    return value;
}

// A number typed into a grid's numeric cell as a Romanian user does, and committed with
// Enter: what the row holds.
std::string TypedIntoTheGrid(const char* keys) {
    const RomanianControls romanian;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new MyGrid(&window);
    layout->addWidget(grid);
    auto rows = std::make_shared<testing::TestRows>(
        std::vector<std::string>{"Nr"}, std::vector<std::vector<Variant>>{{Variant(1.0)}});
    auto describe = grid->SetareSursa.Connect([](SetareSursaArgs& a) {
        a.vTipControl = eControlPersonal;
        a.vControlPersonalTip = eNumar;
        a.vNrZecimale = 2;
        a.vEnableEdit = true;
        a.vLatime = 1500;
    });
    MyGridTestAccess::Controller(*grid).Locale(GridLocale(",", ".", "."));
    grid->SursaDate(rows);
    if (!test_support::ShowActive(window)) return "not shown";
    MyGridTestAccess::Controller(*grid).Grid().Row(1);
    MyGridTestAccess::Controller(*grid).Grid().Col(1);
    MyGridTestAccess::Grid(*grid)->setFocus();
    QApplication::processEvents();
    test_support::Type(keys);
    test_support::Press(Qt::Key_Return);
    QApplication::processEvents();
    return Exact(automation::CDbl(rows->At(1, 1)));
}

TEST(WorkstationLocale, NumbersAndDatesConvertAsUnderTheCLocale) {
    const struct Case {
        const char* what;
        std::function<std::string()> run;
        std::string underC;
    } cases[] = {
        {"an SQL date literal with a time",
         [] { return FirstValue(ado::jet_sql::Translate("SELECT #3/31/2009 23:59:59#")->sql); },
         "39903.9999884259"},
        {"CStr(1.5)", [] { return automation::CStr(Variant(1.5)); }, "1.5"},
        {"CStr(0.1)", [] { return automation::CStr(Variant(0.1)); }, "0.1"},
        {"CStr(1E-05)", [] { return automation::CStr(Variant(1e-05)); }, "1E-05"},
        {"CDbl(\"1.5\")", [] { return Exact(automation::CDbl(Variant("1.5"))); }, "1.5"},
        {"CDbl(\"0.1\")", [] { return Exact(automation::CDbl(Variant("0.1"))); },
         "0.10000000000000001"},
        {"CDbl(\"1E-05\")", [] { return Exact(automation::CDbl(Variant("1E-05"))); },
         "1.0000000000000001e-05"},
        {"Format(\"12.5\", \"0.00\")", [] { return automation::Format(Variant("12.5"), "0.00"); },
         "12.50"},
        {"a criteria filter", [] { return CriteriaKeep("Nr > 1.5", 1.2); }, "left out"},
        {"the SQL functions",
         [] {
             return FirstValue(
                 "SELECT jet_val('1.5') || ' ' || jet_cstr(0.1) || ' ' || "
                 "jet_format(12.5, '0.00') || ' ' || jet_clng('2.5e1')");
         },
         "1.5 0.1 12.50 25"},
        {"a number typed into ControlPersonal", [] { return TypedIntoControlPersonal("-1234.56"); },
         "-1234.5599999999999"},
        {"a number typed into the grid", [] { return TypedIntoTheGrid("12.5"); }, "12.5"},
    };
    for (const char* locale : {kRomanian, "C"}) {
        const ProcessLocale inForce(locale);
        ASSERT_TRUE(inForce.Set())
            << "this machine lacks the locale " << locale << " (scripts/setup generates it)";
        for (const Case& c : cases) EXPECT_EQ(c.run(), c.underC) << c.what << " under " << locale;
    }
}

}  // namespace
}  // namespace quillet
