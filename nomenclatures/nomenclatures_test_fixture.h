// What the nomenclature tests share: a fresh application database per test, used as this
// thread's shared connection, plain SQL helpers to seed and inspect it, and the error a
// call raises.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/global_bl.h"
#include "core/internal/testing_hooks.h"
#include "core/password_hash.h"
#include "platform/ado/connection.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "platform/com/thread_state.h"
#include "testing/automation_error_test_util.h"
#include "testing/test_database.h"

namespace nomenclatures_test {

using test_support::Raised;
using test_support::RaisedBy;

// Records every value an event raises.
template <class T>
struct Recorder {
    std::vector<T> seen;
    void operator()(T value) { seen.push_back(value); }
};

class NomenclaturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tarvelin::UseMinimumPasswordHashLimitsForTesting(true);
        ado::UseMinimumHashLimitsForTesting(true);
        db = std::make_unique<test_support::TestDatabase>();
        com::CurrentThreadState().SharedConnection = db->Open();
    }
    void TearDown() override { com::CurrentThreadState().SharedConnection.reset(); }

    // SQLite SQL on the shared connection.
    void Exec(const std::string& sql) { tarvelin::SharedConnection()->ExecuteNative(sql); }
    // The first column of the first row of a Jet query (Empty when there is none).
    automation::Variant Scalar(const std::string& jetSql) {
        ado::Recordset rs;
        rs.Open(jetSql, tarvelin::SharedConnection());
        return rs.Eof() ? automation::Variant() : rs.Fields(0).Value();
    }
    int32_t CountOf(const std::string& table) {
        return automation::CLng(Scalar("SELECT Count(*) FROM " + table));
    }

    std::unique_ptr<test_support::TestDatabase> db;
};

}  // namespace nomenclatures_test
