/*
 * Creates the two inpatient exchange files by passing CreateExchangeFile a different schema script
 * name for each. It also builds the connection string both files are opened with, reading the
 * export account and password from the settings on each call.
 */
#include "exchange/inpatient/inpatient_exchange_file.h"

#include "core/outside_file_connection_string.h"
#include "exchange/common/exchange_file.h"
#include "platform/automation/settings.h"

namespace tarvelin {

void CreateNationalExchangeFile(const std::string& path) {
    CreateExchangeFile(path, "inpatient_national.sql");
}

void CreateInternalExchangeFile(const std::string& path) {
    CreateExchangeFile(path, "inpatient_internal.sql");
}

std::string InpatientExchangeConnectionString(const std::string& file,
                                              const std::string& workgroup) {
    const auto& settings = automation::Settings::Get();
    return OutsideFileConnectionString(file, workgroup, settings.WorkgroupExportAccount(),
                                       settings.WorkgroupExportPassword());
}

}  // namespace tarvelin
