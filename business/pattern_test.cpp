// The editable business-object pattern, seen through small classes of the test's own
// tables: a unit (header), its list, its rooms (rows) and their collection.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/enumeratori.h"
#include "business/pattern_test_classes.h"
#include "business/pattern_test_util.h"
#include "core/global_bl.h"
#include "testing/automation_error_test_util.h"
#include "testing/event_recorder.h"
#include "testing/shared_database_fixture.h"

namespace pattern_test {
namespace {

using test_support::Raised;
using test_support::RaisedBy;

using test_support::Recorder;

class PatternTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        for (const char* sql : kTables) Exec(sql);
    }

    // A valid new unit.
    static std::shared_ptr<Unitate> NewUnit(const std::string& code) {
        auto h = std::make_shared<Unitate>();
        h->Cod(code);
        h->Denumire("Unitatea " + code);
        h->CUI("RO" + code);
        h->IdJudet(12);
        h->NumarPaturi(100);
        return h;
    }
    static std::shared_ptr<Camera> AddRoom(Unitate& h, int32_t idCod, int32_t numar,
                                           int32_t tip = 3) {
        auto rows = h.Camere();
        const std::string key = ":" + std::to_string(rows->Count() + 1);
        return rows->Add(0, 0, idCod, numar, -1, false, tip, key);
    }
    static std::vector<std::string> Keys(const ListaCamere& rows) {
        std::vector<std::string> keys;
        for (const auto& row : rows) keys.push_back(row->Cheie());
        return keys;
    }
};

TEST_F(PatternTest, LetsCheckTheirRulesAndMarkTheHeaderDirtyOnAChangeOnly) {
    Unitate h;
    EXPECT_TRUE(h.IsNew());
    EXPECT_FALSE(h.IsDirty());
    EXPECT_EQ(h.Errors()->Count(), 5);
    Recorder<bool> dirty, valid;
    h.OnDirty.Subscribe(std::ref(dirty));
    h.Valid.Subscribe(std::ref(valid));

    h.Cod("123");
    h.Cod("123");  // the same value: rules checked again, nothing marked
    EXPECT_EQ(dirty.seen, std::vector<bool>{true});
    h.IsDirty(true);  // raised again although the flag does not change
    EXPECT_EQ(dirty.seen, (std::vector<bool>{true, true}));

    h.Denumire("Unitatea Judetean");
    h.CUI("RO123");
    h.IdJudet(0);  // any county but -1 clears its rule
    EXPECT_TRUE(valid.seen.empty());
    h.NumarPaturi(10);
    EXPECT_EQ(valid.seen, std::vector<bool>{true});
    EXPECT_TRUE(h.IsValid());

    h.Cod("1234567");
    EXPECT_EQ(valid.seen, (std::vector<bool>{true, false}));
    EXPECT_NE(h.Errors()->Item(Variant("Codul trebuie completat - maxim 6.")), nullptr);

    Unitate quiet;
    quiet.Denumire("x", true);
    EXPECT_FALSE(quiet.IsDirty());
    EXPECT_EQ(quiet.Errors()->Count(), 4);
}

// Clear starts a new rule collection: one read before keeps its rules, and Valid follows the
// object's rules after every Clear, whether or not its collection was ever read.
TEST_F(PatternTest, ClearLeavesAKeptRuleCollectionAloneAndValidFollowsTheNewOne) {
    const auto complete = [](Unitate& h) {
        h.Cod("123");
        h.Denumire("Unitatea Judetean");
        h.CUI("RO123");
        h.IdJudet(0);
        h.NumarPaturi(10);
    };
    Unitate h;
    h.Cod("123");
    const auto kept = h.Errors();
    h.Clear();
    EXPECT_EQ(kept->Count(), 4);
    EXPECT_NE(kept, h.Errors());
    EXPECT_EQ(h.Errors()->Count(), 5);

    Unitate unread;
    Recorder<bool> valid;
    unread.Valid.Subscribe(std::ref(valid));
    unread.Cod("123");
    unread.Clear();
    complete(unread);
    unread.Clear();
    complete(unread);
    // Each Clear breaks the five rules again; each completion clears the last.
    const std::vector<bool> round = {false, false, false, false, false, true};
    std::vector<bool> twice = round;
    twice.insert(twice.end(), round.begin(), round.end());
    EXPECT_EQ(valid.seen, twice);
    EXPECT_EQ(unread.Errors()->Count(), 0);
}

TEST_F(PatternTest, SaveAndLoadRoundTripAUnitWithItsRooms) {
    auto h = NewUnit("123");
    h->IsPublic(true);
    h->Camere()->Add(0, 0, 1, 1, 1, true, 3, ":1");
    h->Camere()->Add(0, 0, 2, 0, -1, false, 2, ":2");
    ASSERT_TRUE(h->Save());

    EXPECT_GT(h->IdUnitate(), 0);
    EXPECT_FALSE(h->IsNew());
    EXPECT_FALSE(h->IsDirty());
    EXPECT_EQ(Keys(*h->Camere()), (std::vector<std::string>{":1", ":2"}));
    for (const auto& room : *h->Camere()) {
        EXPECT_EQ(room->IdUnitate(), h->IdUnitate());
        EXPECT_GT(room->IdCamera(), 0);
        EXPECT_FALSE(room->IsNew());
    }
    // The code is stored as the digits of IdCod; -1 financing as Null.
    EXPECT_EQ(Scalar("SELECT CodCamera FROM Camera WHERE Numar=1"), Variant("1"));
    EXPECT_TRUE(Scalar("SELECT IdTipFinantare FROM Camera WHERE Numar=0").IsNull());

    Unitate loaded;
    ASSERT_TRUE(loaded.Load(h->IdUnitate()));
    EXPECT_EQ(loaded.Cod(), "123");
    EXPECT_EQ(loaded.Denumire(), "Unitatea 123");
    EXPECT_EQ(loaded.CUI(), "RO123");
    EXPECT_EQ(loaded.IdJudet(), 12);
    EXPECT_EQ(loaded.NumarPaturi(), 100);
    EXPECT_TRUE(loaded.IsPublic());
    EXPECT_FALSE(loaded.Implicit());
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_FALSE(loaded.IsNew());
    EXPECT_FALSE(loaded.IsDirty());
    auto rooms = loaded.Camere();
    ASSERT_EQ(rooms->Count(), 2);
    auto first = rooms->Item(Variant(":1"));
    EXPECT_EQ(first->IdCod(), 1);
    EXPECT_EQ(first->CodCamera(), "1");
    EXPECT_EQ(first->DenTipFinantare(), "Buget");
    EXPECT_EQ(first->DenTip(), "Tip 3");
    EXPECT_TRUE(first->Implicit());
    auto second = rooms->Item(Variant(":2"));
    EXPECT_EQ(second->IdTipFinantare(), -1);
    EXPECT_EQ(second->DenTipFinantare(), "");
    EXPECT_EQ(second->DenTip(), "Tip 2");
    EXPECT_EQ(rooms->Key(second), ":" + std::to_string(second->IdCamera()));

    ASSERT_FALSE(loaded.Load(h->IdUnitate() + 100));
    EXPECT_TRUE(loaded.IsNew());
    EXPECT_EQ(loaded.Cod(), "");
    EXPECT_EQ(loaded.Camere()->Count(), 0);
    EXPECT_EQ(loaded.Errors()->Count(), 5);
}

TEST_F(PatternTest, LoadListFillsItemsThroughTheirLetsAndKeysThemByIdentifier) {
    Exec(
        "INSERT INTO Unitate (IdUnitate, Cod, Denumire, CUI, IdJudet, "
        "NumarPaturi) VALUES (7, '100', 'Unu', NULL, 1, 10), (9, '200', 'Doi', 'RO2', 1, 20)");
    Unitate h;
    auto all = h.LoadList();
    ASSERT_EQ(all->Count(), 2);
    auto unu = all->Item(Variant(":7"));
    ASSERT_NE(unu, nullptr);
    EXPECT_EQ(unu->CUI(), "");
    EXPECT_FALSE(unu->IsValid());  // the stored Null CUI breaks its rule
    EXPECT_FALSE(unu->IsNew());
    EXPECT_FALSE(unu->IsDirty());
    EXPECT_TRUE(all->Item(Variant(":9"))->IsValid());
    EXPECT_EQ(all->Item(Variant(int32_t{3})), nullptr);
    EXPECT_EQ(all->Item(Variant(":8")), nullptr);
    EXPECT_FALSE(all->AddExisting(unu, ":9"));
    EXPECT_EQ(all->Count(), 2);

    // The clause goes in as the caller wrote it.
    EXPECT_EQ(h.LoadList("WHERE a.Cod='200'")->Count(), 1);
    EXPECT_EQ(h.LoadList("WHERE a.Cod='300'")->Count(), 0);
}

TEST_F(PatternTest, CopyMeCopiesValuesFlagsAndRowsUnderTheirKeys) {
    auto h = NewUnit("123");
    AddRoom(*h, 1, 1);
    AddRoom(*h, 2, 1);
    ASSERT_TRUE(h->Save());
    Unitate source;
    ASSERT_TRUE(source.Load(h->IdUnitate()));
    source.Delete();

    auto copy = source.CopyMe();
    EXPECT_EQ(copy->IdUnitate(), source.IdUnitate());
    EXPECT_EQ(copy->Cod(), "123");
    EXPECT_TRUE(copy->IsDeleted());
    EXPECT_TRUE(copy->IsDirty());
    EXPECT_FALSE(copy->IsNew());
    EXPECT_EQ(Keys(*copy->Camere()), (std::vector<std::string>{":1", ":2"}));
    for (const auto& room : *copy->Camere()) EXPECT_TRUE(room->IsDeleted());
    EXPECT_NE(copy->Camere()->Item(Variant(":1")), source.Camere()->Item(Variant(":1")));

    copy->Cod("999");
    EXPECT_EQ(source.Cod(), "123");
}

TEST_F(PatternTest, TheGridEditsRowsThroughTheRowSetAndTheUnitHearsOfIt) {
    Unitate h;
    auto rows = h.Camere();
    lintemor::ModelLinii& grid = *rows;
    EXPECT_EQ(grid.GetFieldCount(), 5);
    EXPECT_EQ(grid.GetFieldName(1), "ctlCod");
    EXPECT_EQ(grid.GetFieldName(5), "cmbTip");
    EXPECT_EQ(grid.GetFieldName(6), "");
    Recorder<bool> dirty;
    h.OnDirty.Subscribe(std::ref(dirty));
    std::vector<std::pair<bool, std::string>> grids;
    rows->OnDirtyGrid.Subscribe([&](bool v, std::string key) { grids.emplace_back(v, key); });

    grid.SetData(2, 2, Variant(int32_t{5}), true);  // beyond Count + 1: ignored
    EXPECT_EQ(grid.GetRecordCount(), 0);
    grid.SetData(2, 1, Variant("7"), true);  // the record after the last: a new row
    ASSERT_EQ(grid.GetRecordCount(), 1);
    auto row = rows->Item(Variant(int32_t{1}));
    EXPECT_EQ(row->Cheie(), ":1");
    EXPECT_EQ(row->Numar(), 7);
    EXPECT_TRUE(h.IsDirty());
    EXPECT_EQ(dirty.seen, std::vector<bool>{true});
    EXPECT_EQ(grids, (std::vector<std::pair<bool, std::string>>{{true, ":1"}}));

    grid.SetData(1, 1, Variant("1"), true);
    EXPECT_EQ(row->IdCod(), 1);
    EXPECT_EQ(grid.GetData(1, 1), Variant(int32_t{1}));
    grid.SetData(3, 1, Variant("1|"), true);
    EXPECT_EQ(row->IdTipFinantare(), 1);
    EXPECT_EQ(grid.GetData(3, 1), Variant("1|"));
    grid.SetData(4, 1, Variant(true), true);
    EXPECT_EQ(grid.GetData(4, 1), Variant(true));

    // A selection without "|": the identifier is set, then error 9.
    EXPECT_EQ(RaisedBy([&] { grid.SetData(5, 1, Variant("2"), true); }).number, 9);
    EXPECT_EQ(row->IdTip(), 2);

    EXPECT_TRUE(grid.GetData(1, 0).IsNull());
    EXPECT_TRUE(grid.GetData(1, 2).IsNull());
    EXPECT_EQ(row->GetData(0), Variant(std::string()));
    EXPECT_FALSE(grid.IsDeleted(2));
    grid.Delete(1);
    EXPECT_TRUE(grid.IsDeleted(1));
}

TEST_F(PatternTest, RowsTellTheirCollectionOfDirtChangesOnlyWhileItLives) {
    auto h = NewUnit("123");
    AddRoom(*h, 1, 1);
    AddRoom(*h, 2, 1);
    ASSERT_TRUE(h->Save());
    Unitate loaded;
    ASSERT_TRUE(loaded.Load(h->IdUnitate()));
    auto rows = loaded.Camere();
    std::vector<std::pair<bool, std::string>> grids;
    rows->OnDirtyGrid.Subscribe([&](bool v, std::string key) { grids.emplace_back(v, key); });

    tarvelin::PatternTestAccess::ChildEvent(*rows, tarvelin::ChildChangeValue, ":1");
    EXPECT_TRUE(grids.empty());
    tarvelin::PatternTestAccess::DeleteAll(*rows);
    EXPECT_EQ(grids, (std::vector<std::pair<bool, std::string>>{{true, ":1"}, {true, ":2"}}));
    rows->Item(Variant(":1"))->UnDelete();  // already dirty: nothing to tell
    EXPECT_EQ(grids.size(), 2u);

    Camera alone;  // never in a collection
    alone.Numar(4);
    EXPECT_TRUE(alone.IsDirty());

    // The collection is released with the header's Clear; its rows live on, unheard.
    auto survivor = rows->Item(Variant(":2"));
    rows.reset();
    loaded.Clear();
    Recorder<bool> dirty;
    loaded.OnDirty.Subscribe(std::ref(dirty));
    survivor->UnDelete();
    survivor->Numar(9);
    EXPECT_EQ(survivor->Numar(), 9);
    EXPECT_TRUE(dirty.seen.empty());
    EXPECT_FALSE(loaded.IsDirty());
}

TEST_F(PatternTest, SavingRemovesDeletedRowsAndKeysTheRestAgain) {
    auto h = NewUnit("123");
    AddRoom(*h, 1, 1);
    AddRoom(*h, 2, 1);
    AddRoom(*h, 3, 1);
    ASSERT_TRUE(h->Save());
    const int32_t id = h->IdUnitate();

    Unitate loaded;
    ASSERT_TRUE(loaded.Load(id));
    loaded.Camere()->Delete(2);
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(CountOf("Camera"), 2);
    EXPECT_EQ(Keys(*loaded.Camere()), (std::vector<std::string>{":1", ":2"}));
    EXPECT_EQ(loaded.Camere()->Item(Variant(":2"))->IdCod(), 3);

    // A deleted unit's rows go first, then its own row; the object keeps its values.
    loaded.Delete();
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(CountOf("Camera"), 0);
    EXPECT_EQ(CountOf("Unitate"), 0);
    EXPECT_FALSE(loaded.IsNew());
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_FALSE(loaded.IsDeleted());
    EXPECT_EQ(loaded.IdUnitate(), id);
    EXPECT_EQ(loaded.Cod(), "123");

    // Saved again after a change: a new row under a new identifier.
    loaded.Denumire("Altul");
    ASSERT_TRUE(loaded.Save());
    EXPECT_NE(loaded.IdUnitate(), id);
    EXPECT_EQ(CountOf("Unitate"), 1);

    // A new unit deleted before it was ever saved writes nothing.
    auto never = NewUnit("555");
    never->Delete();
    EXPECT_TRUE(never->Save());
    EXPECT_EQ(CountOf("Unitate"), 1);
    EXPECT_FALSE(never->IsDirty());
}

TEST_F(PatternTest, AFailedSaveLeavesTheUnitAndItsRoomsAsTheyWere) {
    auto h = NewUnit("123");
    AddRoom(*h, 1, 1);
    AddRoom(*h, 1, 1);  // the same code and number: the second insert is refused
    const Raised raised = RaisedBy([&] { h->Save(); });
    EXPECT_EQ(raised.number, automation::errors::kProviderError);
    EXPECT_EQ(raised.description, kDuplicateRoom);
    EXPECT_EQ(tarvelin::LastErrorDescription(), kDuplicateRoom);
    EXPECT_EQ(CountOf("Unitate"), 0);
    EXPECT_EQ(CountOf("Camera"), 0);
    EXPECT_TRUE(h->IsNew());
    EXPECT_TRUE(h->IsDirty());
    EXPECT_EQ(h->IdUnitate(), 0);
    for (const auto& room : *h->Camere()) {
        EXPECT_EQ(room->IdCamera(), 0);
        EXPECT_EQ(room->IdUnitate(), 0);
        EXPECT_TRUE(room->IsNew());
        EXPECT_TRUE(room->IsDirty());
    }

    // Corrected, the same objects save everything.
    h->Camere()->Item(Variant(":2"))->Numar(2);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Unitate"), 1);
    EXPECT_EQ(CountOf("Camera"), 2);

    // A deleted row taken out of the collection comes back when a later row fails.
    Unitate loaded;
    ASSERT_TRUE(loaded.Load(h->IdUnitate()));
    auto rows = loaded.Camere();
    AddRoom(loaded, 3, 1);
    rows->Delete(1);
    rows->Item(Variant(":3"))->IdCod(1);
    rows->Item(Variant(":3"))->Numar(2);  // the second room's code and number
    EXPECT_EQ(RaisedBy([&] { loaded.Save(); }).description, kDuplicateRoom);
    EXPECT_EQ(Keys(*rows), (std::vector<std::string>{":1", ":2", ":3"}));
    EXPECT_TRUE(rows->Item(Variant(":1"))->IsDeleted());
    EXPECT_EQ(rows->Item(Variant(":3"))->IdCamera(), 0);
    EXPECT_EQ(CountOf("Camera"), 2);
}

// Rows added (by Add, which tells nobody) under a clean stored unit: a refused one takes
// the others back with it.
TEST_F(PatternTest, RowsSavedUnderACleanUnitGoInOneTransaction) {
    auto h = NewUnit("123");
    ASSERT_TRUE(h->Save());
    AddRoom(*h, 1, 1);
    AddRoom(*h, 1, 1);  // the same code and number: the second insert is refused
    ASSERT_FALSE(h->IsDirty());
    EXPECT_EQ(RaisedBy([&] { h->Save(); }).description, kDuplicateRoom);
    EXPECT_EQ(CountOf("Camera"), 0);
    EXPECT_EQ(Keys(*h->Camere()), (std::vector<std::string>{":1", ":2"}));
    EXPECT_TRUE(h->Camere()->Item(Variant(":1"))->IsNew());
}

TEST_F(PatternTest, ADatabaseRefusalComesBackInTheClassWords) {
    ASSERT_TRUE(NewUnit("123")->Save());
    const Raised duplicate = RaisedBy([&] { NewUnit("123")->Save(); });
    EXPECT_EQ(duplicate.number, automation::errors::kProviderError);
    EXPECT_EQ(duplicate.description, kDuplicateUnit);
    EXPECT_EQ(CountOf("Unitate"), 1);
}

// Another user removed the stored row: a save refuses to write anything under it (no
// unit under a new identifier, no orphan room) and leaves the object to be reloaded.
TEST_F(PatternTest, ASaveOfAUnitOrRoomAnotherUserRemovedIsRefusedAndWritesNothing) {
    constexpr const char* kGone = "Documentul nu mai exista in baza de date!";
    struct Case {
        const char* name;
        std::function<void(Unitate&)> edit;
        bool unitGone;  // the other user deletes the unit with its rooms, or the rooms
    };
    const Case cases[] = {
        {"header edited", [](Unitate& h) { h.Denumire("Schimbat"); }, true},
        {"room added", [](Unitate& h) { AddRoom(h, 2, 5); }, true},
        {"room edited", [](Unitate& h) { h.Camere()->Item(1)->Numar(7); }, false},
    };
    for (const Case& c : cases) {
        Exec("DELETE FROM Camera");
        Exec("DELETE FROM Unitate");
        auto h = NewUnit("123");
        AddRoom(*h, 1, 1);
        ASSERT_TRUE(h->Save());
        const int32_t id = h->IdUnitate();
        Exec("DELETE FROM Camera");
        if (c.unitGone) Exec("DELETE FROM Unitate");
        c.edit(*h);
        const bool dirty = h->IsDirty();  // a room made by Add tells nobody
        const auto raised = RaisedBy([&] { h->Save(); });
        EXPECT_EQ(raised.number, automation::errors::kBusiness) << c.name;
        EXPECT_EQ(raised.description, kGone) << c.name;
        EXPECT_EQ(CountOf("Unitate"), c.unitGone ? 0 : 1) << c.name;
        EXPECT_EQ(CountOf("Camera"), 0) << c.name;
        EXPECT_EQ(h->IdUnitate(), id) << c.name;
        EXPECT_EQ(h->IsDirty(), dirty) << c.name;
        EXPECT_FALSE(h->IsNew()) << c.name;
    }

    // A clean header writes nothing and answers true.
    auto h = NewUnit("124");
    ASSERT_TRUE(h->Save());
    Exec("DELETE FROM Unitate");
    EXPECT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Unitate"), 0);
}

// The user's own deleting save: the object saved again after a change adds its row anew.
TEST_F(PatternTest, AUnitSavedAgainAfterItsOwnDeletingSaveIsInsertedAnew) {
    auto h = NewUnit("123");
    ASSERT_TRUE(h->Save());
    const int32_t id = h->IdUnitate();
    h->Delete();
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Unitate"), 0);
    h->Denumire("Din nou");
    ASSERT_TRUE(h->Save());
    EXPECT_NE(h->IdUnitate(), id);
    EXPECT_EQ(CountOf("Unitate"), 1);
    // Stored again: from now on its row is expected.
    Exec("DELETE FROM Unitate");
    h->Denumire("Iar");
    EXPECT_EQ(RaisedBy([&] { h->Save(); }).number, automation::errors::kBusiness);
}

// A new unit saved before anything was entered wrote nothing: once filled in, its save
// adds its row instead of taking it for one another user removed.
TEST_F(PatternTest, ANewUnitSavedWithNothingDueAddsItsRowOnceFilledIn) {
    auto h = std::make_shared<Unitate>();
    ASSERT_TRUE(h->Save());
    EXPECT_FALSE(h->IsNew());
    EXPECT_EQ(CountOf("Unitate"), 0);
    h->Cod("125");
    h->Denumire("Unitatea 125");
    h->CUI("RO125");
    h->IdJudet(12);
    h->NumarPaturi(100);
    AddRoom(*h, 1, 1);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Unitate"), 1);
    EXPECT_EQ(CountOf("Camera"), 1);
    // Stored now: its row is expected from here on.
    Exec("DELETE FROM Camera");
    Exec("DELETE FROM Unitate");
    h->Denumire("Schimbat");
    EXPECT_EQ(RaisedBy([&] { h->Save(); }).number, automation::errors::kBusiness);
}

TEST_F(PatternTest, TheHeadersRowInterfaceWorksByPropertyName) {
    Unitate h;
    lintemor::ModelLinie& line = h;
    EXPECT_EQ(line.GetFieldCount(), 7);
    EXPECT_EQ(line.GetFieldName(4), "cmbJudet");
    EXPECT_EQ(line.GetFieldName(8), "");
    line.SetDataByName("IdJudet", Variant("5"), true);
    line.SetDataByName("idjudet", Variant(int32_t{6}), true);    // names are exact
    line.SetDataByName("IdUnitate", Variant(int32_t{6}), true);  // not a data property
    EXPECT_EQ(h.IdJudet(), 5);
    EXPECT_EQ(h.IdUnitate(), 0);
    EXPECT_TRUE(h.IsDirty());
    EXPECT_EQ(line.GetDataByName("IdJudet"), Variant(int32_t{5}));
    EXPECT_EQ(line.GetDataByName("IsDirty"), Variant(true));
    EXPECT_EQ(RaisedBy([&] { line.GetDataByName("Nimic"); }).number,
              automation::errors::kMemberNotFound);
    EXPECT_EQ(line.GetData(4), Variant(int32_t{5}));  // by number: the control's field
    line.Delete(0);
    EXPECT_TRUE(line.IsDeleted());
    line.UnDelete(0);
    EXPECT_FALSE(line.IsDeleted());
}

TEST_F(PatternTest, AddWithoutAKeyKeysTheRowAtItsPositionAsTheGridAddressesIt) {
    Unitate h;
    auto rows = h.Camere();
    rows->Add(0, 0, 1, 1, -1, false, 3);
    rows->Add(0, 0, 2, 2, -1, false, 3, ":x");  // a key the caller gives is kept
    rows->Add(0, 0, 3, 3, -1, false, 3);
    EXPECT_EQ(Keys(*rows), (std::vector<std::string>{":1", ":x", ":3"}));
    lintemor::ModelLinii& grid = *rows;
    grid.SetData(2, 3, Variant(int32_t{30}), true);
    EXPECT_EQ(rows->Item(Variant(":3"))->Numar(), 30);
    // After a removal the position's key may be another row's: the row goes in without one.
    rows->Remove(Variant(int32_t{1}));
    rows->Add(0, 0, 4, 4, -1, false, 3);
    EXPECT_EQ(Keys(*rows), (std::vector<std::string>{":x", ":3", ""}));
}

}  // namespace
}  // namespace pattern_test
