// A field added to the sheet reaches a database made before it through the front end's
// upgrade: Connection::AddField adds the field's column to the existing table, and says
// nothing when the column is there already, so that a front end can run it at every start.
#include <memory>
#include <string>

#include "core/connection.h"
#include "inpatient/inpatient_test_fixture.h"
#include "platform/automation/settings.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG;

TEST_F(InpatientTest, AFieldsColumnAddedByTheUpgradeLoadsAndSavesOnAnOlderDatabase) {
    auto stored = CompleteSheet(15);
    ASSERT_TRUE(stored->Save());
    // The database as it was before the field came: without its column.
    Exec("ALTER TABLE Pacient_Fisa DROP COLUMN RegulaIncalcata");
    FOCG before;
    EXPECT_NE(
        RaisedBy([&] { before.Load(stored->IdPacientFisa()); }).description.find("RegulaIncalcata"),
        std::string::npos);

    // The front end's start: its login, then its upgrade (twice, as at two starts).
    const automation::Settings& settings = automation::Settings::Get();
    auto connection = std::make_shared<tarvelin::Connection>();
    int32_t user = 0;
    connection->Connect(db->DatabasePath(), db->WorkgroupPath(), settings.WorkgroupDefaultAccount(),
                        settings.WorkgroupDefaultPassword(), settings.DefaultUser(),
                        settings.DefaultUserPassword(), user, "");
    for (int start = 0; start < 2; ++start)
        connection->AddField("Pacient_Fisa", "RegulaIncalcata", "TEXT(255)", true);

    // The sheets stored before load with the field blank; both kinds of save write it.
    FOCG loaded;
    ASSERT_TRUE(loaded.Load(stored->IdPacientFisa()));
    EXPECT_EQ(loaded.RegulaIncalcata(), "");
    loaded.RegulaIncalcata("R1");
    loaded.Nume("Ionescu");
    ASSERT_TRUE(loaded.Save());
    auto added = CompleteSheet(16);
    added->RegulaIncalcata("R2");
    ASSERT_TRUE(added->Save());
    FOCG again;
    ASSERT_TRUE(again.Load(stored->IdPacientFisa()));
    EXPECT_EQ(again.RegulaIncalcata(), "R1");
    EXPECT_EQ(again.Nume(), "Ionescu");
    ASSERT_TRUE(again.Load(added->IdPacientFisa()));
    EXPECT_EQ(again.RegulaIncalcata(), "R2");
    EXPECT_EQ(again.LoadList()->Count(), 2);
}

}  // namespace
}  // namespace inpatient_test
