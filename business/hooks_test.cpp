// The extension points of the pattern, seen through a small header and row class of the
// test's own tables: the order in which Save meets each hook, the collections' load and reload
// order, the restore after a rollback, the row's questions to its header, the list's DeleteAll and
// UnDeleteAll, a value stored as Null, and the identifier's setter.
#include <memory>
#include <string>
#include <vector>

#include "business/child_slot.h"
#include "business/editable_header.h"
#include "business/editable_row.h"
#include "business/enumeratori.h"
#include "business/list_collection.h"
#include "business/row_collection.h"
#include "testing/automation_error_test_util.h"
#include "testing/shared_database_fixture.h"

namespace business_test {
namespace {

using automation::Variant;
using tarvelin::FieldKind;
using tarvelin::FieldTable;

// Each hook the probes override appends its name here. SetUp clears it, so a test compares the
// whole sequence its own calls produced.
std::vector<std::string> journal;

// Only Insert and Update get their own words; every other write reads as "delete".
std::string WriteName(tarvelin::BusinessObject::RowWrite w) {
    using W = tarvelin::BusinessObject::RowWrite;
    return w == W::Insert ? "insert" : w == W::Update ? "update" : "delete";
}

// IdProbe holds the identifier of the header the row belongs to (see Parent below). Valoare is the
// only field a caller lets.
struct ProbeRowFields {
    int32_t IdProbeRow;
    int32_t IdProbe;
    int32_t Valoare;
};

// Row class over the ProbeRow table. Its hooks journal with a "row " prefix so that their entries
// stand apart from the header's in the same sequence.
class ProbeRow : public tarvelin::EditableRow<ProbeRow, ProbeRowFields> {
  public:
    static void Describe(FieldTable<ProbeRowFields>& t) {
        using D = ProbeRowFields;
        t.className = "ProbeRow";
        t.ownTable = "ProbeRow";
        t.ownRowSql =
            "SELECT a.IdProbeRow, a.IdProbe, a.Valoare FROM ProbeRow a WHERE a.IdProbeRow=?";
        t.Field("IdProbeRow", &D::IdProbeRow, FieldKind::ReadOnly).Stored();
        t.Field("IdProbe", &D::IdProbe, FieldKind::StoreOnly).Stored();
        // A Valoare of 0 is written as Null, and a Null read back comes in as 0, as
        // RowsAskTheirHeaderAndZeroIsStoredAsNull checks.
        t.Field("Valoare", &D::Valoare).Stored().NullWhen(0).NullAsBlank();
        t.Identifier("IdProbeRow").Parent("IdProbe");
        t.Control("ctlValoare", "Valoare");
    }
    int32_t IdProbeRow() const { return d_.IdProbeRow; }
    int32_t Valoare() const { return d_.Valoare; }
    void Valoare(int32_t value) { Let(&Data::Valoare, value); }
    // Passes the name to the header through AskParent. Inside a Probe's collection, Probe::Answer
    // replies. A row in no collection gets an empty Variant.
    Variant Ask(const std::string& name) {
        return AskParent(tarvelin::ObtainPropertyValueFromParent, name);
    }
    // When set, BeforeInsert raises error 5 "refused", so a save fails after the header and any
    // earlier rows have been written.
    bool refuseInsert = false;

  protected:
    void CheckBeforeSave() override { journal.push_back("row check"); }
    bool LocateOwnRow(ado::Recordset& rs) override {
        journal.push_back("row locate");
        return EditableRow::LocateOwnRow(rs);
    }
    void BeforeInsert() override {
        journal.push_back("row before insert");
        if (refuseInsert) automation::RaiseError(5, "refused");
    }
    void BeforeDeleteOwnRow(ado::Recordset&) override { journal.push_back("row before delete"); }
    void BeforeWriteColumns(ado::Recordset&, RowWrite w, const tarvelin::SaveContext&) override {
        journal.push_back("row history " + WriteName(w));
    }
};

class ProbeRows : public tarvelin::RowCollection<ProbeRow> {
  public:
    using RowCollectionBase::ObtainValues;
    // The let on Valoare makes the new row dirty, so the header's next save writes it under the
    // given key.
    std::shared_ptr<ProbeRow> Add(int32_t valoare, const std::string& key) {
        auto row = std::make_shared<ProbeRow>();
        row->Valoare(valoare);
        return AddBuilt(std::move(row), key);
    }

  protected:
    // Rows are ordered by IdProbeRow, so after a reload their positions follow the order in which
    // they were inserted.
    std::string RelatedSql() const override {
        return "SELECT a.IdProbeRow, a.IdProbe, a.Valoare FROM ProbeRow a WHERE a.IdProbe=? "
               "ORDER BY a.IdProbeRow";
    }
};

class Probe;
// A list that offers the deletion of all its items.
class Probes : public tarvelin::ListCollection<Probe> {
  public:
    using ListCollection::DeleteAll;
    using ListCollection::UnDeleteAll;
};

struct ProbeFields {
    int32_t IdProbe;
    std::string Nume;
};

// Header over the Probe table with one owned collection of ProbeRows. Its hooks journal without a
// prefix.
class Probe : public tarvelin::EditableHeader<Probe, ProbeFields, Probes> {
  public:
    static void Describe(FieldTable<ProbeFields>& t) {
        using D = ProbeFields;
        t.className = "Probe";
        t.ownTable = "Probe";
        t.ownRowSql = "SELECT a.IdProbe, a.Nume FROM Probe a WHERE a.IdProbe=?";
        t.Field("IdProbe", &D::IdProbe, FieldKind::ReadOnly).Stored();
        t.Field("Nume", &D::Nume).Stored().Required(10, "Numele trebuie completat.");
        t.Identifier("IdProbe");
        t.Control("ctlNume", "Nume");
    }
    // Wires the collection's ObtainValues event to Answer, which is how a row's Ask reaches this
    // header.
    Probe() {
        rows_.Get()->ObtainValues.Subscribe(
            [this](const std::string& name, Variant& answer) { answer = Answer(name); });
    }
    int32_t IdProbe() const { return d_.IdProbe; }
    const std::string& Nume() const { return d_.Nume; }
    void Nume(const std::string& value) { Let(&Data::Nume, value); }
    std::shared_ptr<ProbeRows> Rows() const { return rows_.Get(); }
    // The true also loads the owned rows with the header.
    bool Load(int32_t id) { return LoadByIdentifier(id, true); }
    std::shared_ptr<Probes> LoadList() const {
        return LoadListFrom("SELECT a.IdProbe, a.Nume FROM Probe a ");
    }
    // On a new object, an identifier set here makes Save locate and update that stored row rather
    // than insert a new one (TheIdentifiersSetterAndTheListsDeleteAll).
    void SetIdProbe(int32_t value) { SetIdentifier(value); }

  protected:
    void CheckBeforeSave() override { journal.push_back("check"); }
    bool LocateOwnRow(ado::Recordset& rs) override {
        journal.push_back("locate");
        return EditableHeader::LocateOwnRow(rs);
    }
    void BeforeInsert() override { journal.push_back("before insert"); }
    void BeforeDeleteOwnRow(ado::Recordset&) override { journal.push_back("before delete"); }
    void BeforeWriteColumns(ado::Recordset&, RowWrite w, const tarvelin::SaveContext&) override {
        journal.push_back("history " + WriteName(w));
    }
    // Journals "save row" once for each row saved, before the row's own hooks run.
    bool SaveRow(tarvelin::RowBase& row, const tarvelin::SaveContext& context) override {
        journal.push_back("save row");
        return HeaderBase::SaveRow(row, context);
    }
    // Journals "reload" once after the commit, then reloads the collections in the base's order.
    void ReloadRows() override {
        journal.push_back("reload");
        HeaderBase::ReloadRows();
    }

  private:
    // Only Nume is answered; any other name gets an empty Variant.
    Variant Answer(const std::string& name) const {
        return name == "Nume" ? Variant(d_.Nume) : Variant();
    }

    tarvelin::ChildSlot<ProbeRows> rows_{*this, "Rows"};
};

// Rows whose loads are journaled under a number.
template <int N>
class NumberedRows : public ProbeRows {
  protected:
    // Journals "load N" each time the collection asks for its query, which makes the order of
    // loads visible.
    std::string RelatedSql() const override {
        journal.push_back("load " + std::to_string(N));
        return ProbeRows::RelatedSql();
    }
};

class Ordered;
class OrderedList : public tarvelin::ListCollection<Ordered> {};

// Two collections, the second declared to load again first after a save.
class Ordered : public tarvelin::EditableHeader<Ordered, ProbeFields, OrderedList> {
  public:
    // Reuses Probe's field table, so Ordered reads and writes the same Probe table.
    static void Describe(FieldTable<ProbeFields>& t) { Probe::Describe(t); }
    int32_t IdProbe() const { return d_.IdProbe; }
    void Nume(const std::string& value) { Let(&Data::Nume, value); }
    bool Load(int32_t id) { return LoadByIdentifier(id, true); }

  private:
    tarvelin::ChildSlot<NumberedRows<1>> one_{*this, "One"};
    // Rank -1 makes Two reload before One after a save. A Load still takes the two in declared
    // order, as ALoadTakesTheCollectionsInOrderAndTheReloadAfterASaveByRank shows.
    tarvelin::ChildSlot<NumberedRows<2>> two_{*this, "Two", {.reloadRank = -1}};
};

class HooksTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        journal.clear();
        // The tables are made anew for each test, so autoincrement identifiers start again at 1.
        Exec("CREATE TABLE Probe (IdProbe INTEGER PRIMARY KEY AUTOINCREMENT, Nume TEXT)");
        Exec(
            "CREATE TABLE ProbeRow (IdProbeRow INTEGER PRIMARY KEY AUTOINCREMENT, IdProbe "
            "LONG, Valoare LONG)");
        // Whether the header's row was still there when each of its rows was deleted.
        Exec("CREATE TABLE HeaderAtRowDelete (Present LONG)");
        // For each deleted ProbeRow, stores how many header rows with its IdProbe still existed. A
        // 1 shows that the header's row outlived its rows.
        Exec(
            "CREATE TRIGGER ProbeRowDeleted AFTER DELETE ON ProbeRow BEGIN INSERT INTO "
            "HeaderAtRowDelete SELECT count(*) FROM Probe WHERE IdProbe=OLD.IdProbe; END");
    }
};

TEST_F(HooksTest, SaveMeetsTheHooksOfHeaderAndRowsInOrder) {
    Probe p;
    p.Nume("Proba");
    p.Rows()->Add(5, ":1");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"check", "locate", "before insert", "history insert",
                                        "save row", "row check", "row locate", "row before insert",
                                        "row history insert", "reload"}));

    journal.clear();
    // Marks the header and its row deleted, so the next save walks the delete hooks in place of
    // the insert ones.
    p.Delete();
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"check", "locate", "before delete", "history delete",
                                        "save row", "row check", "row locate", "row before delete",
                                        "row history delete", "reload"}));
    // The header's row went after its rows.
    EXPECT_EQ(Scalar("SELECT Present FROM HeaderAtRowDelete"), Variant(1));
    EXPECT_EQ(CountOf("Probe"), 0);
}

// The second row refuses its insert after the header and the first row were written. The rollback
// must bring both back to new with identifier 0 and leave both tables empty. Then a retry with the
// refusal lifted must insert all three rows.
TEST_F(HooksTest, ARefusedRowRollsTheHeaderAndItsRowsBack) {
    Probe p;
    p.Nume("Proba");
    p.Rows()->Add(5, ":1");
    p.Rows()->Add(6, ":2")->refuseInsert = true;
    EXPECT_EQ(test_support::RaisedBy([&] { p.Save(); }).description, "refused");
    EXPECT_TRUE(p.IsNew());
    EXPECT_TRUE(p.IsDirty());
    EXPECT_EQ(p.IdProbe(), 0);
    EXPECT_EQ(p.Rows()->Item(1)->IdProbeRow(), 0);
    EXPECT_TRUE(p.Rows()->Item(1)->IsNew());
    EXPECT_EQ(CountOf("Probe") + CountOf("ProbeRow"), 0);

    p.Rows()->Item(2)->refuseInsert = false;
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(CountOf("Probe"), 1);
    EXPECT_EQ(CountOf("ProbeRow"), 2);
}

TEST_F(HooksTest, RowsAskTheirHeaderAndZeroIsStoredAsNull) {
    Probe p;
    p.Nume("Proba");
    auto row = p.Rows()->Add(7, ":1");
    // Lets the row's Valoare back to 0 after Add gave it 7, so the save below writes Null.
    row->Valoare(0);
    EXPECT_EQ(row->Ask("Nume"), Variant("Proba"));
    EXPECT_EQ(row->Ask("Altceva"), Variant());
    // A temporary row outside any collection has no header to ask.
    EXPECT_EQ(ProbeRow().Ask("Nume"), Variant());  // in no collection: nobody answers

    ASSERT_TRUE(p.Save());
    EXPECT_TRUE(Scalar("SELECT Valoare FROM ProbeRow").IsNull());
    Probe loaded;
    ASSERT_TRUE(loaded.Load(p.IdProbe()));
    EXPECT_EQ(loaded.Rows()->Item(1)->Valoare(), 0);
}

TEST_F(HooksTest, TheIdentifiersSetterAndTheListsDeleteAll) {
    Exec("INSERT INTO Probe (Nume) VALUES ('Unu'), ('Doi')");
    Probe p;
    p.SetIdProbe(2);
    p.Nume("Al doilea");
    ASSERT_TRUE(p.Save());  // the stored row of identifier 2, found and updated
    EXPECT_EQ(Scalar("SELECT Nume FROM Probe WHERE IdProbe=2"), Variant("Al doilea"));
    EXPECT_EQ(CountOf("Probe"), 2);

    // A temporary header serves only to run the list query; the list it returns holds both stored
    // Probe rows.
    auto list = Probe().LoadList();
    ASSERT_EQ(list->Count(), 2);
    list->DeleteAll();
    // DeleteAll marks every item both deleted and dirty.
    for (const auto& item : *list) EXPECT_TRUE(item->IsDeleted() && item->IsDirty());
    list->UnDeleteAll();
    for (const auto& item : *list) EXPECT_FALSE(item->IsDeleted());
}

TEST_F(HooksTest, ALoadTakesTheCollectionsInOrderAndTheReloadAfterASaveByRank) {
    Ordered o;
    o.Nume("Proba");
    // A new header has no loaded rows, so the only loads journaled are those of the reload after
    // the commit, taken by rank: Two, then One.
    ASSERT_TRUE(o.Save());
    EXPECT_EQ(journal, (std::vector<std::string>{"load 2", "load 1"}));

    journal.clear();
    ASSERT_TRUE(Ordered().Load(o.IdProbe()));
    EXPECT_EQ(journal, (std::vector<std::string>{"load 1", "load 2"}));
}

}  // namespace
}  // namespace business_test
