#include "core/password_hash.h"

#include <sodium.h>

#include <atomic>

#include "core/internal/testing_hooks.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

constexpr int32_t kOutOfMemory = 7;
constexpr std::string_view kPrefix = "$argon2id$";
std::atomic<bool> minimumLimits{false};

void InitSodium() {
    if (sodium_init() < 0) automation::RaiseError(kOutOfMemory, "Out of memory");
}

}  // namespace

std::string HashPassword(std::string_view password) {
    InitSodium();
    const bool minimum = minimumLimits.load();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            out, password.data(), password.size(),
            minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
            minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
            crypto_pwhash_ALG_ARGON2ID13) != 0)
        automation::RaiseError(kOutOfMemory, "Out of memory");
    return out;
}

bool VerifyPassword(std::string_view stored, std::string_view password) {
    if (!IsPasswordHash(stored) || stored.size() >= crypto_pwhash_STRBYTES) return false;
    InitSodium();
    const std::string hash(stored);  // libsodium wants it zero-terminated
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool IsPasswordHash(std::string_view stored) {
    return stored.starts_with(kPrefix);
}

void UseMinimumPasswordHashLimitsForTesting(bool minimum) {
    minimumLimits.store(minimum);
}

}  // namespace tarvelin
