// Rows a front end keeps from a new sheet, from before the sheet's save: the sheet saved in
// a caller's transaction that rolls back (alone, or with another user's sheet taking its
// keys while the counters wait), or saved and committed; each held row then edited and
// saved on its own. One row kind a line of a table, and the runs that the tests of both
// sheets make of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "testing/automation_error_test_util.h"
#include "testing/full_disk.h"
#include "testing/test_database.h"

namespace inpatient_test {

// One row object held by the front end.
struct HeldRow {
    std::function<void()> edit;          // changes the row
    std::function<bool()> save;          // the row's own Save
    std::function<bool()> ownerSave;     // its visit's Save, for a visit's row; else empty
    std::function<void()> remove;        // marks the row deleted
    std::function<int32_t()> countRows;  // the rows of the row's table
};

template <class Sheet>
struct HeldRowKind {
    std::string name;
    std::function<HeldRow(Sheet&)> hold;  // takes hold of the kind's row in a sheet
    std::function<bool(Sheet&)> edited;   // whether a loaded sheet's row carries the edit
};

inline int32_t CountRows(std::string_view table) {
    ado::Recordset rs;
    rs.Open("SELECT Count(*) FROM " + std::string(table), tarvelin::SharedConnection());
    return rs.Fields(0).Value().ToLong();
}

// The kind of the row that `find` reaches in a sheet, edited by `change`, its edit seen
// by `edited`; `owner`, when not null, reaches the visit whose Save also saves the row.
template <class Sheet, class Find, class Change, class Edited>
HeldRowKind<Sheet> HeldKind(std::string name, Find find, Change change, Edited edited,
                            std::function<std::function<bool()>(Sheet&)> owner = nullptr) {
    HeldRowKind<Sheet> kind;
    kind.name = std::move(name);
    kind.hold = [find, change, owner](Sheet& s) {
        auto row = find(s);
        using Row = typename decltype(row)::element_type;
        return HeldRow{[row, change] { change(*row); }, [row] { return row->Save(false, 0); },
                       owner ? owner(s) : std::function<bool()>(), [row] { row->Delete(); },
                       [] { return CountRows(Row::Particulars().ownTable); }};
    };
    kind.edited = [find, edited](Sheet& s) {
        auto row = find(s);
        return row && edited(*row);
    };
    return kind;
}

constexpr const char* kParentNotStored =
    "Randul nu poate fi salvat: documentul parinte nu este salvat in baza de date!";
constexpr const char* kDocumentGone = "Documentul nu mai exista in baza de date!";

// For each kind and case: a new sheet that `make` builds, its row held, is saved in a
// caller's transaction (Save(False), or a settling Save of its own level) that rolls back;
// in the cases with another user, the rollback's counters cannot be written (a full disk)
// and another user's sheet of the same shape takes the sheet's and the rows' keys. The held
// row, edited and saved on its own (and through its visit), is refused and writes nothing;
// deleted, it writes nothing and answers True. `expectIntact` checks the other user's sheet.
// Before the save, the held row of the sheet never saved is refused as a row without a
// parent. The fixture's connection must have opened after test_support::FullDisk::Install.
template <class Sheet>
void ExpectHeldRowsOfARolledBackSaveWriteNothing(
    const test_support::TestDatabase& db, const std::vector<HeldRowKind<Sheet>>& kinds,
    const std::function<std::shared_ptr<Sheet>(const std::string& name, int32_t nfo)>& make,
    const std::function<void(int32_t id)>& expectIntact) {
    using test_support::RaisedBy;
    auto connection = tarvelin::SharedConnection();
    struct Case {
        std::string name;
        bool settling;  // the sheet's own Save() in the caller's transaction, else Save(False)
        bool another;   // another user takes the keys while the counters wait
    };
    const std::vector<Case> cases{
        {"Save(False), rolled back", false, false},
        {"Save(False), another user in the pending window", false, true},
        {"settling Save, rolled back", true, false},
        {"settling Save, another user in the pending window", true, true},
    };
    const std::string sheetTable(Sheet::Particulars().ownTable);
    for (const Case& c : cases) {
        for (const HeldRowKind<Sheet>& kind : kinds) {
            SCOPED_TRACE(c.name + ": " + kind.name);
            auto popescu = make("Popescu", 15);
            HeldRow held = kind.hold(*popescu);
            held.edit();
            EXPECT_EQ(RaisedBy([&] { held.save(); }).description, kParentNotStored);

            connection->BeginTrans();
            ASSERT_TRUE(c.settling ? popescu->Save() : popescu->Save(false));
            const int32_t freed = popescu->IdPacientFisa();
            if (c.another) {
                test_support::FullDisk full;
                connection->RollbackTrans();
            } else {
                connection->RollbackTrans();
            }
            EXPECT_TRUE(popescu->IsNew());
            std::shared_ptr<Sheet> ionescu;
            if (c.another) {
                ionescu = make("Ionescu", 16);
                db.AsAnotherUser([&] { ASSERT_TRUE(ionescu->Save()); });
                // The same keys, sheet and rows: the held row's own row would match.
                ASSERT_EQ(ionescu->IdPacientFisa(), freed);
            }
            const int32_t before = held.countRows();

            held.edit();
            EXPECT_EQ(RaisedBy([&] { held.save(); }).description, kDocumentGone);
            if (held.ownerSave) {
                EXPECT_EQ(RaisedBy([&] { held.ownerSave(); }).description, kDocumentGone);
            }
            EXPECT_EQ(held.countRows(), before);
            held.remove();
            EXPECT_TRUE(held.save());
            EXPECT_EQ(held.countRows(), before);
            if (c.another) {
                expectIntact(ionescu->IdPacientFisa());
            } else {
                EXPECT_EQ(before, 0);
                EXPECT_EQ(CountRows(sheetTable), 0);
            }
            connection->ExecuteNative("DELETE FROM " + sheetTable);
        }
    }
}

// For each kind: the held row of a new sheet whose own Save committed, edited and saved on
// its own (and through its visit), is written into its own sheet, and only there.
template <class Sheet>
void ExpectHeldRowsOfACommittedSaveWriteIntoTheirSheet(
    const std::vector<HeldRowKind<Sheet>>& kinds,
    const std::function<std::shared_ptr<Sheet>(const std::string& name, int32_t nfo)>& make) {
    const std::string sheetTable(Sheet::Particulars().ownTable);
    for (const HeldRowKind<Sheet>& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto popescu = make("Popescu", 15);
        HeldRow held = kind.hold(*popescu);
        ASSERT_TRUE(popescu->Save());
        const int32_t before = held.countRows();

        held.edit();
        EXPECT_TRUE(held.save());
        if (held.ownerSave) {
            EXPECT_TRUE(held.ownerSave());
        }
        auto loaded = std::make_shared<Sheet>();
        ASSERT_TRUE(loaded->Load(popescu->IdPacientFisa()));
        EXPECT_TRUE(kind.edited(*loaded));
        EXPECT_EQ(held.countRows(), before);
        tarvelin::SharedConnection()->ExecuteNative("DELETE FROM " + sheetTable);
    }
}

}  // namespace inpatient_test
