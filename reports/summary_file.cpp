/*
 * Builds and opens the summary file. SummaryFileDdl writes one CREATE TABLE for each of the three
 * kinds and five breakdowns, fifteen in all, and CreateSummaryFile hands that DDL to
 * schema::CreateOutsideFile. SummaryFileConnectionString adds the workgroup default account and
 * password from the automation settings to the file and workgroup paths.
 */
#include "reports/summary_file.h"

#include "core/outside_file_connection_string.h"
#include "platform/automation/settings.h"
#include "reports/summary_statement.h"
#include "schema/application_database.h"

namespace tarvelin {

namespace {

std::string SummaryFileDdl() {
    std::string ddl;
    for (RaportCentralizator kind : {BOLI, CAUZEEXTERNE, PROCEDURI}) {
        for (TipCentralizator tip : {TOTAL, URBAN, RURAL, MASCULIN, FEMININ}) {
            // For BOLI and URBAN this gives "CREATE TABLE CentralizatoareBoala_U (DataStart
            // DATETIME, DataEnd DATETIME, IdSpital LONG, ...);". The period columns come first, as
            // InsertHead writes them in the file form.
            ddl += "CREATE TABLE " + SummaryFileTable(kind, tip) +
                   " (DataStart DATETIME, DataEnd DATETIME";
            for (const SummaryColumn& column : SummaryColumns(kind)) {
                ddl += ", ";
                ddl += column.name;
                ddl += ' ';
                ddl += column.type;
            }
            ddl += ");\n";
        }
    }
    return ddl;
}

}  // namespace

void CreateSummaryFile(const std::string& path) {
    schema::CreateOutsideFile(path, SummaryFileDdl());
}

std::string SummaryFileConnectionString(const std::string& file, const std::string& workgroup) {
    const auto& settings = automation::Settings::Get();
    return OutsideFileConnectionString(file, workgroup, settings.WorkgroupDefaultAccount(),
                                       settings.WorkgroupDefaultPassword());
}

}  // namespace tarvelin
