// SharedDatabaseTest: the GoogleTest fixture of the tests that drive business objects: a
// fresh application database per test, opened as this thread's shared connection (reset
// afterwards), with plain SQL helpers to seed and inspect it. Password and workgroup hashes
// use libsodium's minimum limits, so that fixtures stay fast.
// Use on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/variant.h"
#include "testing/test_database.h"

namespace test_support {

class SharedDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // SQLite SQL on the shared connection.
    void Exec(const std::string& sql);
    // The first column of the first row of a Jet query (Empty when there is none).
    automation::Variant Scalar(const std::string& jetSql);
    int32_t CountOf(const std::string& table);

    std::unique_ptr<TestDatabase> db;
};

}  // namespace test_support
