// The editable business-object pattern, seen through its reference classes: the
// installation hospital (header), its list, its wards (rows) and their collection.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/enumeratori.h"
#include "business/pattern_test_util.h"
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

// Description that Save raises when two wards of one hospital share the same national ward and
// number (see the duplicate-ward test, where the second insert is refused).
constexpr const char* kDuplicateWard =
    "Exista sectii duplicat - cod si numar in tabelul de sectii!";
// Description that Save raises when a ward marked deleted is still referenced by a patient sheet
// row, in any of the four columns the database-refusal test tries.
constexpr const char* kWardInUse =
    "Exista foi de observatie pe o sectie din tabelul de sectii - operatia de stergere nu se "
    "poate executa!";

// Fixture over the nomenclature test database: each test starts with three national wards and one
// financing type, and the helpers build hospitals and wards that pass every rule.
class PatternTest : public NomenclaturesTest {
  protected:
    void SetUp() override {
        NomenclaturesTest::SetUp();
        // National wards 1 to 3; the third column decides the suffix a loaded ward's name gets: -1
        // reads back as "(Acuti)", 0 as "(Cronici)". Wards 1 and 2 back most rows; ward 3 is used
        // for rekeying and failing saves.
        Exec(
            "INSERT INTO Lista_Sectii VALUES ('1', 'Chirurgie', -1), ('2', 'Pediatrie', 0), "
            "('3', 'Neurologie', -1)");
        // Financing type 1, whose name "Buget" a loaded ward reports when it refers to it.
        Exec("INSERT INTO Lista_TipFinantareSectie VALUES (1, 'Buget')");
    }

    // A valid new hospital.
    static std::shared_ptr<SpitalFiltrat1> NewHospital(const std::string& code) {
        // Sets the five fields that carry rules, so the hospital is valid and Save reaches the
        // database; county 12 and 100 beds are read back after Load.
        auto h = std::make_shared<SpitalFiltrat1>();
        h->CodSpital(code);
        h->DenSpital("Spitalul " + code);
        h->CUI("RO" + code);
        h->IdJudet(12);
        h->NumarPaturi(100);
        return h;
    }
    // Adds a new ward with no financing (-1), not default, of type 3 by default. The key is ":"
    // and Count + 1: with two rows it is ":3". It is unique only while no earlier key has been
    // freed.
    static std::shared_ptr<SectieFiltrat> AddWard(SpitalFiltrat1& h, int32_t idSectie,
                                                  int32_t numar, int32_t tipSectie = 3) {
        auto rows = h.SectiiFiltrat();
        const std::string key = ":" + std::to_string(rows->Count() + 1);
        return rows->Add(0, 0, idSectie, "", "", numar, -1, "", false, tipSectie, "", key);
    }
    // Keys in the collection's iteration order, used to check how Save rekeys rows.
    static std::vector<std::string> Keys(const SectiiFiltrat& rows) {
        std::vector<std::string> keys;
        for (const auto& row : rows) keys.push_back(row->Cheie());
        return keys;
    }
};

TEST_F(PatternTest, LetsCheckTheirRulesAndMarkTheHeaderDirtyOnAChangeOnly) {
    SpitalFiltrat1 h;
    // A fresh object is new and clean, with one broken rule for each of the five fields
    // NewHospital fills.
    EXPECT_TRUE(h.IsNew());
    EXPECT_FALSE(h.IsDirty());
    EXPECT_EQ(h.Errors()->Count(), 5);
    Recorder<bool> dirty, valid;
    // Recorder is passed by std::ref so the recorded values land in the local objects, not in
    // copies held by the events.
    h.OnDirty.Subscribe(std::ref(dirty));
    h.Valid.Subscribe(std::ref(valid));

    h.CodSpital("123");
    h.CodSpital("123");  // the same value: rules checked again, nothing marked
    EXPECT_EQ(dirty.seen, std::vector<bool>{true});
    h.IsDirty(true);  // raised again although the flag does not change
    EXPECT_EQ(dirty.seen, (std::vector<bool>{true, true}));

    h.DenSpital("Spitalul Judetean");
    h.CUI("RO123");
    h.IdJudet(0);  // any county but -1 clears its rule
    // Valid has not fired yet: the bed count's rule is still broken, and Valid is raised only when
    // the last rule clears or the first one breaks.
    EXPECT_TRUE(valid.seen.empty());
    h.NumarPaturi(10);
    EXPECT_EQ(valid.seen, std::vector<bool>{true});
    EXPECT_TRUE(h.IsValid());

    // Seven characters break the six-character limit of the code's rule, so Valid is raised false
    // and the rule's description is found by text in Errors.
    h.CodSpital("1234567");
    EXPECT_EQ(valid.seen, (std::vector<bool>{true, false}));
    EXPECT_NE(h.Errors()->Item(Variant("Cod Spital trebuie completat - maxim 6 caractere.")),
              nullptr);

    // The second argument sets the value without marking the object dirty; the rule still runs, so
    // the name's rule clears and four remain.
    SpitalFiltrat1 quiet;
    quiet.DenSpital("x", true);
    EXPECT_FALSE(quiet.IsDirty());
    EXPECT_EQ(quiet.Errors()->Count(), 4);
}

// Clear starts a new rule collection: one read before keeps its rules, and Valid follows the
// object's rules after every Clear, whether or not its collection was ever read.
TEST_F(PatternTest, ClearLeavesAKeptRuleCollectionAloneAndValidFollowsTheNewOne) {
    // Fills every rule-bearing field, clearing all five rules.
    const auto complete = [](SpitalFiltrat1& h) {
        h.CodSpital("123");
        h.DenSpital("Spitalul Judetean");
        h.CUI("RO123");
        h.IdJudet(0);
        h.NumarPaturi(10);
    };
    SpitalFiltrat1 h;
    h.CodSpital("123");
    // The rule collection is read, and so kept, before Clear.
    const auto kept = h.Errors();
    h.Clear();
    // The kept collection stays as it was, with only the code's rule cleared, while Clear hands
    // out a new collection with all five rules broken again.
    EXPECT_EQ(kept->Count(), 4);
    EXPECT_NE(kept, h.Errors());
    EXPECT_EQ(h.Errors()->Count(), 5);

    // This object never reads Errors before Clear, to show Valid still reports the rules of the
    // new collection.
    SpitalFiltrat1 unread;
    Recorder<bool> valid;
    unread.Valid.Subscribe(std::ref(valid));
    unread.CodSpital("123");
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

TEST_F(PatternTest, SaveAndLoadRoundTripAHospitalWithItsWards) {
    auto h = NewHospital("123");
    h->IsPublic(true);
    // Add's arguments as used here: ward id, a text, a text, number, financing type, a text,
    // default flag, ward type, a text, key. The first ward has financing 1 and is default; the
    // second has number 0 and no financing.
    h->SectiiFiltrat()->Add(0, 0, 1, "", "", 1, 1, "", true, 3, "", ":1");
    h->SectiiFiltrat()->Add(0, 0, 2, "", "", 0, -1, "", false, 2, "", ":2");
    ASSERT_TRUE(h->Save());

    // Save gives the header a database identifier and stamps it on each ward, which gets its own
    // identifier too.
    EXPECT_GT(h->IdSpital(), 0);
    EXPECT_FALSE(h->IsNew());
    EXPECT_FALSE(h->IsDirty());
    // After Save the rows stay in their order under ":1" and ":2".
    EXPECT_EQ(Keys(*h->SectiiFiltrat()), (std::vector<std::string>{":1", ":2"}));
    for (const auto& ward : *h->SectiiFiltrat()) {
        EXPECT_EQ(ward->IdSpital(), h->IdSpital());
        EXPECT_GT(ward->IdSectieFiltrat(), 0);
        EXPECT_FALSE(ward->IsNew());
    }
    // The national code is stored as the digits of IdSectie; -1 financing as Null.
    EXPECT_EQ(Scalar("SELECT CodSectie FROM Lista_Sectii___Filtrat WHERE NumarSectie=1"),
              Variant("1"));
    EXPECT_TRUE(
        Scalar("SELECT IdTipFinantareSectie FROM Lista_Sectii___Filtrat WHERE NumarSectie=0")
            .IsNull());

    // A fresh object loads the stored values back. Ward names come joined with their suffix, and
    // type and financing names come from their lists.
    SpitalFiltrat1 loaded;
    ASSERT_TRUE(loaded.Load(h->IdSpital()));
    EXPECT_EQ(loaded.CodSpital(), "123");
    EXPECT_EQ(loaded.DenSpital(), "Spitalul 123");
    EXPECT_EQ(loaded.CUI(), "RO123");
    EXPECT_EQ(loaded.IdJudet(), 12);
    EXPECT_EQ(loaded.NumarPaturi(), 100);
    EXPECT_TRUE(loaded.IsPublic());
    EXPECT_FALSE(loaded.Implicit());
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_FALSE(loaded.IsNew());
    EXPECT_FALSE(loaded.IsDirty());
    auto wards = loaded.SectiiFiltrat();
    ASSERT_EQ(wards->Count(), 2);
    // Loaded wards are keyed ":" and their stored identifier, as the last check of this block
    // shows.
    auto first = wards->Item(Variant(":1"));
    EXPECT_EQ(first->IdSectie(), 1);
    EXPECT_EQ(first->CodSectie(), "1");
    EXPECT_EQ(first->DenSectie(), "Chirurgie -- (Acuti)");
    EXPECT_EQ(first->DenTipFinantareSectie(), "Buget");
    EXPECT_EQ(first->DenTipSectie(), "Spitalizare CONTINUA + ZI");
    EXPECT_TRUE(first->Implicit());
    auto second = wards->Item(Variant(":2"));
    // The Null financing comes back as -1 with an empty name.
    EXPECT_EQ(second->IdTipFinantareSectie(), -1);
    EXPECT_EQ(second->DenTipFinantareSectie(), "");
    EXPECT_EQ(second->DenTipSectie(), "Spitalizare ZI");
    EXPECT_EQ(second->DenSectie(), "Pediatrie -- (Cronici)");
    EXPECT_EQ(wards->Key(second), ":" + std::to_string(second->IdSectieFiltrat()));

    // Loading a missing identifier answers false and leaves the object empty and new: no wards and
    // all five rules broken again.
    ASSERT_FALSE(loaded.Load(h->IdSpital() + 100));
    EXPECT_TRUE(loaded.IsNew());
    EXPECT_EQ(loaded.CodSpital(), "");
    EXPECT_EQ(loaded.SectiiFiltrat()->Count(), 0);
    EXPECT_EQ(loaded.Errors()->Count(), 5);
}

TEST_F(PatternTest, LoadListFillsItemsThroughTheirLetsAndKeysThemByIdentifier) {
    // Rows written straight to the table with chosen identifiers 7 and 9. The first has a Null
    // CUI, so LoadList must run the rules as it fills the item.
    Exec(
        "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, CUI, IdJudet, "
        "NumarPaturi) VALUES (7, '100', 'Unu', NULL, 1, 10), (9, '200', 'Doi', 'RO2', 1, 20)");
    SpitalFiltrat1 h;
    auto all = h.LoadList();
    ASSERT_EQ(all->Count(), 2);
    // LoadList keys each item ":" and its identifier, so the keys are ":7" and ":9".
    auto unu = all->Item(Variant(":7"));
    ASSERT_NE(unu, nullptr);
    EXPECT_EQ(unu->CUI(), "");
    EXPECT_FALSE(unu->IsValid());  // the stored Null CUI breaks its rule
    EXPECT_FALSE(unu->IsNew());
    EXPECT_FALSE(unu->IsDirty());
    EXPECT_TRUE(all->Item(Variant(":9"))->IsValid());
    // An integer selects by position, and there is no third item; ":8" is no key.
    EXPECT_EQ(all->Item(Variant(int32_t{3})), nullptr);
    EXPECT_EQ(all->Item(Variant(":8")), nullptr);
    // AddExisting refuses a key already present and leaves the count unchanged.
    EXPECT_FALSE(all->AddExisting(unu, ":9"));
    EXPECT_EQ(all->Count(), 2);

    // The clause goes in as the caller wrote it.
    EXPECT_EQ(h.LoadList("WHERE a.CodSpital='200'")->Count(), 1);
    // A clause matching nothing gives an empty collection, not an error.
    EXPECT_EQ(h.LoadList("WHERE a.CodSpital='300'")->Count(), 0);
}

TEST_F(PatternTest, CopyMeCopiesValuesFlagsAndRowsUnderTheirKeys) {
    auto h = NewHospital("123");
    AddWard(*h, 1, 1);
    AddWard(*h, 2, 1);
    ASSERT_TRUE(h->Save());
    SpitalFiltrat1 source;
    ASSERT_TRUE(source.Load(h->IdSpital()));
    // Delete only marks the header and its rows; nothing is written until Save.
    source.Delete();

    // The copy has the source's identifier, values and flags, and its rows keep their keys and
    // deleted marks. The rows are new objects, and a change to the copy leaves the source as it
    // was.
    auto copy = source.CopyMe();
    EXPECT_EQ(copy->IdSpital(), source.IdSpital());
    EXPECT_EQ(copy->CodSpital(), "123");
    EXPECT_TRUE(copy->IsDeleted());
    EXPECT_TRUE(copy->IsDirty());
    EXPECT_FALSE(copy->IsNew());
    EXPECT_EQ(Keys(*copy->SectiiFiltrat()), (std::vector<std::string>{":1", ":2"}));
    for (const auto& ward : *copy->SectiiFiltrat()) EXPECT_TRUE(ward->IsDeleted());
    EXPECT_NE(copy->SectiiFiltrat()->Item(Variant(":1")),
              source.SectiiFiltrat()->Item(Variant(":1")));

    copy->CodSpital("999");
    EXPECT_EQ(source.CodSpital(), "123");
}

TEST_F(PatternTest, TheGridEditsRowsThroughTheRowSetAndTheHospitalHearsOfIt) {
    SpitalFiltrat1 h;
    auto rows = h.SectiiFiltrat();
    // The row set seen through the grid's interface: fields are numbered 1 to 5, and a number past
    // the last gives an empty name.
    lintemor::ModelLinii& grid = *rows;
    EXPECT_EQ(grid.GetFieldCount(), 5);
    EXPECT_EQ(grid.GetFieldName(1), "cmbSectie");
    EXPECT_EQ(grid.GetFieldName(5), "cmbTipSectie");
    EXPECT_EQ(grid.GetFieldName(6), "");
    Recorder<bool> dirty;
    h.OnDirty.Subscribe(std::ref(dirty));
    std::vector<std::pair<bool, std::string>> grids;
    rows->OnDirtyGrid.Subscribe([&](bool v, std::string key) { grids.emplace_back(v, key); });

    // SetData takes field, record, value and a flag. With no rows, record 2 is past Count + 1, so
    // nothing happens.
    grid.SetData(2, 2, Variant(int32_t{5}), true);  // beyond Count + 1: ignored
    EXPECT_EQ(grid.GetRecordCount(), 0);
    // Record 1 equals Count + 1, so a row keyed ":1" is made. Field 2 converts the text "7" to the
    // number, and the hospital and the grid event both hear of the new dirt.
    grid.SetData(2, 1, Variant("7"), true);  // the record after the last: a new row
    ASSERT_EQ(grid.GetRecordCount(), 1);
    auto row = rows->Item(Variant(int32_t{1}));
    EXPECT_EQ(row->Cheie(), ":1");
    EXPECT_EQ(row->NumarSectie(), 7);
    EXPECT_TRUE(h.IsDirty());
    EXPECT_EQ(dirty.seen, std::vector<bool>{true});
    EXPECT_EQ(grids, (std::vector<std::pair<bool, std::string>>{{true, ":1"}}));

    // A combo value is "identifier|text". The identifier sets IdSectie and the text sets the name.
    // The code becomes " 1", with a leading space, and reading the field back appends " -- " and
    // that code to the name.
    grid.SetData(1, 1, Variant("1|Chirurgie -- (Acuti) -- 1"), true);
    EXPECT_EQ(row->IdSectie(), 1);
    EXPECT_EQ(row->CodSectie(), " 1");
    EXPECT_EQ(row->DenSectie(), "Chirurgie -- (Acuti) -- 1");
    EXPECT_EQ(grid.GetData(1, 1), Variant("1|Chirurgie -- (Acuti) -- 1 --  1"));
    // Field 3 takes the financing identifier with an empty text and reads back just as it was
    // written.
    grid.SetData(3, 1, Variant("1|"), true);
    EXPECT_EQ(row->IdTipFinantareSectie(), 1);
    EXPECT_EQ(grid.GetData(3, 1), Variant("1|"));
    // Field 4 takes and returns a Boolean unchanged.
    grid.SetData(4, 1, Variant(true), true);
    EXPECT_EQ(grid.GetData(4, 1), Variant(true));

    // A selection without "|": the identifier is set, then error 9.
    EXPECT_EQ(RaisedBy([&] { grid.SetData(5, 1, Variant("2"), true); }).number, 9);
    EXPECT_EQ(row->IdTipSectie(), 2);
    // A value with "|" for ward 3 also ends in error 9.
    EXPECT_EQ(RaisedBy([&] { grid.SetData(1, 1, Variant("3|Neurologie"), true); }).number, 9);

    // Field 0 and a record that does not exist read as Null through the grid, while the row's own
    // field 0 reads as an empty text.
    EXPECT_TRUE(grid.GetData(1, 0).IsNull());
    EXPECT_TRUE(grid.GetData(1, 2).IsNull());
    EXPECT_EQ(row->GetData(0), Variant(std::string()));
    // A record number with no row answers not deleted.
    EXPECT_FALSE(grid.IsDeleted(2));
    grid.Delete(1);
    EXPECT_TRUE(grid.IsDeleted(1));
}

TEST_F(PatternTest, RowsTellTheirCollectionOfDirtChangesOnlyWhileItLives) {
    auto h = NewHospital("123");
    AddWard(*h, 1, 1);
    AddWard(*h, 2, 1);
    ASSERT_TRUE(h->Save());
    SpitalFiltrat1 loaded;
    ASSERT_TRUE(loaded.Load(h->IdSpital()));
    auto rows = loaded.SectiiFiltrat();
    std::vector<std::pair<bool, std::string>> grids;
    rows->OnDirtyGrid.Subscribe([&](bool v, std::string key) { grids.emplace_back(v, key); });

    // A value-change event for a clean row tells the grid nothing; only changes of dirt are passed
    // on, with the row's key.
    tarvelin::PatternTestAccess::ChildEvent(*rows, tarvelin::ChildChangeValue, ":1");
    EXPECT_TRUE(grids.empty());
    // DeleteAll marks every row, which makes each one dirty: one event per row, in key order.
    tarvelin::PatternTestAccess::DeleteAll(*rows);
    EXPECT_EQ(grids, (std::vector<std::pair<bool, std::string>>{{true, ":1"}, {true, ":2"}}));
    rows->Item(Variant(":1"))->UnDelete();  // already dirty: nothing to tell
    EXPECT_EQ(grids.size(), 2u);

    SectieFiltrat alone;  // never in a collection
    alone.NumarSectie(4);
    // A row outside any collection still tracks its own dirt.
    EXPECT_TRUE(alone.IsDirty());

    // The collection is released with the header's Clear; its rows live on, unheard.
    auto survivor = rows->Item(Variant(":2"));
    // The test drops its own handle, so after Clear only the survivor pointer keeps a row alive.
    rows.reset();
    loaded.Clear();
    Recorder<bool> dirty;
    loaded.OnDirty.Subscribe(std::ref(dirty));
    // Changes to the survivor still take effect but reach neither the released collection nor the
    // header.
    survivor->UnDelete();
    survivor->NumarSectie(9);
    EXPECT_EQ(survivor->NumarSectie(), 9);
    EXPECT_TRUE(dirty.seen.empty());
    EXPECT_FALSE(loaded.IsDirty());
}

TEST_F(PatternTest, SavingRemovesDeletedRowsAndKeysTheRestAgain) {
    auto h = NewHospital("123");
    AddWard(*h, 1, 1);
    AddWard(*h, 2, 1);
    AddWard(*h, 3, 1);
    ASSERT_TRUE(h->Save());
    const int32_t id = h->IdSpital();

    SpitalFiltrat1 loaded;
    ASSERT_TRUE(loaded.Load(id));
    // Marks the second row deleted. Save removes its stored row and rekeys the two left, so ":2"
    // now holds ward 3.
    loaded.SectiiFiltrat()->Delete(2);
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 2);
    EXPECT_EQ(Keys(*loaded.SectiiFiltrat()), (std::vector<std::string>{":1", ":2"}));
    EXPECT_EQ(loaded.SectiiFiltrat()->Item(Variant(":2"))->IdSectie(), 3);

    // A deleted hospital's rows go first, then its own row; the object keeps its values.
    loaded.Delete();
    // The header's save deletes the ward rows and the hospital row, then leaves the object clean,
    // not new and not deleted, with its identifier and values intact.
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 0);
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 0);
    EXPECT_FALSE(loaded.IsNew());
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_FALSE(loaded.IsDeleted());
    EXPECT_EQ(loaded.IdSpital(), id);
    EXPECT_EQ(loaded.CodSpital(), "123");

    // Saved again after a change: a new row under a new identifier.
    loaded.DenSpital("Altul");
    ASSERT_TRUE(loaded.Save());
    // Its stored row is gone, so the changed object is inserted again under a new identifier.
    EXPECT_NE(loaded.IdSpital(), id);
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 1);

    // A new hospital deleted before it was ever saved writes nothing.
    auto never = NewHospital("555");
    never->Delete();
    // Deleting an unsaved hospital writes nothing, yet Save answers true and clears the dirt.
    EXPECT_TRUE(never->Save());
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 1);
    EXPECT_FALSE(never->IsDirty());
}

TEST_F(PatternTest, AFailedSaveLeavesTheHospitalAndItsWardsAsTheyWere) {
    auto h = NewHospital("123");
    AddWard(*h, 1, 1);
    AddWard(*h, 1, 1);  // the same code and number: the second insert is refused
    // Save raises instead of answering false. The provider error carries the class's description,
    // which is also kept as the last error description.
    const Raised raised = RaisedBy([&] { h->Save(); });
    EXPECT_EQ(raised.number, automation::errors::kProviderError);
    EXPECT_EQ(raised.description, kDuplicateWard);
    EXPECT_EQ(tarvelin::LastErrorDescription(), kDuplicateWard);
    // Neither the header nor the first ward stays in the database: the whole save is undone.
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 0);
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 0);
    // The objects roll back as well: still new and dirty, with no identifiers, so they can be
    // saved again.
    EXPECT_TRUE(h->IsNew());
    EXPECT_TRUE(h->IsDirty());
    EXPECT_EQ(h->IdSpital(), 0);
    for (const auto& ward : *h->SectiiFiltrat()) {
        EXPECT_EQ(ward->IdSectieFiltrat(), 0);
        EXPECT_EQ(ward->IdSpital(), 0);
        EXPECT_TRUE(ward->IsNew());
        EXPECT_TRUE(ward->IsDirty());
    }

    // Corrected, the same objects save everything.
    h->SectiiFiltrat()->Item(Variant(":2"))->NumarSectie(2);
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 1);
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 2);

    // A deleted row taken out of the collection comes back when a later row fails.
    SpitalFiltrat1 loaded;
    ASSERT_TRUE(loaded.Load(h->IdSpital()));
    auto rows = loaded.SectiiFiltrat();
    // The new ward is keyed ":3", since the collection holds two rows.
    AddWard(loaded, 3, 1);
    rows->Delete(1);
    rows->Item(Variant(":3"))->IdSectie(1);
    rows->Item(Variant(":3"))->NumarSectie(2);  // the second ward's code and number
    EXPECT_EQ(RaisedBy([&] { loaded.Save(); }).description, kDuplicateWard);
    // The failed save puts the deleted ":1" back, still marked, leaves ":3" without an identifier,
    // and keeps both stored rows.
    EXPECT_EQ(Keys(*rows), (std::vector<std::string>{":1", ":2", ":3"}));
    EXPECT_TRUE(rows->Item(Variant(":1"))->IsDeleted());
    EXPECT_EQ(rows->Item(Variant(":3"))->IdSectieFiltrat(), 0);
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 2);
}

TEST_F(PatternTest, ANewDefaultHospitalIsRefusedWhileAnotherIsTheDefault) {
    auto first = NewHospital("100");
    // The first default hospital saves, since no other is the default.
    first->Implicit(true);
    ASSERT_TRUE(first->Save());
    auto second = NewHospital("200");
    second->Implicit(true);
    // A second new default is refused with a business error before anything is written, and it
    // stays new.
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
    // Without the default flag it is inserted. Set again afterwards, the flag goes in by an update
    // that the check skips, so two defaults end up stored.
    ASSERT_TRUE(second->Save());
    second->Implicit(true);
    ASSERT_TRUE(second->Save());
    EXPECT_EQ(
        automation::CLng(Scalar("SELECT Count(*) FROM Lista_Spitale___Filtrat WHERE Implicit=-1")),
        2);
}

TEST_F(PatternTest, DatabaseRefusalsComeBackInTheClassesWords) {
    ASSERT_TRUE(NewHospital("123")->Save());
    // A second hospital with the same code is refused by the database. The provider error comes
    // back with the class's own description.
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
    // The stored identifier of the saved ward, which the patient tables refer to.
    const std::string ward =
        std::to_string(h->SectiiFiltrat()->Item(Variant(":1"))->IdSectieFiltrat());
    for (const std::string& sheet :
         {"INSERT INTO Pacient_Fisa (IdSectieInternare) VALUES (" + ward + ")",
          "INSERT INTO Pacient_Fisa (IdSectieExternare) VALUES (" + ward + ")",
          "INSERT INTO Pacient_Sectii (IdSectie) VALUES (" + ward + ")",
          "INSERT INTO Pacient_Fisa___SZ (IdSectie) VALUES (" + ward + ")"}) {
        SCOPED_TRACE(sheet);
        // One reference per pass. Deleting the ward is refused, its row stays, the object stays
        // dirty, and the row returns to the collection.
        Exec(sheet);
        SpitalFiltrat1 loaded;
        ASSERT_TRUE(loaded.Load(h->IdSpital()));
        loaded.SectiiFiltrat()->Delete(1);
        EXPECT_EQ(RaisedBy([&] { loaded.Save(); }).description, kWardInUse);
        EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 1);
        EXPECT_TRUE(loaded.IsDirty());
        EXPECT_EQ(loaded.SectiiFiltrat()->Count(), 1);
        // All three patient tables are emptied so the next pass starts with no reference.
        Exec("DELETE FROM Pacient_Fisa");
        Exec("DELETE FROM Pacient_Sectii");
        Exec("DELETE FROM Pacient_Fisa___SZ");
    }
    // With no reference left, the same deletion saves and removes the row.
    SpitalFiltrat1 loaded;
    ASSERT_TRUE(loaded.Load(h->IdSpital()));
    loaded.SectiiFiltrat()->Delete(1);
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 0);
}

// Another user removed the stored row: a save refuses to write anything under it (no
// hospital under a new identifier, no orphan ward) and leaves the object to be reloaded.
TEST_F(PatternTest, ASaveOfAHospitalOrWardAnotherUserRemovedIsRefusedAndWritesNothing) {
    constexpr const char* kGone = "Documentul nu mai exista in baza de date!";
    struct Case {
        const char* name;
        std::function<void(SpitalFiltrat1&)> edit;
        bool hospitalGone;  // the other user deletes the hospital with its wards, or the wards
    };
    // Two cases remove the hospital along with its wards; in the third, only the wards are
    // removed.
    const Case cases[] = {
        {"header edited", [](SpitalFiltrat1& h) { h.DenSpital("Schimbat"); }, true},
        {"ward added", [](SpitalFiltrat1& h) { AddWard(h, 2, 5); }, true},
        {"ward edited", [](SpitalFiltrat1& h) { h.SectiiFiltrat()->Item(1)->NumarSectie(7); },
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from empty tables and saves one hospital with one ward.
        Exec("DELETE FROM Lista_Sectii___Filtrat");
        Exec("DELETE FROM Lista_Spitale___Filtrat");
        auto h = NewHospital("123");
        AddWard(*h, 1, 1);
        ASSERT_TRUE(h->Save());
        const int32_t id = h->IdSpital();
        // Another user's removal: always the wards, and the hospital too where the case says so.
        Exec("DELETE FROM Lista_Sectii___Filtrat");
        if (c.hospitalGone) Exec("DELETE FROM Lista_Spitale___Filtrat");
        c.edit(*h);
        const bool dirty = h->IsDirty();  // a ward made by Add tells nobody
        const auto raised = RaisedBy([&] { h->Save(); });
        EXPECT_EQ(raised.number, automation::errors::kBusiness) << c.name;
        EXPECT_EQ(raised.description, kGone) << c.name;
        // The save writes nothing: the hospital row survives only where it was never removed, and
        // no ward row appears.
        EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), c.hospitalGone ? 0 : 1) << c.name;
        EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 0) << c.name;
        // The object keeps its identifier and dirt and is not new, so it can be reloaded.
        EXPECT_EQ(h->IdSpital(), id) << c.name;
        EXPECT_EQ(h->IsDirty(), dirty) << c.name;
        EXPECT_FALSE(h->IsNew()) << c.name;
    }

    // A clean header writes nothing and answers true.
    auto h = NewHospital("124");
    ASSERT_TRUE(h->Save());
    // The clean header is not written, so its missing row goes unnoticed.
    Exec("DELETE FROM Lista_Spitale___Filtrat");
    EXPECT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 0);
}

// The user's own deleting save: the object saved again after a change adds its row anew.
TEST_F(PatternTest, AHospitalSavedAgainAfterItsOwnDeletingSaveIsInsertedAnew) {
    auto h = NewHospital("123");
    ASSERT_TRUE(h->Save());
    const int32_t id = h->IdSpital();
    // The user's own deleting save removes the row.
    h->Delete();
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 0);
    h->DenSpital("Din nou");
    // The change after that save inserts a new row under a new identifier.
    ASSERT_TRUE(h->Save());
    EXPECT_NE(h->IdSpital(), id);
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 1);
    // Stored again: from now on its row is expected.
    Exec("DELETE FROM Lista_Spitale___Filtrat");
    h->DenSpital("Iar");
    // Now the stored row is expected again, so its removal by someone else makes the next save
    // fail with a business error.
    EXPECT_EQ(RaisedBy([&] { h->Save(); }).number, automation::errors::kBusiness);
}

TEST_F(PatternTest, TheHeadersRowInterfaceWorksByPropertyName) {
    SpitalFiltrat1 h;
    lintemor::ModelLinie& line = h;
    // The header as a single row: seven fields, and field number 8 has no name.
    EXPECT_EQ(line.GetFieldCount(), 7);
    EXPECT_EQ(line.GetFieldName(4), "cmbJudet");
    EXPECT_EQ(line.GetFieldName(8), "");
    // The text "5" is converted to the county number; the name must match exactly.
    line.SetDataByName("IdJudet", Variant("5"), true);
    line.SetDataByName("idjudet", Variant(int32_t{6}), true);   // names are exact
    line.SetDataByName("IdSpital", Variant(int32_t{6}), true);  // not a data property
    EXPECT_EQ(h.IdJudet(), 5);
    EXPECT_EQ(h.IdSpital(), 0);
    EXPECT_TRUE(h.IsDirty());
    EXPECT_EQ(line.GetDataByName("IdJudet"), Variant(int32_t{5}));
    // GetDataByName also reads flags such as IsDirty, and an unknown name raises member-not-found.
    EXPECT_EQ(line.GetDataByName("IsDirty"), Variant(true));
    EXPECT_EQ(RaisedBy([&] { line.GetDataByName("Nimic"); }).number,
              automation::errors::kMemberNotFound);
    // Reading the header by field number gives an Empty value.
    EXPECT_TRUE(line.GetData(4).IsEmpty());
    line.Delete(0);
    EXPECT_TRUE(line.IsDeleted());
    line.UnDelete(0);
    EXPECT_FALSE(line.IsDeleted());
}

}  // namespace
}  // namespace nomenclatures_test
