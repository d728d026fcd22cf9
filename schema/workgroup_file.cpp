#include "schema/workgroup_file.h"

#include <algorithm>

#include "platform/automation/settings.h"
#include "platform/automation/strings.h"

namespace schema {

void CreateWorkgroupFile(const std::string& path,
                         const std::vector<ado::WorkgroupAccount>& accounts) {
    const automation::Settings& settings = automation::Settings::Get();
    std::vector<ado::WorkgroupAccount> all = accounts;
    const ado::WorkgroupAccount system[] = {
        {settings.WorkgroupDefaultAccount(), settings.WorkgroupDefaultPassword()},
        {settings.WorkgroupExportAccount(), settings.WorkgroupExportPassword()}};
    for (const ado::WorkgroupAccount& account : system) {
        // A name repeated with another password is left in, for the file's own duplicate
        // error to refuse.
        const bool listed = std::any_of(all.begin(), all.end(), [&](const auto& a) {
            return automation::EqualsText(a.name, account.name) && a.password == account.password;
        });
        if (!listed) all.push_back(account);
    }
    ado::Workgroup::Create(path, all);
}

}  // namespace schema
