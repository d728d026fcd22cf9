// The installation hospital's own rules on the pattern (the pattern itself is tested in
// business/): the default hospital, its rules and controls, the wards' national code and
// texts, and the database's refusals in the classes' words.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nomenclatures/nomenclatures_test_fixture.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital_filtrat1.h"
#include "nomenclatures/spitale_filtrat1.h"

namespace nomenclatures_test {
namespace {

using automation::Variant;
using tarvelin::SectieFiltrat;
using tarvelin::SectiiFiltrat;
using tarvelin::SpitalFiltrat1;

constexpr const char* kWardInUse =
    "Exista foi de observatie pe o sectie din tabelul de sectii - operatia de stergere nu se "
    "poate executa!";

class SpitalFiltrat1Test : public NomenclaturesTest {
  protected:
    void SetUp() override {
        NomenclaturesTest::SetUp();
        Exec(
            "INSERT INTO Lista_Sectii VALUES ('1', 'Chirurgie', -1), ('2', 'Pediatrie', 0), "
            "('3', 'Neurologie', -1)");
        Exec("INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget')");
    }

    // A valid new hospital.
    static std::shared_ptr<SpitalFiltrat1> NewHospital(const std::string& code) {
        auto h = std::make_shared<SpitalFiltrat1>();
        h->CodSpital(code);
        h->DenSpital("Spitalul " + code);
        h->CUI("RO" + code);
        h->IdJudet(12);
        h->NumarPaturi(100);
        return h;
    }
    static std::shared_ptr<SectieFiltrat> AddWard(SpitalFiltrat1& h, int32_t idSectie,
                                                  int32_t numar, int32_t tipSectie = 3) {
        auto rows = h.SectiiFiltrat();
        const std::string key = ":" + std::to_string(rows->Count() + 1);
        return rows->Add(0, 0, idSectie, "", "", numar, -1, "", false, tipSectie, "", key);
    }
};

TEST_F(SpitalFiltrat1Test, TheHospitalsRulesAndControls) {
    SpitalFiltrat1 h;
    EXPECT_EQ(h.Errors()->Count(), 5);
    h.CodSpital("1234567");
    EXPECT_NE(h.Errors()->Item(Variant("Cod Spital trebuie completat - maxim 6 caractere.")),
              nullptr);
    lintemor::ModelLinie& line = h;
    EXPECT_EQ(line.GetFieldCount(), 7);
    EXPECT_EQ(line.GetFieldName(4), "cmbJudet");
    line.SetDataByName("IdJudet", Variant("5"), true);
    EXPECT_EQ(h.IdJudet(), 5);
    EXPECT_TRUE(line.GetData(4).IsEmpty());  // every field reads Empty by number
}

TEST_F(SpitalFiltrat1Test, WardsStoreTheirNationalCodeAndReadItsTexts) {
    auto h = NewHospital("123");
    h->SectiiFiltrat()->Add(0, 0, 1, "", "", 1, 1, "", true, 3, "", ":1");
    h->SectiiFiltrat()->Add(0, 0, 2, "", "", 0, -1, "", false, 2, "", ":2");
    ASSERT_TRUE(h->Save());
    // The national code is stored as the digits of IdSectie; -1 financing as Null.
    EXPECT_EQ(Scalar("SELECT CodSectie FROM Lista_Sectii___Filtrat WHERE NumarSectie=1"),
              Variant("1"));
    EXPECT_TRUE(
        Scalar("SELECT IdTipFinantareSectie FROM Lista_Sectii___Filtrat WHERE NumarSectie=0")
            .IsNull());

    SpitalFiltrat1 loaded;
    ASSERT_TRUE(loaded.Load(h->IdSpital()));
    auto wards = loaded.SectiiFiltrat();
    ASSERT_EQ(wards->Count(), 2);
    auto first = wards->Item(Variant(":1"));
    EXPECT_EQ(first->IdSectie(), 1);
    EXPECT_EQ(first->CodSectie(), "1");
    EXPECT_EQ(first->DenSectie(), "Chirurgie -- (Acuti)");
    EXPECT_EQ(first->DenTipFinantareSectie(), "Buget");
    EXPECT_EQ(first->DenTipSectie(), "Spitalizare CONTINUA + ZI");
    auto second = wards->Item(Variant(":2"));
    EXPECT_EQ(second->IdTipFinantareSectie(), -1);
    EXPECT_EQ(second->DenTipFinantareSectie(), "");
    EXPECT_EQ(second->DenTipSectie(), "Spitalizare ZI");
    EXPECT_EQ(second->DenSectie(), "Pediatrie -- (Cronici)");
}

// No ward is written under a hospital that has no stored row: not through a hospital that
// was never stored and is deleted, nor by a ward saved on its own without its hospital.
TEST_F(SpitalFiltrat1Test, NoWardIsWrittenUnderAHospitalThatIsNotStored) {
    auto h = NewHospital("123");
    h->Delete();
    AddWard(*h, 1, 1);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 0);
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 0);
    EXPECT_EQ(h->SectiiFiltrat()->Count(), 0);

    auto ward = std::make_shared<SectieFiltrat>();
    ward->IdSectie(1);
    ward->NumarSectie(1);
    const Raised e = RaisedBy([&] { ward->Save(); });
    EXPECT_EQ(e.number, automation::errors::kBusiness);
    EXPECT_EQ(e.description,
              "Randul nu poate fi salvat: documentul parinte nu este salvat in baza de date!");
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 0);
}

TEST_F(SpitalFiltrat1Test, TheWardGridReadsAndWritesTheNationalWardSelection) {
    SpitalFiltrat1 h;
    auto rows = h.SectiiFiltrat();
    lintemor::ModelLinii& grid = *rows;
    EXPECT_EQ(grid.GetFieldCount(), 5);
    EXPECT_EQ(grid.GetFieldName(1), "cmbSectie");
    EXPECT_EQ(grid.GetFieldName(5), "cmbTipSectie");
    grid.SetData(2, 1, Variant("7"), true);
    auto row = rows->Item(Variant(int32_t{1}));
    grid.SetData(1, 1, Variant("1|Chirurgie -- (Acuti) -- 1"), true);
    EXPECT_EQ(row->IdSectie(), 1);
    EXPECT_EQ(row->CodSectie(), " 1");
    EXPECT_EQ(row->DenSectie(), "Chirurgie -- (Acuti) -- 1");
    EXPECT_EQ(grid.GetData(1, 1), Variant("1|Chirurgie -- (Acuti) -- 1 --  1"));
    // A national ward's text without its code: error 9.
    EXPECT_EQ(RaisedBy([&] { grid.SetData(1, 1, Variant("3|Neurologie"), true); }).number, 9);
}

TEST_F(SpitalFiltrat1Test, ANewDefaultHospitalIsRefusedWhileAnotherIsTheDefault) {
    auto first = NewHospital("100");
    first->Implicit(true);
    ASSERT_TRUE(first->Save());
    auto second = NewHospital("200");
    second->Implicit(true);
    const Raised raised = RaisedBy([&] { second->Save(); });
    EXPECT_EQ(raised.number, automation::errors::kBusiness);
    EXPECT_EQ(raised.description,
              "Exista anterior in baza un spital marcat ca implicit; Renuntati la atributul "
              "implicit pentru acest spital si inainte de a-l marca ca fiind implicit, "
              "demarcati-l pe cel anterior cu acest atribut.");
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 1);
    EXPECT_TRUE(second->IsNew());

    // An update is not checked.
    second->Implicit(false);
    ASSERT_TRUE(second->Save());
    second->Implicit(true);
    ASSERT_TRUE(second->Save());
    EXPECT_EQ(
        automation::CLng(Scalar("SELECT Count(*) FROM Lista_Spitale___Filtrat WHERE Implicit=-1")),
        2);
}

TEST_F(SpitalFiltrat1Test, DatabaseRefusalsComeBackInTheClassesWords) {
    ASSERT_TRUE(NewHospital("123")->Save());
    const Raised duplicate = RaisedBy([&] { NewHospital("123")->Save(); });
    EXPECT_EQ(duplicate.number, automation::errors::kProviderError);
    EXPECT_EQ(duplicate.description,
              "Spitalul selectat a fost anterior preluat ca spital de lucru. Incarcati acest "
              "spital si editati informatiile despre el sau renuntati la operatia de salvare in "
              "baza de date!");

    // A ward that a sheet names cannot be deleted, whichever sheet column names it.
    auto h = NewHospital("456");
    AddWard(*h, 1, 1);
    ASSERT_TRUE(h->Save());
    const std::string ward =
        std::to_string(h->SectiiFiltrat()->Item(Variant(":1"))->IdSectieFiltrat());
    for (const std::string& sheet :
         {"INSERT INTO Pacient_Fisa (IdSectieInternare) VALUES (" + ward + ")",
          "INSERT INTO Pacient_Fisa (IdSectieExternare) VALUES (" + ward + ")",
          "INSERT INTO Pacient_Sectii (IdSectie) VALUES (" + ward + ")",
          "INSERT INTO Pacient_Fisa___SZ (IdSectie) VALUES (" + ward + ")"}) {
        SCOPED_TRACE(sheet);
        Exec(sheet);
        SpitalFiltrat1 loaded;
        ASSERT_TRUE(loaded.Load(h->IdSpital()));
        loaded.SectiiFiltrat()->Delete(1);
        EXPECT_EQ(RaisedBy([&] { loaded.Save(); }).description, kWardInUse);
        EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 1);
        EXPECT_TRUE(loaded.IsDirty());
        EXPECT_EQ(loaded.SectiiFiltrat()->Count(), 1);
        Exec("DELETE FROM Pacient_Fisa");
        Exec("DELETE FROM Pacient_Sectii");
        Exec("DELETE FROM Pacient_Fisa___SZ");
    }
    SpitalFiltrat1 loaded;
    ASSERT_TRUE(loaded.Load(h->IdSpital()));
    loaded.SectiiFiltrat()->Delete(1);
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 0);
}

}  // namespace
}  // namespace nomenclatures_test
