// Testing hooks of the data layer. Not installed: the hash limits weaken the password
// hashing of every workgroup file the process creates afterwards.
#pragma once

namespace ado {

// Tests take the temporary-name way of NewDatabaseFile even where unnamed files work.
void UseNamedTemporaryFilesForTesting(bool named);

// Tests hash workgroup passwords with libsodium's minimum limits, so that creating a file
// stays fast; the default is the interactive limits. Applies to hashes made afterwards.
void UseMinimumHashLimitsForTesting(bool minimum);

}  // namespace ado
