#include "platform/ado/workgroup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/test_database.h"

namespace ado {
namespace {

namespace fs = std::filesystem;

TEST(WorkgroupTest, KeepsHashesAndChecksAccounts) {
    test_support::TempFolder folder;
    UseMinimumHashLimitsForTesting(true);
    std::string path = folder.File("system.mdw");
    Workgroup::Create(path, {{"pulvesto", "secret word"}, {"Export", "other"}});
    Workgroup::Verify(path, "pulvesto", "secret word");
    Workgroup::Verify(path, "EXPORT", "other");
    EXPECT_EQ(test::ErrorOf([&] { Workgroup::Verify(path, "export", "OTHER"); }).Description(),
              texts::kBadAccount);
    EXPECT_EQ(test::ErrorOf([&] { Workgroup::Verify(path, "nobody", ""); }).Description(),
              texts::kBadAccount);

    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(bytes.str().find("secret word"), std::string::npos);
    EXPECT_NE(bytes.str().find("$argon2id$"), std::string::npos);

    // An existing file is never replaced; nothing is left of a refused creation.
    EXPECT_EQ(test::ErrorOf([&] {
                  Workgroup::Create(path, {{"a", "b"}});
              }).Number(),
              automation::errors::kProviderError);
    Workgroup::Verify(path, "pulvesto", "secret word");
    std::string bad = folder.File("bad.mdw");
    EXPECT_EQ(test::ErrorOf([&] {
                  Workgroup::Create(bad, {{"a", "b"}, {"A", "c"}});
              }).Description(),
              texts::kDuplicateValues);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ado
