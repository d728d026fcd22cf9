#include "schema/workgroup_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ado/internal/testing_hooks.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/settings.h"
#include "testing/test_database.h"

namespace schema {
namespace {

TEST(WorkgroupFileTest, HoldsTheSystemAccountsBesideTheCallersOnce) {
    ado::UseMinimumHashLimitsForTesting(true);
    const auto& settings = automation::Settings::Get();
    test_support::TempFolder folder;

    const std::string path = folder.File("system.mdw");
    // The default account repeated with its own password is kept once.
    CreateWorkgroupFile(
        path, {{"medic", "parola"},
               {settings.WorkgroupDefaultAccount(), settings.WorkgroupDefaultPassword()}});
    EXPECT_NO_THROW(ado::Workgroup::Verify(path, "medic", "parola"));
    EXPECT_NO_THROW(ado::Workgroup::Verify(path, settings.WorkgroupDefaultAccount(),
                                           settings.WorkgroupDefaultPassword()));
    EXPECT_NO_THROW(ado::Workgroup::Verify(path, settings.WorkgroupExportAccount(),
                                           settings.WorkgroupExportPassword()));
    EXPECT_THROW(CreateWorkgroupFile(path), automation::AutomationError);  // never overwritten

    // A system account's name with another password is refused, and no file is left.
    const std::string clash = folder.File("clash.mdw");
    EXPECT_THROW(CreateWorkgroupFile(clash, {{settings.WorkgroupExportAccount(), "other"}}),
                 automation::AutomationError);
    EXPECT_FALSE(std::filesystem::exists(clash));
}

}  // namespace
}  // namespace schema
