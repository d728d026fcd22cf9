// What the core tests share: a fresh application database and workgroup file per test,
// and this thread's shared connection reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/connection.h"
#include "core/global_bl.h"
#include "core/internal/testing_hooks.h"
#include "core/password_hash.h"
#include "platform/ado/connection.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "testing/automation_error_test_util.h"
#include "testing/test_database.h"

namespace core_test {

using test_support::Raised;
using test_support::RaisedBy;

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tarvelin::UseMinimumPasswordHashLimitsForTesting(true);
        ado::UseMinimumHashLimitsForTesting(true);
        db = std::make_unique<test_support::TestDatabase>();
        connection = std::make_shared<tarvelin::Connection>();
    }
    void TearDown() override { connection->Disconnect(); }

    // Logs the default user in on this thread's shared connection.
    int32_t ConnectDefault() {
        int32_t id = 0;
        connection->Connect(db->DatabasePath(), db->WorkgroupPath(), "pulvesto", "pulvesto",
                            "pulvesto", "pulvesto", id, "");
        return id;
    }
    std::shared_ptr<ado::Connection> Shared() { return tarvelin::SharedConnection(); }

    // Runs SQLite SQL on a connection of its own.
    void Native(const std::string& sql) { db->Open()->ExecuteNative(sql); }
    // The first column of the first row of a Jet query, on a connection of its own.
    automation::Variant Scalar(const std::string& sql) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(sql, db->Open());
        return rs->Eof() ? automation::Variant() : rs->Fields(0).Value();
    }

    std::unique_ptr<test_support::TestDatabase> db;
    std::shared_ptr<tarvelin::Connection> connection;
};

}  // namespace core_test
