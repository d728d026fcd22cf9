// The inpatient exchange files: the national file (sheets with personal and stamp codes
// in cipher text, for the national body) and the internal file (sheets in clear with the
// doctors, the hospital and its wards, for another installation). Both are outside SQLite
// files whose layout lives in schema/exchange/. The export never creates the file it
// writes into: a front end makes an empty one with CreateNationalExchangeFile or
// CreateInternalExchangeFile first.
//
// Thread-safe: pure functions and calls that work on their own files.
#pragma once

#include <string>

namespace tarvelin {

// Creates an empty national file at `path`, readable by its owner only. Raises the
// provider's error, leaving nothing behind, when the file exists or cannot be made.
void CreateNationalExchangeFile(const std::string& path);

// Creates an empty internal file at `path`, readable by its owner only, holding its one
// `App` row with the version tag. Raises as above.
void CreateInternalExchangeFile(const std::string& path);

// The version tag of the internal file, which the import requires.
inline constexpr const char* kInternalFileVersion = "01222008";

// The connection string with which both files are opened: the provider settings of every
// outside file, the export account (a setting), the file and its workgroup file.
std::string InpatientExchangeConnectionString(const std::string& file,
                                              const std::string& workgroup);

}  // namespace tarvelin
