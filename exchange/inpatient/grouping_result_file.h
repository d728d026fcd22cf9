// The grouping result file: the database in which the outside DRG grouper returns its
// results (tables Pacient_Grouper, Pacient_DiagnosticeSecundare and Pacient_Proceduri,
// each keyed by Caz_ID; layout in schema/exchange/grouping_result.sql), which Import reads
// back onto the sheets. In the field the grouper writes it; tests and front ends make an
// empty one here.
//
// Thread-safe: works on its own file.
#pragma once

#include <string>

namespace tarvelin {

// Creates an empty grouping result file at `path`. Raises the provider's error, leaving
// nothing behind, when the file exists or cannot be made.
void CreateGroupingResultFile(const std::string& path);

}  // namespace tarvelin
