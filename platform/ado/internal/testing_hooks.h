// Testing hooks of the data layer. Not installed: the hash limits weaken the password
// hashing of every workgroup file the process creates afterwards.
#pragma once

#include <functional>
#include <string>

namespace ado {

// Tests take the temporary-name way of NewDatabaseFile even where unnamed files work.
void UseNamedTemporaryFilesForTesting(bool named);

// Tests hash workgroup passwords with libsodium's minimum limits, so that creating a file
// stays fast; the default is the interactive limits. Applies to hashes made afterwards.
void UseMinimumHashLimitsForTesting(bool minimum);

// Tests change a caller's file in place right after a connection checked its schema (at
// the open or an attach), as another process may: `changed` runs with the file's path
// after each such check that found no code. Empty: none. Set it while no other thread opens
// or attaches a caller's file.
void AfterCallerFileCheckForTesting(std::function<void(const std::string& path)> changed);

}  // namespace ado
