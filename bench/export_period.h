// How the benchmarks set up an inpatient export through the library: hospital 1's sheets of
// every validation state in a period, into a file of either kind.
#pragma once

#include <cstdint>
#include <string>

#include "exchange/inpatient/export.h"
#include "platform/automation/ole_date.h"

namespace bench_support {

// Sets `e` to export the sheets from the day `first` to the day `last` into `file` (type 1
// the national file, 2 the internal one), the export account checked against `workgroup`.
inline void ExportPeriod(tarvelin::Export& e, int32_t type, const std::string& file,
                         const std::string& workgroup, double first, double last) {
    e.TipFisierExport(type);
    e.Fisier(file);
    e.MyFisierMdwAccess(workgroup);
    e.IdSpital(1);
    e.IdStareValidare(-3);
    e.Data1(automation::OleDate{first});
    e.Data2(automation::OleDate{last});
}

}  // namespace bench_support
