/*
 * Gives each test a fresh TestDatabase whose opened connection becomes this thread's shared
 * connection, which Exec, Scalar and CountOf then reach through tarvelin::SharedConnection().
 * TearDown drops only that shared connection; the database itself goes when the fixture is
 * destroyed.
 */
#include "testing/shared_database_fixture.h"
#include "core/global_bl.h"
#include "core/internal/testing_hooks.h"
#include "platform/ado/connection.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/recordset.h"
#include "platform/com/thread_state.h"

namespace test_support {

void SharedDatabaseTest::SetUp() {
    // Both hash limits are lowered before TestDatabase is built, because its constructor creates
    // the workgroup file.
    tarvelin::UseMinimumPasswordHashLimitsForTesting(true);
    ado::UseMinimumHashLimitsForTesting(true);
    db = std::make_unique<TestDatabase>();
    com::CurrentThreadState().SharedConnection = db->Open();
}

void SharedDatabaseTest::TearDown() {
    com::CurrentThreadState().SharedConnection.reset();
}

void SharedDatabaseTest::Exec(const std::string& sql) {
    tarvelin::SharedConnection()->ExecuteNative(sql);
}

automation::Variant SharedDatabaseTest::Scalar(const std::string& jetSql) {
    ado::Recordset rs;
    rs.Open(jetSql, tarvelin::SharedConnection());
    return rs.Eof() ? automation::Variant() : rs.Fields(0).Value();
}

int32_t SharedDatabaseTest::CountOf(const std::string& table) {
    return automation::CLng(Scalar("SELECT Count(*) FROM " + table));
}

}  // namespace test_support
