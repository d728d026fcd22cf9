/*
 * Creates an empty grouping result file by handing the path and the schema name
 * "grouping_result.sql" to CreateExchangeFile.
 */
#include "exchange/inpatient/grouping_result_file.h"

#include "exchange/common/exchange_file.h"

namespace tarvelin {

void CreateGroupingResultFile(const std::string& path) {
    CreateExchangeFile(path, "grouping_result.sql");
}

}  // namespace tarvelin
