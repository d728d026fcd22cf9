#include "core/outside_file_connection_string.h"

#include <string_view>

#include "platform/ado/connection.h"

namespace tarvelin {

namespace {

constexpr std::string_view kProviderText =
    "Provider=Microsoft.Jet.OLEDB.4.0;Mode=Share Deny None;Extended Properties=\"\";Jet "
    "OLEDB:Registry Path=\"\";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=0;Jet "
    "OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New "
    "Database Password=\"\";Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt "
    "Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without "
    "Replica Repair=False;Jet OLEDB:SFP=False";

}  // namespace

std::string OutsideFileConnectionString(const std::string& file, const std::string& workgroup,
                                        const std::string& account, const std::string& password) {
    return std::string(kProviderText) + ";User ID=" + ado::QuoteConnectionStringValue(account) +
           ";Password=" + ado::QuoteConnectionStringValue(password) +
           ";Data Source=" + ado::QuoteConnectionStringValue(file) +
           ";Jet OLEDB:System database=" + ado::QuoteConnectionStringValue(workgroup);
}

}  // namespace tarvelin
