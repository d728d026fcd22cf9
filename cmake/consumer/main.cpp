// A front end built against the installed package only: it creates the application
// database and the workgroup file, logs in, saves a hospital with its wards, loads it
// again and binds the wards to a grid off screen, and writes values the controls refuse
// through Qt's properties. It changes settings as a front end does, through the file that
// TARVELIN_SETTINGS names, and checks that the business objects, the controls and the
// cipher classes (one of them created by class identifier from its installed library) all
// see the change.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QApplication>
#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QStandardItemModel>

#include "cipher/cipher_factory.h"
#include "cipher/criptare_decriptare.h"
#include "cipher/criptare_informatii.h"
#include "controls/control_cont.h"
#include "controls/control_personal.h"
#include "controls/grid/my_grid.h"
#include "controls/my_combo.h"
#include "core/connection.h"
#include "core/global_bl.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital_filtrat1.h"
#include "platform/ado/connection.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "consumer: failed: %s\n", what);
        ++failures;
    }
}
#define CHECK(expression) Check((expression), #expression)

// A temporary folder, removed with its files at the end.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "consumer-XXXXXX");
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const char* name) const { return (path / name).string(); }
};

void WardColumns(quillet::SetareSursaArgs& column) {
    // Every field as a plain text column, captioned with the control's name.
    column.vTipControl = quillet::eControlPersonal;
    column.vControlPersonalTip = quillet::eText;
    column.vEnableEdit = true;
    column.vLatime = 1500;
    column.vNumeColoana = "[" + column.vNumeColoana + "]";
}

// Settings a front end changes: the default user (read by the login), the personal-code
// key (read by the cipher classes) and the date form (read by the controls through the
// platform's conversions), in the file that TARVELIN_SETTINGS names, read at the first use.
void WriteSettings(const Folder& folder) {
    const std::string settings = folder.File("tarvelin.conf");
    std::ofstream(settings) << "default_user = receptie\n"
                               "default_user_password = receptie\n"
                               "code_cipher_key = O-ALTA-CHEIE-DE-TEST\n"
                               "short_date_format = yyyy-MM-dd\n";
    setenv("TARVELIN_SETTINGS", settings.c_str(), 1);
}

// A QDataWidgetMapper fills the controls from a model and writes back what they hold.
void BindThroughAMapper() {
    QStandardItemModel model(1, 3);
    model.setData(model.index(0, 0), "POPESCU");
    model.setData(model.index(0, 1), "Doi");
    model.setData(model.index(0, 2), "401.2");
    QWidget form;
    auto* name = new quillet::ControlPersonal(&form);
    auto* combo = new quillet::MyCombo(&form);
    auto* code = new quillet::ControlCont(&form);
    combo->AddItem("Unu", 1);
    combo->AddItem("Doi", 2);
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper.addMapping(name, 0);
    mapper.addMapping(combo, 1);
    mapper.addMapping(code, 2);
    mapper.toFirst();
    CHECK(name->Valoare().ToString() == "POPESCU");
    CHECK(combo->Cheie() == 2);
    CHECK(code->Valoare() == "401.2");
    CHECK(name->property("TipData").toString() == "Text");
    name->Valoare(std::string("IONESCU"));
    combo->Cheie(1);
    code->Valoare("402");
    mapper.submit();
    CHECK(model.data(model.index(0, 0)).toString() == "IONESCU");
    CHECK(model.data(model.index(0, 1)).toString() == "Unu");
    CHECK(model.data(model.index(0, 2)).toString() == "402");
}

// Values the controls refuse, written through Qt as a form does (QObject::setProperty, a
// mapper filling the form): each goes to the control's HandlerError, and no exception
// passes through Qt's code.
void RefuseThroughQt() {
    QWidget form;
    auto* value = new quillet::ControlPersonal(&form);
    auto* combo = new quillet::MyCombo(&form);
    auto* code = new quillet::ControlCont(&form);
    auto* grid = new quillet::MyGrid(&form);
    value->TipData(quillet::TipData::Selectie);
    combo->AddItem("Unu", 1);
    int refused = 0;
    const auto count = [&](const automation::AutomationError&) { ++refused; };
    auto valueErrors = value->HandlerError.Connect(count);
    auto comboErrors = combo->HandlerError.Connect(count);
    auto gridErrors = grid->HandlerError.Connect(count);
    const struct {
        QWidget* control;
        const char* name;
        QVariant value;
    } writes[] = {{value, "NrZecimale", QVariant(300)},
                  {value, "Valoare", QVariant(QStringLiteral("no bar"))},
                  {combo, "Cheie", QVariant(999)},
                  {combo, "ListIndex", QVariant(99)},
                  {grid, "HighLight", QVariant(99)},
                  {grid, "TextStyle", QVariant(-1)}};
    try {
        for (const auto& w : writes) {
            w.control->setProperty(w.name, w.value);
            QStandardItemModel model(1, 1);
            model.setData(model.index(0, 0), w.value);
            QDataWidgetMapper mapper;
            mapper.setModel(&model);
            mapper.addMapping(w.control, 0, w.name);
            mapper.toFirst();
        }
    } catch (...) {
        CHECK(!"an exception passed through Qt");
    }
    CHECK(refused == 2 * static_cast<int>(std::size(writes)));
    CHECK(combo->Cheie() == -1);
    // The code picker's text box is a class of the package, complete through its header.
    code->Valoare("401.2");
    CHECK(code->TextBox()->text() == QStringLiteral("401.2"));
}

void Run(const Folder& folder) {
    // The cipher classes: linked, and created by class identifier from the installed library.
    CHECK(automation::Settings::Get().CodeCipherKey() == "O-ALTA-CHEIE-DE-TEST");
    const std::string cnp = "1800101221144";
    const auto created = sorvadin::CreateCriptareInformatii()->CriptareCNP(cnp);
    CHECK(sorvadin::CriptareInformatii().CriptareCNP(cnp) == created);
    const std::string key = automation::Settings::Get().TextCipherKey();
    CHECK(brenthal::CreateCriptareDecriptare()->Decrypt(
              brenthal::CriptareDecriptare().Encrypt("Ţară", key), key) == "Ţară");

    // The files, then the changed default user's first login.
    const std::string database = folder.File("aplicatie.db");
    const std::string workgroup = folder.File("sistem.mdw");
    schema::CreateApplicationDatabase(database);
    schema::CreateWorkgroupFile(workgroup);
    const auto& s = automation::Settings::Get();
    tarvelin::Connection connection;
    int32_t user = 0;
    connection.Connect(database, workgroup, s.WorkgroupDefaultAccount(),
                       s.WorkgroupDefaultPassword(), "receptie", "receptie", user, "");
    CHECK(user > 0);
    connection.LogInsert(user);

    for (const char* sql : {"INSERT INTO Lista_Judete VALUES (12, 'Cluj')",
                            "INSERT INTO Lista_Sectii VALUES ('1010', 'Chirurgie generala', -1), "
                            "('1180', 'Pediatrie', 0)",
                            "INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget')"})
        tarvelin::SharedConnection()->ExecuteNative(sql);

    // A hospital with two wards, saved and loaded again.
    auto hospital = std::make_shared<tarvelin::SpitalFiltrat1>();
    bool valid = false;
    auto validity = hospital->Valid.Connect([&](bool ok) { valid = ok; });
    hospital->CodSpital("121");
    hospital->SetDataByName("DenSpital", "Spitalul Clinic Judetean Cluj", false);
    hospital->CUI("4288110");
    hospital->IdJudet(12);
    hospital->NumarPaturi(1500);
    lintemor::ModelLinii& rows = *hospital->SectiiFiltrat();
    rows.SetData(1, 1, "1010|Chirurgie generala -- (Acuti) -- 1010", true);
    rows.SetData(2, 1, int32_t{1}, true);
    rows.SetData(3, 1, "1|Buget", true);
    rows.SetData(5, 1, "1|Spitalizare CONTINUA", true);
    rows.SetData(1, 2, "1180|Pediatrie -- (Cronici) -- 1180", true);
    rows.SetData(2, 2, int32_t{2}, true);
    rows.SetData(5, 2, "1|Spitalizare CONTINUA", true);
    CHECK(hospital->IsValid());
    CHECK(valid);
    CHECK(hospital->Errors()->BrokenRulesText().empty());
    hospital->Save();

    tarvelin::SpitalFiltrat1 loaded;
    CHECK(loaded.Load(hospital->IdSpital()));
    CHECK(loaded.CodSpital() == "121");
    CHECK(loaded.SectiiFiltrat()->Count() == 2);

    // The wards bound to a grid, as the hospital form binds them.
    quillet::MyGrid grid;
    auto describe = grid.SetareSursa.Connect(&WardColumns);
    auto errors = grid.HandlerError.Connect([](const automation::AutomationError& e) {
        std::fprintf(stderr, "consumer: grid error %s\n", e.Description().c_str());
        ++failures;
    });
    grid.SursaDate(loaded.SectiiFiltrat());
    grid.show();
    QApplication::processEvents();
    CHECK(grid.AreSursaDate());
    CHECK(grid.InfoCelula(0, 1) == "[" + loaded.SectiiFiltrat()->GetFieldName(1) + "]");
    CHECK(grid.InfoCelula(1, 2) == "1");
    CHECK(grid.InfoCelula(2, 2) == "2");

    // A form's controls bound to a model's columns by their Qt properties.
    BindThroughAMapper();
    RefuseThroughQt();

    // A control shows a date in the changed form.
    quillet::ControlPersonal text;
    text.Valoare(automation::DateSerial(2024, 3, 5));
    CHECK(text.TextBox()->text() == QStringLiteral("2024-03-05"));

    // Errors leave as AutomationError with a number and a description.
    connection.Disconnect();
    try {
        int32_t other = 0;
        connection.Connect(database, workgroup, s.WorkgroupDefaultAccount(),
                           s.WorkgroupDefaultPassword(), "pulvesto", "pulvesto", other, "");
        CHECK(!"the former default user is refused");
    } catch (const automation::AutomationError& e) {
        CHECK(e.Number() == static_cast<int32_t>(0x80040002));
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const Folder folder;
        WriteSettings(folder);
        Run(folder);
    } catch (const automation::AutomationError& e) {
        std::fprintf(stderr, "consumer: error %d: %s\n", e.Number(), e.Description().c_str());
        return 1;
    }
    if (failures) return 1;
    std::puts("consumer: ok");
    return 0;
}
