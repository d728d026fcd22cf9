// What a database file holds on disk, byte for byte, whatever SQLite would read back from
// it: for tests that no clear personal code is ever written to a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

// How many times the bytes of the database file at `path` and of its rollback journal
// hold `prefix` directly followed by `digits` decimal digits: the personal codes of a
// test, made "<prefix><counter>" so that no cipher text matches, that a process killed
// at this moment would leave on disk.
size_t CodesOnDisk(const std::string& path, std::string_view prefix, size_t digits);

}  // namespace test_support
