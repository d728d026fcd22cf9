#include "exchange/inpatient/inpatient_exchange_file.h"

#include "platform/ado/connection.h"
#include "platform/automation/settings.h"
#include "schema/application_database.h"

namespace tarvelin {

namespace {

// The provider settings that precede the account and the file in the connection string
// (kept as the peers of the files know them; the data layer reads only the account, the
// file and the workgroup file).
constexpr std::string_view kProviderText =
    "Provider=Microsoft.Jet.OLEDB.4.0;Mode=Share Deny None;Extended Properties=\"\";Jet "
    "OLEDB:Registry Path=\"\";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=0;Jet "
    "OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New "
    "Database Password=\"\";Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt "
    "Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without "
    "Replica Repair=False;Jet OLEDB:SFP=False";

}  // namespace

void CreateNationalExchangeFile(const std::string& path) {
    schema::CreateOutsideFile(path, schema::ExchangeFileDdl("inpatient_national.sql"));
}

void CreateInternalExchangeFile(const std::string& path) {
    schema::CreateOutsideFile(path, schema::ExchangeFileDdl("inpatient_internal.sql"), true);
}

std::string InpatientExchangeConnectionString(const std::string& file,
                                              const std::string& workgroup) {
    const auto& settings = automation::Settings::Get();
    return std::string(kProviderText) +
           ";User ID=" + ado::QuoteConnectionStringValue(settings.WorkgroupExportAccount()) +
           ";Password=" + ado::QuoteConnectionStringValue(settings.WorkgroupExportPassword()) +
           ";Data Source=" + ado::QuoteConnectionStringValue(file) +
           ";Jet OLEDB:System database=" + ado::QuoteConnectionStringValue(workgroup);
}

}  // namespace tarvelin
