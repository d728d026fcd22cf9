// The rows of a rolled-back sheet still held by objects of its user, each saved on its own
// after another user's sheet took their keys and their sheet's (the counters waited for the
// user's next write, the disk full at the rollback): one row kind a line of a table, and
// the run that the tests of both sheets make of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "testing/automation_error_test_util.h"
#include "testing/full_disk.h"
#include "testing/test_database.h"

namespace inpatient_test {

template <class Sheet>
struct StaleRowKind {
    std::string name;
    std::function<void(Sheet&)> edit;       // edits the row and saves it alone
    std::function<void(Sheet&)> deleteRow;  // deletes the row and saves it alone
};

// The kind of the row that `find` reaches in a sheet, edited by `change`.
template <class Sheet, class Find, class Change>
StaleRowKind<Sheet> RowKind(std::string name, Find find, Change change) {
    return {std::move(name),
            [find, change](Sheet& s) {
                auto row = find(s);
                change(*row);
                row->Save(false, 0);
            },
            [find](Sheet& s) {
                auto row = find(s);
                row->Delete();
                EXPECT_TRUE(row->Save(false, 0));
            }};
}

// For each kind: the sheet that `make` builds is saved in a caller's transaction and loaded
// twice there; the transaction rolls back on a full disk, so that its counters wait; another
// user's sheet of the same shape takes the same keys. The kind's row of one loaded copy,
// edited and saved alone, is refused as gone; that of the other, deleted and saved alone,
// writes nothing; `expectIntact` checks the other user's sheet. The fixture's connection
// must have opened after test_support::FullDisk::Install.
template <class Sheet>
void ExpectNoStaleRowWritesThrough(
    const test_support::TestDatabase& db, const std::vector<StaleRowKind<Sheet>>& kinds,
    const std::function<std::shared_ptr<Sheet>(const std::string& name, int32_t nfo)>& make,
    const std::function<void(int32_t id)>& expectIntact) {
    auto connection = tarvelin::SharedConnection();
    const auto loaded = [](int32_t id) {
        auto s = std::make_shared<Sheet>();
        EXPECT_TRUE(s->Load(id));
        return s;
    };
    for (const StaleRowKind<Sheet>& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto popescu = make("Popescu", 15);
        connection->BeginTrans();
        ASSERT_TRUE(popescu->Save(false));
        const int32_t freed = popescu->IdPacientFisa();
        auto edited = loaded(freed);
        auto deleted = loaded(freed);
        {
            test_support::FullDisk full;
            connection->RollbackTrans();
        }
        auto ionescu = make("Ionescu", 16);
        db.AsAnotherUser([&] { ASSERT_TRUE(ionescu->Save()); });
        // The same keys, sheet and rows: the stale rows' own rows would match.
        ASSERT_EQ(ionescu->IdPacientFisa(), freed);

        EXPECT_EQ(test_support::RaisedBy([&] { kind.edit(*edited); }).description,
                  "Documentul nu mai exista in baza de date!");
        kind.deleteRow(*deleted);
        expectIntact(ionescu->IdPacientFisa());
        connection->ExecuteNative("DELETE FROM " + std::string(Sheet::Particulars().ownTable));
    }
}

}  // namespace inpatient_test
