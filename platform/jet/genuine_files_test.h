// The genuine Jet files of the tests (written by the Windows engine): found beside the
// clone, in ../shared/data/jet, or in the folder TARVELIN_JET_DATA names. A test that
// needs one is skipped, with a message, when it is absent.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/test_database.h"

namespace jet_test {

inline std::string GenuineFile(const std::string& name) {
    const char* dir = std::getenv("TARVELIN_JET_DATA");
    std::filesystem::path path =
        std::filesystem::path(dir && *dir ? dir : TARVELIN_JET_DATA_DIR) / name;
    return std::filesystem::exists(path) ? path.string() : std::string();
}

// A fixture whose temporary Jet copies go to a folder of the test's own ($TMPDIR).
class CopyFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        hadTmp_ = old != nullptr;
        oldTmp_ = old ? old : "";
        ::setenv("TMPDIR", tmp_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp_) {
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    test_support::TempFolder tmp_;

  private:
    std::string oldTmp_;
    bool hadTmp_ = false;
};

}  // namespace jet_test

// Sets `var` to the path of the genuine file `name`, or skips the test.
#define REQUIRE_GENUINE_FILE(var, name)                  \
    const std::string var = jet_test::GenuineFile(name); \
    if (var.empty()) GTEST_SKIP() << "the genuine Jet file " << (name) << " is absent"
