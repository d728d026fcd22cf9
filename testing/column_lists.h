// SameColumns: a table's columns as a file holds them against a list written by hand (the
// names, or a row's cells as "name=value"), place by place. A failure names the first place
// where they differ, where printing both lists would cut them at 32 items. Tests only.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_support {

::testing::AssertionResult SameColumns(const std::vector<std::string>& inFile,
                                       const std::vector<std::string>& listed);

}  // namespace test_support
