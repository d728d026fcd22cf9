// Reading the tables of a genuine Jet file through libmdb, read only. Values come from
// their stored form, never from libmdb's text rendering: integers, Currency (its exact
// 64-bit count of ten-thousandths) and dates (the 8-byte automation date, any year) as
// stored, Yes/No as -1/0, memo and OLE values whole, text of a Jet 4 file from its
// Unicode form (compressed or not) and of a Jet 3 file through a single-byte code page.
//
// libmdb trusts the file it reads: a malformed file may crash the process. Callers that
// must survive outside files read them in a child process (see JetConverter).
// Thread-safe: each call opens its own handle.
#pragma once

#include <string>
#include <vector>

#include "platform/jet/table_sink.h"

namespace jet {

struct ReadOptions {
    std::vector<std::string> tables;  // user tables to read (any case); empty: every one
    std::string codePage;             // of Jet 3 text; empty: the settings' code page
    // A conversion in a child process: the longest the reader may stay silent before it
    // counts as stuck (libmdb can loop forever on a damaged file) and is stopped.
    int silenceLimitMs = 60000;
};

// Reads the file at `path` into `sink`. A table named in the options that the file lacks
// is skipped. Raises AutomationError (kProviderError) when the file cannot be read as Jet.
void ReadJetFile(const std::string& path, const ReadOptions& options, TableSink& sink);

}  // namespace jet
