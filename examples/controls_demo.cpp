// Demonstration of the controls: an installation hospital's form drawn off screen, with
// the typed value editor, the identifier combo, the code picker and the grid bound to the
// hospital's wards as the front end binds it. The database goes with the demonstration;
// the picture is saved as a PNG file in a temporary folder that stays, and its path printed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/control_cont.h"
#include "controls/control_personal.h"
#include "controls/grid/my_grid.h"
#include "controls/my_combo.h"
#include "core/connection.h"
#include "core/global_bl.h"
#include "demo_files.h"
#include "nomenclatures/judet.h"
#include "nomenclatures/sectie_filtrat.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital.h"
#include "nomenclatures/spital_filtrat1.h"
#include "nomenclatures/tip_finantare_sectie.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"
#include "platform/automation/strings.h"

namespace {

std::filesystem::path NewTemporaryFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

// A combo-list string ("id&text|id&text|") into the combo's items.
void Fill(quillet::MyCombo& combo, const std::string& list) {
    for (const std::string& item : automation::Split(list, "|")) {
        const auto parts = automation::Split(item, "&");
        if (parts.size() >= 2) combo.AddItem(parts[1], automation::CLng(parts[0]));
    }
}

// The answers of the hospital form to the grid's SetareSursa: one column per field of the
// ward rows, with its caption, editor, width (twips) and, for combo columns, the items.
struct WardColumns {
    std::string national, financing, stayType;

    void Describe(quillet::SetareSursaArgs& a) const {
        // The grid keeps the previous field's answers: every column sets them all.
        a.vControlPersonalTip = quillet::eText;
        a.vNrZecimale = 0;
        a.vPermitSelectManual = false;
        a.vAliniere = quillet::eLeft;
        a.vEnableEdit = true;
        a.vMembruFormula = a.vFormula = false;
        a.vDefinireFormula.clear();
        a.vAgregare = quillet::aNimic;
        a.vSirCombo.clear();
        a.vColoaneRefresh.clear();
        const std::string field = a.vNumeColoana;
        if (field == "cmbSectie") {
            a.vNumeColoana = "Secție";
            a.vTipControl = quillet::eComboBx;
            a.vLatime = 3600;
            a.vSirCombo = national;
        } else if (field == "ctlNumarSectie") {
            a.vNumeColoana = "Număr";
            a.vTipControl = quillet::eControlPersonal;
            a.vControlPersonalTip = quillet::eNumar;
            a.vAliniere = quillet::eRight;
            a.vLatime = 800;
        } else if (field == "cmbTipFinantareSectie") {
            a.vNumeColoana = "Finanțare";
            a.vTipControl = quillet::eComboBx;
            a.vLatime = 1600;
            a.vSirCombo = financing;
        } else if (field == "chkImplicit") {
            a.vNumeColoana = "Implicită";
            a.vTipControl = quillet::eCheckBx;
            a.vAliniere = quillet::eCenter;
            a.vLatime = 1000;
        } else {
            a.vNumeColoana = "Tip secție";
            a.vTipControl = quillet::eComboBx;
            a.vLatime = 2700;
            a.vSirCombo = stayType;
        }
    }
};

QLabel* Caption(const char* text, QWidget* form) {
    auto* label = new QLabel(QString::fromUtf8(text), form);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

void RunControlsDemo() {
    using namespace tarvelin;
    std::cout << "Controls\n";
    // Drawn off screen: the demonstration needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The form is Romanian whatever the machine's locale: the controls read the user's
    // locale, which for this process is Romanian (decimal comma, dd.MM.yyyy dates).
    qputenv("LC_ALL", "ro_RO.UTF-8");
    qputenv("LANG", "ro_RO.UTF-8");
    int argc = 1;
    char name[] = "tarvelin_demo";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    const demo::DemoFiles files;
    const auto& settings = automation::Settings::Get();
    tarvelin::Connection connection;
    int32_t user = 0;
    connection.Connect(files.Database(), files.Workgroup(), settings.WorkgroupDefaultAccount(),
                       settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                       settings.DefaultUserPassword(), user, "");
    for (const char* sql :
         {"INSERT INTO Lista_Judete VALUES (1, 'Alba'), (12, 'Cluj'), (40, 'Bucuresti')",
          "INSERT INTO Lista_Sectii VALUES ('1010', 'Chirurgie generala', -1), "
          "('1180', 'Pediatrie', 0), ('1230', 'Recuperare medicala', 0)",
          "INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget'), (2, 'Venituri proprii')"})
        SharedConnection()->ExecuteNative(sql);

    // The hospital with two wards, saved, then loaded as the form opens it.
    auto hospital = std::make_shared<SpitalFiltrat1>();
    hospital->CodSpital("121");
    hospital->DenSpital("Spitalul Clinic Judetean de Urgenta Cluj");
    hospital->CUI("4288110");
    hospital->IdJudet(12);
    hospital->NumarPaturi(1500);
    hospital->IsPublic(true);
    hospital->SectiiFiltrat()->Add(0, 0, 1010, "", "", 1, 1, "", true, 3, "", ":1");
    hospital->SectiiFiltrat()->Add(0, 0, 1180, "", "", 2, 2, "", false, 1, "", ":2");
    hospital->Save();
    SpitalFiltrat1 loaded;
    loaded.Load(hospital->IdSpital());

    QWidget form;
    form.setWindowTitle(QStringLiteral("Spital"));
    auto* column = new QVBoxLayout(&form);
    auto* heading = new QLabel(
        QString::fromStdString("Spitalul " + loaded.CodSpital() + " și secțiile lui"), &form);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    column->addWidget(heading);

    auto* fields = new QGridLayout;
    column->addLayout(fields);
    fields->setColumnStretch(1, 1);
    int row = 0;

    auto* den = new quillet::ControlPersonal(&form);
    den->Valoare(loaded.DenSpital());
    fields->addWidget(Caption("Denumire", &form), row, 0);
    fields->addWidget(den, row++, 1);

    auto* judet = new quillet::MyCombo(&form);
    Fill(*judet, Judet().GetListaComboJudet());
    judet->Cheie(loaded.IdJudet());
    fields->addWidget(Caption("Județ", &form), row, 0);
    fields->addWidget(judet, row++, 1);

    auto* paturi = new quillet::ControlPersonal(&form);
    paturi->TipData(quillet::TipData::Numar);
    paturi->AfisezFormat(true);
    paturi->Alignment(1);
    paturi->Valoare(loaded.NumarPaturi());
    fields->addWidget(Caption("Număr paturi", &form), row, 0);
    fields->addWidget(paturi, row++, 1);

    auto* contract = new quillet::ControlPersonal(&form);
    contract->TipData(quillet::TipData::Data);
    contract->Valoare(automation::DateSerial(2024, 3, 5));
    fields->addWidget(Caption("Data contractului", &form), row, 0);
    fields->addWidget(contract, row++, 1);

    auto* cont = new quillet::ControlCont(&form);
    cont->Valoare("401.2.10");
    fields->addWidget(Caption("Cont furnizor", &form), row, 0);
    fields->addWidget(cont, row++, 1);

    WardColumns wards{Spital().GetListaComboSectii(),
                      TipFinantareSectie().GetListaComboTipFinantareSectie(), ""};
    for (int32_t type = 1; type <= 3; ++type)
        wards.stayType += std::to_string(type) + "&" + SectieFiltrat::TipSectieText(type) + "|";
    auto* grid = new quillet::MyGrid(&form);
    auto describe =
        grid->SetareSursa.Connect([&wards](quillet::SetareSursaArgs& a) { wards.Describe(a); });
    grid->Titlu("Secțiile spitalului");
    grid->PermitRandNou(true);
    grid->PermitDelete(true);
    grid->SursaDate(loaded.SectiiFiltrat());
    // Wide enough for the columns' widths (10,200 twips with the numbers) and the frame.
    grid->setMinimumSize(700, 170);
    column->addWidget(grid, 1);

    form.resize(form.sizeHint());
    form.show();
    QApplication::processEvents();

    std::cout << "  the form's grid shows " << loaded.SectiiFiltrat()->Count() << " wards:\n";
    for (int32_t r = 1; r <= loaded.SectiiFiltrat()->Count(); ++r) {
        std::cout << "    " << grid->InfoCelula(r, 0);
        for (int32_t c = 1; c <= 5; ++c)
            std::cout << (c == 1 ? "  " : " | ") << grid->InfoCelula(r, c);
        std::cout << "\n";
    }
    std::cout << "  county combo: " << judet->Text() << " (Cheie " << judet->Cheie()
              << "), beds: " << automation::CStr(paturi->Valoare())
              << ", contract date: " << automation::CStr(contract->Valoare())
              << ", account: " << cont->Valoare() << "\n";

    const std::filesystem::path folder = NewTemporaryFolder("tarvelin-controls-");
    const std::filesystem::path picture = folder / "spital.png";
    if (!form.grab().save(QString::fromStdString(picture.string()), "PNG"))
        throw std::runtime_error("cannot write " + picture.string());
    std::cout << "  the form, drawn off screen: " << picture.string() << "\n";
    connection.Disconnect();
}
