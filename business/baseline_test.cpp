// Saves against changes that another connection made since the object was loaded: an
// update writes only what differs from the object's baseline, so the other save's fields
// survive. "Another save" is a direct UPDATE between the load and the save.
#include <memory>
#include <string>

#include "business/pattern_test_classes.h"
#include "core/global_bl.h"
#include "platform/ado/recordset.h"
#include "testing/shared_database_fixture.h"

namespace pattern_test {
namespace {

class BaselineTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        for (const char* sql : kTables) Exec(sql);
        auto h = std::make_shared<Unitate>();
        h->Cod("123");
        h->Denumire("Unitatea vechi");
        h->CUI("RO1");
        h->IdJudet(12);
        h->NumarPaturi(100);
        h->Camere()->Add(0, 0, 1, 1, -1, false, 3, ":1");
        ASSERT_TRUE(h->Save());
        id = h->IdUnitate();
        roomId = h->Camere()->Item(1)->IdCamera();
    }

  public:
    std::shared_ptr<Unitate> Loaded() {
        auto h = std::make_shared<Unitate>();
        EXPECT_TRUE(h->Load(id));
        return h;
    }
    // Another connection's save of some columns of the unit.
    void OtherSave(const std::string& assignments) {
        Exec("UPDATE Unitate SET " + assignments + " WHERE IdUnitate=" + std::to_string(id));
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
                      " FROM Camera WHERE IdCamera=" + std::to_string(roomId));
    }
    Variant Stored(const std::string& column) {
        return Scalar("SELECT " + column + " FROM Unitate WHERE IdUnitate=" + std::to_string(id));
    }

    int32_t id = 0;
    int32_t roomId = 0;
};

// The object comes from Load, LoadList or CopyMe; each carries the baseline of its source.
TEST_F(BaselineTest, AnUpdateKeepsTheColumnsThatOnlyAnotherSaveChanged) {
    using Source = std::shared_ptr<Unitate> (*)(BaselineTest&);
    const std::pair<const char*, Source> sources[] = {
        {"Load", [](BaselineTest& t) { return t.Loaded(); }},
        {"LoadList",
         [](BaselineTest& t) {
             return Unitate().LoadList()->Item(Variant(":" + std::to_string(t.id)));
         }},
        {"CopyMe", [](BaselineTest& t) { return t.Loaded()->CopyMe(); }},
    };
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        OtherSave("Denumire='Unitatea vechi', CUI='RO1', NumarPaturi=100");
        auto h = source(*this);
        ASSERT_NE(h, nullptr);
        OtherSave("CUI='RO2', NumarPaturi=250");
        h->Denumire("Unitatea nou");
        ASSERT_TRUE(h->Save());
        EXPECT_EQ(Stored("Denumire"), Variant("Unitatea nou"));
        EXPECT_EQ(Stored("CUI"), Variant("RO2"));
        EXPECT_EQ(Stored("NumarPaturi"), Variant(250));
    }
}

TEST_F(BaselineTest, FieldsAreComparedByValueAndTheLaterSaveOfAColumnWins) {
    auto h = Loaded();
    OtherSave("Denumire='Alt nume', CUI='RO2', IdJudet=5");
    h->Denumire("Unitatea meu");  // both changed it: this later save wins
    h->CUI("RO9");                // a change set back: not written
    h->CUI("RO1");
    h->IdJudet(7, true);  // stored without marking: still a change
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Stored("Denumire"), Variant("Unitatea meu"));
    EXPECT_EQ(Stored("CUI"), Variant("RO2"));
    EXPECT_EQ(Stored("IdJudet"), Variant(7));

    // The baseline moved to what was written: a second save of other fields leaves these.
    OtherSave("Denumire='Din nou altul'");
    h->NumarPaturi(80);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Stored("Denumire"), Variant("Din nou altul"));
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
    ASSERT_EQ(CountOf("Unitate"), 0);
    h->NumarPaturi(120);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Joined("SELECT CUI, Denumire, IdJudet FROM Unitate WHERE "
                     "IdUnitate=" +
                     std::to_string(h->IdUnitate())),
              "RO1/Unitatea vechi/12");

    // A room built by Add for a stored row writes every column although it updates.
    Exec("INSERT INTO Camera (IdCamera, IdUnitate, CodCamera, Numar, IdTip) VALUES (" +
         std::to_string(roomId) + ", " + std::to_string(h->IdUnitate()) + ", '2', 9, 1)");
    auto room =
        std::make_shared<ListaCamere>()->Add(roomId, h->IdUnitate(), 1, 4, -1, false, 3, ":1");
    ASSERT_TRUE(room->Save());
    EXPECT_EQ(Ward("CodCamera, Numar, IdTip"), "1/4/3");
}

TEST_F(BaselineTest, RowsKeepOtherChangesAndADerivedColumnFollowsItsField) {
    auto h = Loaded();
    auto copy = h->CopyMe();
    Exec("UPDATE Camera SET Numar=7, IdTip=1 WHERE IdCamera=" + std::to_string(roomId));
    h->Camere()->Item(1)->IdCod(2);  // CodCamera is written from IdCod
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Ward("CodCamera, Numar, IdTip"), "2/7/1");

    // A copied row takes its source's baseline.
    copy->Camere()->Item(1)->Implicit(true);
    ASSERT_TRUE(copy->Save());
    EXPECT_EQ(Ward("CodCamera, Numar, Implicit"), "2/7/True");
}

// A save that rolls back puts the baseline back with the fields: the retry writes the
// header's change again instead of taking it for stored.
TEST_F(BaselineTest, ARolledBackSaveRestoresTheBaseline) {
    auto h = Loaded();
    h->Denumire("Unitatea nou");
    h->Camere()->Add(0, 0, 1, 1, -1, false, 3, ":2");  // a duplicate
    EXPECT_THROW(h->Save(), automation::AutomationError);
    EXPECT_EQ(Stored("Denumire"), Variant("Unitatea vechi"));
    h->Camere()->Item(2)->Numar(2);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(Stored("Denumire"), Variant("Unitatea nou"));
}

}  // namespace
}  // namespace pattern_test
