// Testing hooks of the business core. Not installed: they weaken the hashing of every
// application password the process stores afterwards.
#pragma once

namespace tarvelin {

// Tests hash with libsodium's minimum limits, so that logins stay fast; the default is
// the interactive limits. Applies to hashes made afterwards.
void UseMinimumPasswordHashLimitsForTesting(bool minimum);

}  // namespace tarvelin
