// The genuine Jet files of the tests (written by the Windows engine): found beside the
// clone, in ../shared/data/jet, or in the folder TARVELIN_JET_DATA names. A test that
// needs one is skipped, with a message, when it is absent.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace jet_test {

inline std::string GenuineFile(const std::string& name) {
    const char* dir = std::getenv("TARVELIN_JET_DATA");
    std::filesystem::path path =
        std::filesystem::path(dir && *dir ? dir : TARVELIN_JET_DATA_DIR) / name;
    return std::filesystem::exists(path) ? path.string() : std::string();
}

}  // namespace jet_test

// Sets `var` to the path of the genuine file `name`, or skips the test.
#define REQUIRE_GENUINE_FILE(var, name)                  \
    const std::string var = jet_test::GenuineFile(name); \
    if (var.empty()) GTEST_SKIP() << "the genuine Jet file " << (name) << " is absent"
