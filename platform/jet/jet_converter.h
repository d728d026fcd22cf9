// Converting a genuine Jet file into an SQLite file with the same tables, rows and values
// (see jet_reader.h for the values and sqlite_copy_writer.h for the types and indexes).
//
// libmdb trusts the files it reads, and a malformed Jet file can crash it, so the reading
// runs in a child process that streams the rows to this one (row_stream.h): a child that
// crashes or stops leaves the caller running with an error, and a child outlives no parent.
// Thread-safe: each call has its own child; call it from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/jet/jet_reader.h"

namespace jet {

struct ConversionResult {
    int32_t tables = 0;
    int64_t rows = 0;
};

// Writes the tables of `jetPath` into the new or empty SQLite file `sqlitePath`. Raises
// AutomationError (kProviderError) when the file cannot be read or written; the SQLite file
// is then incomplete and the caller removes it.
ConversionResult ConvertJetFile(const std::string& jetPath, const std::string& sqlitePath,
                                const ReadOptions& options = {});

}  // namespace jet
