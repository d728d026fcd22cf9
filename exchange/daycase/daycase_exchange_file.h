// The day-case exchange files: the national file (finalised sheets with personal and
// stamp codes in cipher text, for the national body) and the internal file (sheets in
// clear with the doctors, the hospital and its wards, for another installation). Both
// are outside SQLite files whose layout lives in schema/exchange/daycase_*.sql. The export
// never creates the file it writes into: a front end makes an empty one with
// CreateNationalDaycaseFile or CreateInternalDaycaseFile first.
//
// Thread-safe: pure functions and calls that work on their own files.
#pragma once

#include <string>

namespace tarvelin {

// Creates an empty national day-case file at `path`, readable by its owner only. Raises
// the provider's error, leaving nothing behind, when the file exists or cannot be made.
void CreateNationalDaycaseFile(const std::string& path);

// Creates an empty internal day-case file at `path`, readable by its owner only. Raises
// as above.
void CreateInternalDaycaseFile(const std::string& path);

// The connection string with which both files are opened: the provider settings of every
// outside file, the default workgroup account (a setting), the file and its workgroup
// file.
std::string DaycaseExchangeConnectionString(const std::string& file, const std::string& workgroup);

}  // namespace tarvelin
