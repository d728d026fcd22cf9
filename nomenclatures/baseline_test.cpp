// Saves against changes that another connection made since the object was loaded: an
// update writes only what differs from the object's baseline, so the other save's fields
// survive. "Another save" is a direct UPDATE between the load and the save.
#include <memory>
#include <string>

#include "nomenclatures/nomenclatures_test_fixture.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital_filtrat1.h"
#include "nomenclatures/spitale_filtrat1.h"

namespace nomenclatures_test {
namespace {

using automation::Variant;
using tarvelin::SectieFiltrat;
using tarvelin::SpitalFiltrat1;

class BaselineTest : public NomenclaturesTest {
  protected:
    void SetUp() override {
        NomenclaturesTest::SetUp();
        Exec("INSERT INTO Lista_Sectii VALUES ('1', 'Chirurgie', -1), ('2', 'Pediatrie', 0)");
        auto h = std::make_shared<SpitalFiltrat1>();
        h->CodSpital("123");
        h->DenSpital("Spitalul vechi");
        h->CUI("RO1");
        h->IdJudet(12);
        h->NumarPaturi(100);
        h->SectiiFiltrat()->Add(0, 0, 1, "", "", 1, -1, "", false, 3, "", ":1");
        ASSERT_TRUE(h->Save());
        id = h->IdSpital();
        wardId = h->SectiiFiltrat()->Item(1)->IdSectieFiltrat();
    }

  public:
    std::shared_ptr<SpitalFiltrat1> Loaded() {
        auto h = std::make_shared<SpitalFiltrat1>();
        EXPECT_TRUE(h->Load(id));
        return h;
    }
    // Another connection's save of some columns of the hospital.
    void OtherSave(const std::string& assignments) {
        Exec("UPDATE Lista_Spitale___Filtrat SET " + assignments +
             " WHERE IdSpital=" + std::to_string(id));
    }
    // The columns of the first row of a query, as texts joined by "/".
    std::string Joined(const std::string& jetSql) {
        ado::Recordset rs;
        rs.Open(jetSql, tarvelin::SharedConnection());
        std::string text;
        for (int32_t c = 0; !rs.Eof() && c < rs.FieldCount(); ++c)
            text += (c ? "/" : "") + rs.Fields(c).Value().ToString();
        return text;
    }
    std::string Ward(const std::string& columns) {
        return Joined("SELECT " + columns +
                      " FROM Lista_Sectii___Filtrat WHERE IdSectie=" + std::to_string(wardId));
    }
    Variant Stored(const std::string& column) {
        return Scalar("SELECT " + column +
                      " FROM Lista_Spitale___Filtrat WHERE IdSpital=" + std::to_string(id));
    }

    int32_t id = 0;
    int32_t wardId = 0;
};

// The object comes from Load, LoadList or CopyMe; each carries the baseline of its source.
TEST_F(BaselineTest, AnUpdateKeepsTheColumnsThatOnlyAnotherSaveChanged) {
    using Source = std::shared_ptr<SpitalFiltrat1> (*)(BaselineTest&);
    const std::pair<const char*, Source> sources[] = {
        {"Load", [](BaselineTest& t) { return t.Loaded(); }},
        {"LoadList",
         [](BaselineTest& t) {
             return SpitalFiltrat1().LoadList()->Item(Variant(":" + std::to_string(t.id)));
         }},
        {"CopyMe", [](BaselineTest& t) { return t.Loaded()->CopyMe(); }},
    };
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        OtherSave("DenSpital='Spitalul vechi', CUI='RO1', NumarPaturi=100");
        auto h = source(*this);
        ASSERT_NE(h, nullptr);
        OtherSave("CUI='RO2', NumarPaturi=250");
        h->DenSpital("Spitalul nou");
        ASSERT_TRUE(h->Save());
        EXPECT_EQ(Stored("DenSpital"), Variant("Spitalul nou"));
        EXPECT_EQ(Stored("CUI"), Variant("RO2"));
        EXPECT_EQ(Stored("NumarPaturi"), Variant(250));
    }
}

TEST_F(BaselineTest, FieldsAreComparedByValueAndTheLaterSaveOfAColumnWins) {
    auto h = Loaded();
    OtherSave("DenSpital='Alt nume', CUI='RO2', IdJudet=5");
    h->DenSpital("Spitalul meu");  // both changed it: this later save wins
    h->CUI("RO9");                 // a change set back: not written
    h->CUI("RO1");
    h->IdJudet(7, true);  // stored without marking: still a change
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Stored("DenSpital"), Variant("Spitalul meu"));
    EXPECT_EQ(Stored("CUI"), Variant("RO2"));
    EXPECT_EQ(Stored("IdJudet"), Variant(7));

    // The baseline moved to what was written: a second save of other fields leaves these.
    OtherSave("DenSpital='Din nou altul'");
    h->NumarPaturi(80);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Stored("DenSpital"), Variant("Din nou altul"));
    EXPECT_EQ(Stored("NumarPaturi"), Variant(80));
}

// CUI is read from Null as "" and stored as it is: the normalised "" is written only over
// the Null that was loaded, never over a value another save wrote since.
TEST_F(BaselineTest, ANormalisedColumnIsWrittenOnlyOverTheValueLoaded) {
    OtherSave("CUI=Null");
    auto h = Loaded();
    EXPECT_EQ(h->CUI(), "");
    h->NumarPaturi(101);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Stored("CUI"), Variant(""));

    OtherSave("CUI=Null");
    h = Loaded();
    OtherSave("CUI='RO5'");
    h->NumarPaturi(102);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Stored("CUI"), Variant("RO5"));
}

TEST_F(BaselineTest, AnInsertAndAnObjectWithoutBaselineWriteEveryColumn) {
    // Deleted by its own save, then changed: it is inserted again, whole.
    auto h = Loaded();
    h->Delete();
    ASSERT_TRUE(h->Save());
    ASSERT_EQ(CountOf("Lista_Spitale___Filtrat"), 0);
    h->NumarPaturi(120);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Joined("SELECT CUI, DenSpital, IdJudet FROM Lista_Spitale___Filtrat WHERE "
                     "IdSpital=" +
                     std::to_string(h->IdSpital())),
              "RO1/Spitalul vechi/12");

    // A ward built by Add for a stored row writes every column although it updates.
    Exec(
        "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie, "
        "IdTipSectie) VALUES (" +
        std::to_string(wardId) + ", " + std::to_string(h->IdSpital()) + ", '2', 9, 1)");
    auto ward = std::make_shared<tarvelin::SectiiFiltrat>()->Add(wardId, h->IdSpital(), 1, "", "",
                                                                 4, -1, "", false, 3, "", ":1");
    ASSERT_TRUE(ward->Save());
    EXPECT_EQ(Ward("CodSectie, NumarSectie, IdTipSectie"), "1/4/3");
}

TEST_F(BaselineTest, RowsKeepOtherChangesAndADerivedColumnFollowsItsField) {
    auto h = Loaded();
    auto copy = h->CopyMe();
    Exec("UPDATE Lista_Sectii___Filtrat SET NumarSectie=7, IdTipSectie=1 WHERE IdSectie=" +
         std::to_string(wardId));
    h->SectiiFiltrat()->Item(1)->IdSectie(2);  // CodSectie is written from IdSectie
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Ward("CodSectie, NumarSectie, IdTipSectie"), "2/7/1");

    // A copied row takes its source's baseline.
    copy->SectiiFiltrat()->Item(1)->Implicit(true);
    ASSERT_TRUE(copy->Save());
    EXPECT_EQ(Ward("CodSectie, NumarSectie, Implicit"), "2/7/True");
}

// A save that rolls back puts the baseline back with the fields: the retry writes the
// header's change again instead of taking it for stored.
TEST_F(BaselineTest, ARolledBackSaveRestoresTheBaseline) {
    auto h = Loaded();
    h->DenSpital("Spitalul nou");
    h->SectiiFiltrat()->Add(0, 0, 1, "", "", 1, -1, "", false, 3, "", ":2");  // a duplicate
    EXPECT_THROW(h->Save(), automation::AutomationError);
    EXPECT_EQ(Stored("DenSpital"), Variant("Spitalul vechi"));
    h->SectiiFiltrat()->Item(2)->NumarSectie(2);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Stored("DenSpital"), Variant("Spitalul nou"));
}

}  // namespace
}  // namespace nomenclatures_test
