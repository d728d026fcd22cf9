#include "testing/column_lists.h"

#include <algorithm>
#include <cstddef>

namespace test_support {

::testing::AssertionResult SameColumns(const std::vector<std::string>& inFile,
                                       const std::vector<std::string>& listed) {
    const size_t common = std::min(inFile.size(), listed.size());
    for (size_t i = 0; i < common; ++i)
        if (inFile[i] != listed[i])
            return ::testing::AssertionFailure() << "column " << i + 1 << ": the file has "
                                                 << inFile[i] << ", the list has " << listed[i];
    if (inFile.size() < listed.size())
        return ::testing::AssertionFailure() << "the file ends after column " << common
                                             << "; the list goes on with " << listed[common];
    if (listed.size() < inFile.size())
        return ::testing::AssertionFailure() << "the list ends after column " << common
                                             << "; the file goes on with " << inFile[common];
    return ::testing::AssertionSuccess();
}

}  // namespace test_support
