// Stored form of application users' passwords: a salted slow hash (libsodium's
// crypto_pwhash_str, Argon2id, interactive limits), never the password and never a
// reversible form. Connection::Connect verifies against it; the user classes hash a
// password that was set. Thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

// A new salted hash of the password (raises 7 "Out of memory" when libsodium cannot
// allocate its work area).
std::string HashPassword(std::string_view password);
// True when `stored` is a hash of this module's form and the password matches it.
bool VerifyPassword(std::string_view stored, std::string_view password);
// True when `stored` has the form of a hash (as opposed to an older stored form).
bool IsPasswordHash(std::string_view stored);

}  // namespace tarvelin
