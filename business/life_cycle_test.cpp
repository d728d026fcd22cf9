// The life cycle of a header and of a row: every operation from every state it can start
// in, checked against the table of business_object.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/pattern_test_classes.h"
#include "business/pattern_test_util.h"
#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "testing/automation_error_test_util.h"
#include "testing/shared_database_fixture.h"

namespace pattern_test {
namespace {

using test_support::RaisedBy;

// A flag after an operation: false, true, or as it was before; for RowStored after a
// save, whether the save wrote or kept a row (not for a deleted or a blank object).
enum class After { F, T, Same, Written };

// The four flags read off one object at one moment, compared field by field before and after a
// step.
struct Flags {
    bool isNew, isDirty, isDeleted, rowStored;
};

// RowStored is read through PatternTestAccess, the other three through the object's own accessors.
Flags FlagsOf(const tarvelin::BusinessObject& o) {
    return {o.IsNew(), o.IsDirty(), o.IsDeleted(), tarvelin::PatternTestAccess::RowStored(o)};
}

// The states an object starts an operation in.
enum class Start { Blank, NewEdited, NewDeleted, Stored, Edited, Deleted };

// Names a start state for Check's failure messages. The final return is reached only for a value
// outside the enum.
const char* NameOf(Start s) {
    switch (s) {
        case Start::Blank:
            return "blank";
        case Start::NewEdited:
            return "new, edited";
        case Start::NewDeleted:
            return "new, deleted";
        case Start::Stored:
            return "stored";
        case Start::Edited:
            return "stored, edited";
        case Start::Deleted:
            return "stored, deleted";
    }
    return "";
}

// Every start state but NewDeleted, which only the separate "never stored" step starts from.
constexpr Start kEvery[] = {Start::Blank, Start::NewEdited, Start::Stored, Start::Edited,
                            Start::Deleted};

// Gives the flag a step should leave. For Written, expect true unless the object started blank or
// stored and deleted: Save from Edited expects rowStored true, while Save from Deleted expects
// false. Same takes the flag read before the step, T gives true and F gives false.
bool Expected(After after, bool before, Start from) {
    if (after == After::Written) return from != Start::Blank && from != Start::Deleted;
    return after == After::Same ? before : after == After::T;
}
// A failed save is one that had something to write.
constexpr Start kDue[] = {Start::NewEdited, Start::Edited, Start::Deleted};
// Never stored and deleted: a save has nothing to write.
constexpr Start kNeverStored[] = {Start::NewDeleted};

// One row of the table: an operation, the states it is tried from, the flags after.
template <class T>
struct Step {
    // operation names the step in messages, from lists the start states it is tried from, and the
    // four After values are the expected isNew, isDirty, isDeleted and rowStored, in that order.
    const char* operation;
    std::vector<Start> from;
    After isNew, isDirty, isDeleted, rowStored;
    // Runs the operation; answers the object whose flags are compared (a copy for CopyMe).
    std::function<std::shared_ptr<T>(const std::shared_ptr<T>&)> run;
};

// SetUp stores a unit and one of its rooms in the shared database. Check then drives each Step
// from each of its start states and compares the flags afterwards.
class LifeCycleTest : public test_support::SharedDatabaseTest {
  public:
    // Every write to `table` refused by the database from now on.
    void RefuseWrites(const std::string& table) {
        // Creates three triggers per table, named Refuse plus the event plus the table, and each
        // aborts its statement. AllowWrites drops the same names, so the two are called in pairs
        // with the same table.
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            Exec(std::string("CREATE TRIGGER Refuse") + event + table + " BEFORE " + event +
                 " ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    void AllowWrites(const std::string& table) {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            Exec(std::string("DROP TRIGGER Refuse") + event + table);
    }

  protected:
    // The saved unit's identifier is kept for the rooms and for the header's Load steps. A room is
    // saved as well, so the unit has a related row to list.
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        for (const char* sql : kTables) Exec(sql);
        auto unit = ValidUnit();
        ASSERT_TRUE(unit->Save());
        unitId_ = unit->IdUnitate();
        ASSERT_TRUE(ValidRoom()->Save());
    }

    // Each call takes a new serial for Cod, so units made by successive calls have different
    // codes.
    std::shared_ptr<Unitate> ValidUnit() {
        auto h = std::make_shared<Unitate>();
        h->Cod("U" + std::to_string(++serial_));
        h->Denumire("Unitatea");
        h->CUI("RO1");
        h->IdJudet(12);
        h->NumarPaturi(10);
        return h;
    }
    // Rooms take unitId_, so they belong to the unit saved in SetUp. IdCod draws on the same
    // serial counter as the units' codes.
    std::shared_ptr<Camera> ValidRoom() {
        auto r = std::make_shared<Camera>();
        r->IdUnitate(unitId_);
        r->IdCod(++serial_);
        r->Numar(1);
        r->IdTip(3);
        return r;
    }

    // Builds an object in state s. Blank is a default one, NewEdited is a valid unsaved one, and
    // NewDeleted is that one deleted. The other states are saved first; Stored stops there, Edited
    // then gets `edit`, and Deleted gets a Delete.
    template <class T>
    std::shared_ptr<T> Made(Start s, const std::function<std::shared_ptr<T>()>& valid,
                            const std::function<void(T&)>& edit) {
        if (s == Start::Blank) return std::make_shared<T>();
        auto o = valid();
        if (s == Start::NewEdited) return o;
        if (s == Start::NewDeleted) {
            o->Delete();
            return o;
        }
        // A failed save is reported, but the object is still returned and the step runs on it.
        EXPECT_TRUE(o->Save());
        if (s == Start::Edited) edit(*o);
        if (s == Start::Deleted) o->Delete();
        return o;
    }

    template <class T>
    void Check(const std::vector<Step<T>>& steps, const std::function<std::shared_ptr<T>()>& valid,
               const std::function<void(T&)>& edit) {
        // Each pair of step and start state gets a fresh object, so no step sees another's
        // leftovers. The message names both, as in "Save from stored, edited".
        for (const Step<T>& step : steps)
            for (Start s : step.from) {
                auto o = Made<T>(s, valid, edit);
                const Flags before = FlagsOf(*o);
                // The step may answer a different object, such as CopyMe's copy or a listed item.
                // That object's flags are compared with the flags the original had before the
                // step.
                const Flags after = FlagsOf(*step.run(o));
                const std::string where = std::string(step.operation) + " from " + NameOf(s);
                EXPECT_EQ(after.isNew, Expected(step.isNew, before.isNew, s)) << where;
                EXPECT_EQ(after.isDirty, Expected(step.isDirty, before.isDirty, s)) << where;
                EXPECT_EQ(after.isDeleted, Expected(step.isDeleted, before.isDeleted, s)) << where;
                EXPECT_EQ(after.rowStored, Expected(step.rowStored, before.rowStored, s)) << where;
            }
    }

    int32_t unitId_ = 0;
    int32_t serial_ = 0;
};

// Vector forms of the start arrays, used as the from lists of the steps.
const std::vector<Start> kAll(std::begin(kEvery), std::end(kEvery));
const std::vector<Start> kSaveDue(std::begin(kDue), std::end(kDue));
const std::vector<Start> kNewDeleted(std::begin(kNeverStored), std::end(kNeverStored));
// A listed load makes its own object, so it is tried from a blank start only.
const std::vector<Start> kMade{Start::Blank};

// The steps a header and a row share, in the table's order around those of their own.
template <class T>
std::vector<Step<T>> Shared(LifeCycleTest& test, const std::string& table,
                            std::vector<Step<T>> own) {
    using A = After;
    using P = std::shared_ptr<T>;
    // Clear from any state leaves the object new, clean, not deleted and without a stored row.
    std::vector<Step<T>> steps{{"Clear", kAll, A::T, A::F, A::F, A::F, [](const P& o) {
                                    o->Clear();
                                    return o;
                                }}};
    // The class's own steps go after Clear and before CopyMe.
    for (auto& step : own) steps.push_back(std::move(step));
    std::vector<Step<T>> rest{
        {"CopyMe", kAll, A::Same, A::Same, A::Same, A::Same,
         [](const P& o) { return o->CopyMe(); }},
        {"Save", kAll, A::F, A::F, A::F, A::Written,
         [](const P& o) {
             // Save must answer true from every start state, including blank and
             // stored-and-deleted.
             EXPECT_TRUE(o->Save());
             return o;
         }},
        {"never stored", kNewDeleted, A::F, A::F, A::F, A::F,
         [](const P& o) {
             // From new and deleted there is nothing to write. Save still answers true, and the
             // object ends not new, not dirty, not deleted and without a row.
             EXPECT_TRUE(o->Save());
             return o;
         }},
        {"failed Save", kSaveDue, A::Same, A::Same, A::Same, A::Same,
         [&test, table](const P& o) {
             // Writes are refused only while this save runs. The save must raise a non-zero error
             // number and leave all four flags as they were.
             test.RefuseWrites(table);
             EXPECT_NE(RaisedBy([&] { o->Save(); }).number, 0);
             test.AllowWrites(table);
             return o;
         }},
        // Saved inside a caller's transaction that the caller rolls back.
        {"rollback", kAll, A::Same, A::Same, A::Same, A::Same,
         [](const P& o) {
             // Save(false) runs inside a transaction the test itself rolls back. After the
             // rollback, every flag must be back where it stood before the step.
             auto connection = tarvelin::SharedConnection();
             connection->BeginTrans();
             EXPECT_TRUE(o->Save(false));
             connection->RollbackTrans();
             return o;
         }},
        {"Delete", kAll, A::Same, A::T, A::T, A::Same,
         [](const P& o) {
             // Delete leaves the object dirty and deleted, with isNew and rowStored unchanged.
             o->Delete();
             return o;
         }},
        {"UnDelete", kAll, A::Same, A::T, A::F, A::Same,
         [](const P& o) {
             o->UnDelete();
             return o;
         }},
    };
    for (auto& step : rest) steps.push_back(std::move(step));
    return steps;
}

// The header adds its own steps: a direct Load, a Load that fails, and a listed load.
TEST_F(LifeCycleTest, AHeaderMovesAsTheTableSays) {
    using A = After;
    using P = std::shared_ptr<Unitate>;
    const int32_t stored = unitId_;
    const auto steps = Shared<Unitate>(
        *this, "Unitate",
        {{"Load", kAll, A::F, A::F, A::F, A::T,
          [stored](const P& h) {
              EXPECT_TRUE(h->Load(stored));
              return h;
          }},
         {"failed Load", kAll, A::T, A::F, A::F, A::F,
          [this, stored](const P& h) {
              // Renaming the table makes the load's query fail. The name is restored before the
              // next assertion, so later steps run on the real table.
              Exec("ALTER TABLE Unitate RENAME TO Mutata");
              EXPECT_NE(RaisedBy([&] { h->Load(stored); }).number, 0);
              Exec("ALTER TABLE Mutata RENAME TO Unitate");
              // A failed load must leave the object blank, with identifier 0, new and without a
              // row.
              EXPECT_EQ(h->IdUnitate(), 0);
              return h;
          }},
         {"listed load", kMade, A::F, A::F, A::F, A::T,
          [](const P& h) { return h->LoadList()->Item(automation::Variant(int32_t{1})); }}});
    Check<Unitate>(
        steps, [this] { return ValidUnit(); }, [](Unitate& h) { h.Denumire("Schimbat"); });
}

TEST_F(LifeCycleTest, ARowMovesAsTheTableSays) {
    using A = After;
    using P = std::shared_ptr<Camera>;
    const int32_t unit = unitId_;
    const auto steps = Shared<Camera>(
        *this, "Camera", {{"listed load", kMade, A::F, A::F, A::F, A::T, [unit](const P&) {
                               // The row's listed-load step ignores the object it is given. It
                               // answers the first room loaded for the unit saved in SetUp.
                               auto rows = std::make_shared<ListaCamere>();
                               EXPECT_TRUE(rows->LoadRelated(unit));
                               return rows->Item(automation::Variant(int32_t{1}));
                           }}});
    // The edit that makes a stored room dirty sets its Numar to 7.
    Check<Camera>(
        steps, [this] { return ValidRoom(); }, [](Camera& r) { r.Numar(7); });
}

}  // namespace
}  // namespace pattern_test
