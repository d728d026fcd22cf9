/*
 * Creates and opens exchange files, and builds the clause through which a statement reads another
 * file. Creation passes the named embedded layout to the schema layer. Opening checks the
 * workgroup before it touches the connection.
 */
#include "exchange/common/exchange_file.h"

#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/automation/automation_error.h"
#include "schema/application_database.h"

namespace tarvelin {

void CreateExchangeFile(const std::string& path, const std::string& ddlName) {
    schema::CreateOutsideFile(path, schema::ExchangeFileDdl(ddlName));
}

void OpenExchangeFile(ado::Connection& connection, const std::string& connectionString,
                      const std::string& workgroup) {
    // The workgroup check runs before the connection is changed, so a refused call leaves the
    // connection closed, as the test checks.
    if (workgroup.empty())
        automation::RaiseError(automation::errors::kProviderError,
                               std::string(ado::texts::kWorkgroupMissing));
    connection.CursorLocation(ado::adUseClient);
    connection.Open(connectionString, "", "");
}

std::string InClause(const std::string& path) {
    return "IN " + ado::QuoteText(path, '\'');
}

}  // namespace tarvelin
