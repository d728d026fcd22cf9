// National hospitals: a header known by its code.
#include <memory>
#include <string>

#include "nomenclatures/nomenclatures_test_fixture.h"
#include "nomenclatures/spital.h"
#include "nomenclatures/spitale.h"

namespace nomenclatures_test {
namespace {

using automation::Variant;
using tarvelin::Spital;

constexpr const char* kDuplicateCode =
    "Codul de spital pentru spitalul curent exista deja in baza de date!";

class SpitalTest : public NomenclaturesTest {
  protected:
    void SetUp() override {
        NomenclaturesTest::SetUp();
        Exec("INSERT INTO Lista_Judete VALUES (1, 'Alba'), (2, 'Arad')");
    }
    static std::shared_ptr<Spital> NewHospital(const std::string& code, int32_t county = 1) {
        auto h = std::make_shared<Spital>();
        h->CodSpital(code);
        h->DenSpital("Spitalul " + code);
        h->IdJudet(county);
        return h;
    }
    std::string NameOf(const std::string& code) {
        return automation::CStr(
            Scalar("SELECT DenSpital FROM Lista_Spitale WHERE CodSpital='" + code + "'"));
    }
};

TEST_F(SpitalTest, TheIdentifierIsTheCodeReadAsANumber) {
    auto h = NewHospital("0042");
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(h->IdSpital(), 42);
    EXPECT_FALSE(h->IsNew());
    Spital loaded;
    ASSERT_TRUE(loaded.Load(42));
    EXPECT_EQ(loaded.CodSpital(), "0042");
    EXPECT_EQ(loaded.DenJudet(), "");  // only LoadList fills it
    EXPECT_TRUE(loaded.IsValid());

    // A code that is no number fails after writing; nothing stays.
    auto bad = NewHospital("AB");
    EXPECT_EQ(RaisedBy([&] { bad->Save(); }).number, automation::errors::kTypeMismatch);
    EXPECT_EQ(CountOf("Lista_Spitale"), 1);
    EXPECT_TRUE(bad->IsNew());
}

TEST_F(SpitalTest, SaveNeverWritesIntoAnotherHospitalsRow) {
    ASSERT_TRUE(NewHospital("100")->Save());
    auto h = NewHospital("200");
    ASSERT_TRUE(h->Save());

    // A new hospital with a stored code is refused and stays new and dirty.
    auto again = NewHospital("100");
    const Raised duplicate = RaisedBy([&] { again->Save(); });
    EXPECT_EQ(duplicate.number, automation::errors::kProviderError);
    EXPECT_EQ(duplicate.description, kDuplicateCode);
    EXPECT_TRUE(again->IsNew());
    EXPECT_TRUE(again->IsDirty());

    // A stored hospital whose code becomes another stored hospital's is refused too.
    h->CodSpital("100");
    h->DenSpital("Suprascris");
    EXPECT_EQ(RaisedBy([&] { h->Save(); }).description, kDuplicateCode);
    EXPECT_EQ(NameOf("100"), "Spitalul 100");
    EXPECT_EQ(h->IdSpital(), 200);

    // A code that no row carries adds a row; the old code's row stays.
    h->CodSpital("300");
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(h->IdSpital(), 300);
    EXPECT_EQ(NameOf("300"), "Suprascris");
    EXPECT_EQ(NameOf("200"), "Spitalul 200");

    // The hospital's own row is updated in place.
    h->DenSpital("Actualizat");
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(NameOf("300"), "Actualizat");
    EXPECT_EQ(CountOf("Lista_Spitale"), 3);

    // Another user removed the row of its unchanged code: refused, not added again.
    Exec("DELETE FROM Lista_Spitale WHERE CodSpital='300'");
    h->DenSpital("Din nou");
    EXPECT_EQ(RaisedBy([&] { h->Save(); }).description,
              "Documentul nu mai exista in baza de date!");
    EXPECT_EQ(CountOf("Lista_Spitale"), 2);

    auto never = NewHospital("400");
    never->Delete();
    EXPECT_TRUE(never->Save());
    h->Delete();
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Lista_Spitale"), 2);
}

TEST_F(SpitalTest, LoadListJoinsTheCountyAndKeepsTheFirstOfOneNumber) {
    Exec(
        "INSERT INTO Lista_Spitale VALUES ('5', 'Cinci', 1), ('005', 'Tot cinci', 1), "
        "('7', 'Sapte', 2), ('9', 'Fara judet', 99)");
    auto list = Spital().LoadList("");
    ASSERT_EQ(list->Count(), 2);
    auto five = list->Item(Variant(":5"));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->DenSpital(), "Cinci");
    EXPECT_EQ(five->DenJudet(), "Alba");
    EXPECT_EQ(list->Item(Variant(":7"))->DenJudet(), "Arad");
    EXPECT_EQ(list->Item(Variant(":9")), nullptr);
    EXPECT_EQ(Spital().LoadList("WHERE b.DenJudet='Arad'")->Count(), 1);

    // A listed hospital saves into its own row.
    five->DenSpital("Cinci nou");
    ASSERT_TRUE(five->Save());
    EXPECT_EQ(NameOf("5"), "Cinci nou");
    EXPECT_EQ(NameOf("005"), "Tot cinci");
}

TEST_F(SpitalTest, RulesAndCountyBlank) {
    Spital h;
    EXPECT_EQ(h.Errors()->Count(), 3);
    h.CodSpital("123456");
    h.DenSpital(std::string(255, 'x'));
    h.IdJudet(0);
    EXPECT_TRUE(h.IsValid());
    h.IdJudet(-1);
    h.CodSpital("1234567");
    h.DenSpital(std::string(256, 'x'));
    EXPECT_EQ(h.Errors()->Count(), 3);
    h.CodSpital("12");
    h.DenSpital("Doisprezece");
    ASSERT_TRUE(h.Save());  // rules never block
    EXPECT_EQ(Scalar("SELECT IdJudet FROM Lista_Spitale"), Variant(int32_t{-1}));

    lintemor::ModelLinie& line = h;
    EXPECT_EQ(line.GetFieldName(1), "cmbJudet");
    EXPECT_EQ(line.GetData(1), Variant(int32_t{-1}));
    EXPECT_EQ(line.GetData(2), Variant("12"));
    line.SetDataByName("DenJudet", Variant("ignored"), true);  // not a data property
    EXPECT_EQ(h.DenJudet(), "");
}

TEST_F(SpitalTest, NationalComboLists) {
    Exec(
        "INSERT INTO Lista_Spitale VALUES ('20', 'Beta', 2), ('3', 'Gama', 1), "
        "('100', 'Alfa', 1)");
    Exec("INSERT INTO Lista_Sectii VALUES ('2', 'Pediatrie', 0), ('10', 'Chirurgie', -1)");
    // By county, then by code as text.
    EXPECT_EQ(Spital().GetListaComboSpital(), "100&100 - Alfa|3&3 - Gama|20&20 - Beta|");
    EXPECT_EQ(Spital().GetListaComboSectii("x", "y"),
              "10&Chirurgie -- (Acuti) -- 10|2&Pediatrie -- (Cronici) -- 2|");
    Exec("DELETE FROM Lista_Spitale");
    Exec("DELETE FROM Lista_Sectii");
    EXPECT_EQ(Spital().GetListaComboSpital(), "");
    EXPECT_EQ(Spital().GetListaComboSectii(), "");
}

}  // namespace
}  // namespace nomenclatures_test
