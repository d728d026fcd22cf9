/*
 * Creates the national and internal day-case files, each from its own SQL script. Also builds an
 * exchange file's connection string, taking the workgroup account and password from the
 * application settings.
 */
#include "exchange/daycase/daycase_exchange_file.h"

#include "core/outside_file_connection_string.h"
#include "exchange/common/exchange_file.h"
#include "platform/automation/settings.h"

namespace tarvelin {

void CreateNationalDaycaseFile(const std::string& path) {
    CreateExchangeFile(path, "daycase_national.sql");
}

void CreateInternalDaycaseFile(const std::string& path) {
    CreateExchangeFile(path, "daycase_internal.sql");
}

std::string DaycaseExchangeConnectionString(const std::string& file, const std::string& workgroup) {
    // The account and password come from the settings, not from the caller, so every file and
    // workgroup passed in opens with the same default account.
    const auto& settings = automation::Settings::Get();
    return OutsideFileConnectionString(file, workgroup, settings.WorkgroupDefaultAccount(),
                                       settings.WorkgroupDefaultPassword());
}

}  // namespace tarvelin
