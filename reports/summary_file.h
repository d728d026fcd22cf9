// The summary file: an outside SQLite file holding the fifteen summary tables that
// Centralizator::ExecutaExport appends to (three families: diseases, external causes,
// procedures; each for all sheets, men, women, urban and rural residence). The export
// never creates it; a front end that has none makes an empty one with CreateSummaryFile.
//
// Thread-safe: pure functions and calls that work on their own files.
#pragma once

#include <string>

namespace tarvelin {

// Creates an empty summary file at `path` (one file, rollback journal). Raises the
// provider's error, leaving nothing behind, when the file exists or cannot be made.
void CreateSummaryFile(const std::string& path);

// The connection string with which the summary file is opened: the provider settings of
// every outside file, the default workgroup account (a setting), the file and its
// workgroup file.
std::string SummaryFileConnectionString(const std::string& file, const std::string& workgroup);

}  // namespace tarvelin
