// Doctors: the particulars of Medic and Medici over the pattern.
#include <memory>
#include <string>

#include "nomenclatures/medic.h"
#include "nomenclatures/medici.h"
#include "nomenclatures/nomenclatures_test_fixture.h"

namespace nomenclatures_test {
namespace {

using automation::Variant;
using tarvelin::Medic;

class MedicTest : public NomenclaturesTest {
  protected:
    static std::shared_ptr<Medic> NewDoctor(const std::string& name, const std::string& stamp,
                                            int32_t specialty = -1) {
        auto m = std::make_shared<Medic>();
        m->DenMedic(name);
        m->CodParafa(stamp);
        m->IdSpecialitate(specialty);
        return m;
    }
};

TEST_F(MedicTest, RulesCountCharactersOfTheValueAsGiven) {
    Medic m;
    EXPECT_EQ(m.Errors()->Count(), 2);
    struct Case {
        std::string name, stamp;
        bool valid;
    } cases[] = {
        {std::string(50, 'a'), "1234567", true},
        {std::string(51, 'a'), "1234567", false},
        {"Ionescu", "12345678", false},
        {"Ionescu", "", false},
        {"", "A1", false},
        {"Ștefănescu Ion", "ĂÂÎȘȚ12", true},  // characters, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.stamp);
        m.DenMedic(c.name);
        m.CodParafa(c.stamp);
        EXPECT_EQ(m.IsValid(), c.valid);
    }
}

TEST_F(MedicTest, SaveLoadLoadListAndCopyMeRoundTrip) {
    Exec("INSERT INTO Lista_Specialitati VALUES (3, 'Chirurgie generala')");
    auto m = NewDoctor("Popescu Ana", "A12345", 3);
    ASSERT_TRUE(m->Save());
    EXPECT_GT(m->IdMedic(), 0);
    EXPECT_FALSE(m->IsNew());
    EXPECT_FALSE(m->IsDirty());
    auto without = NewDoctor("Ionescu Dan", "B777");
    ASSERT_TRUE(without->Save());
    EXPECT_TRUE(Scalar("SELECT IdSpecialitate FROM Lista_Medici WHERE CodParafa='B777'").IsNull());

    Medic loaded;
    ASSERT_TRUE(loaded.Load(m->IdMedic()));
    EXPECT_EQ(loaded.DenMedic(), "Popescu Ana");
    EXPECT_EQ(loaded.CodParafa(), "A12345");
    EXPECT_EQ(loaded.IdSpecialitate(), 3);
    EXPECT_EQ(loaded.DenSpecialitate(), "");  // only LoadList and CopyMe fill it
    ASSERT_TRUE(loaded.Load(without->IdMedic()));
    EXPECT_EQ(loaded.IdSpecialitate(), -1);
    EXPECT_FALSE(loaded.Load(9999));

    auto list = Medic().LoadList();
    ASSERT_EQ(list->Count(), 2);
    auto ana = list->Item(Variant(":" + std::to_string(m->IdMedic())));
    ASSERT_NE(ana, nullptr);
    EXPECT_EQ(ana->DenSpecialitate(), "Chirurgie generala");
    EXPECT_EQ(list->Item(Variant(":" + std::to_string(without->IdMedic())))->DenSpecialitate(), "");

    auto copy = ana->CopyMe();
    EXPECT_EQ(copy->IdMedic(), ana->IdMedic());
    EXPECT_EQ(copy->DenSpecialitate(), "Chirurgie generala");
    EXPECT_FALSE(copy->IsNew());
    EXPECT_FALSE(copy->IsDirty());
    EXPECT_TRUE(copy->IsValid());

    Exec("DELETE FROM Lista_Medici");
    EXPECT_EQ(Medic().LoadList()->Count(), 0);
    EXPECT_EQ(Medic().GetListaComboMedic(), "");
}

TEST_F(MedicTest, RefusalsKeepTheDoctorDirtyAndSayWhy) {
    auto first = NewDoctor("Popescu Ana", "A12345");
    ASSERT_TRUE(first->Save());
    auto second = NewDoctor("Alt Medic", "a12345");  // stamp codes ignore case
    const Raised duplicate = RaisedBy([&] { second->Save(); });
    EXPECT_EQ(duplicate.number, automation::errors::kProviderError);
    EXPECT_EQ(duplicate.description,
              "Codul de parafa pentru medicul curent exista deja in baza de date!");
    EXPECT_TRUE(second->IsDirty());
    EXPECT_TRUE(second->IsNew());
    EXPECT_EQ(second->IdMedic(), 0);
    EXPECT_EQ(CountOf("Lista_Medici"), 1);

    const std::string id = std::to_string(first->IdMedic());
    Exec("INSERT INTO Pacient_Fisa (IdMedicOperator) VALUES (" + id + ")");
    std::string reason = "unchanged";
    EXPECT_FALSE(Medic().AllowDeleteMedic(first->IdMedic(), reason));
    EXPECT_EQ(reason, "Exista foi de observatie clinica general asociate medicului selectat.");
    Exec("INSERT INTO Pacient_Fisa___SZ (IdMedic) VALUES (" + id + ")");
    EXPECT_FALSE(Medic().AllowDeleteMedic(first->IdMedic(), reason));
    EXPECT_EQ(reason, "Exista fise de spitalizare de zi asociate medicului selectat.");

    first->Delete();
    const Raised refused = RaisedBy([&] { first->Save(); });
    EXPECT_EQ(refused.number, automation::errors::kProviderError);
    EXPECT_EQ(refused.description,
              "Medicul selectat nu poate fi eliminat deoarece exista foi de observatie introduse!");
    EXPECT_TRUE(first->IsDeleted());
    EXPECT_TRUE(first->IsDirty());
    EXPECT_EQ(CountOf("Lista_Medici"), 1);

    Exec("DELETE FROM Pacient_Fisa___SZ");
    Exec("DELETE FROM Pacient_Fisa");
    reason = "unchanged";
    EXPECT_TRUE(Medic().AllowDeleteMedic(first->IdMedic(), reason));
    EXPECT_EQ(reason, "unchanged");
    ASSERT_TRUE(first->Save());
    EXPECT_EQ(CountOf("Lista_Medici"), 0);
    EXPECT_FALSE(first->IsDeleted());
}

TEST_F(MedicTest, ComboListAndRowInterface) {
    ASSERT_TRUE(NewDoctor("Zamfir Ion", "Z1")->Save());
    ASSERT_TRUE(NewDoctor("Albu Maria", "A1")->Save());
    EXPECT_EQ(Medic().GetListaComboMedic("x", "y"), "2&Albu Maria - A1|1&Zamfir Ion - Z1|");

    Medic m;
    lintemor::ModelLinie& line = m;
    EXPECT_EQ(line.GetFieldCount(), 3);
    EXPECT_EQ(line.GetFieldName(3), "cmbSpecialitate");
    line.SetData(1, Variant("ignored"), true);
    EXPECT_FALSE(m.IsDirty());
    EXPECT_EQ(line.GetData(0), Variant(std::string()));
    EXPECT_EQ(line.GetData(4), Variant(std::string()));
    EXPECT_EQ(line.GetData(3), Variant(int32_t{-1}));
    line.SetDataByName("IdSpecialitate", Variant("7"), true);
    EXPECT_EQ(m.IdSpecialitate(), 7);
    EXPECT_TRUE(m.IsDirty());
}

}  // namespace
}  // namespace nomenclatures_test
