// Workgroup files: the small SQLite file of accounts that a connection string names as
// "Jet OLEDB:System database". Each account keeps a salted slow hash of its password
// (libsodium's crypto_pwhash_str, Argon2id), never the password. Account names compare
// without regard to case, passwords exactly, as Jet's did.
// Thread-safe: each call opens and closes the file itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ado {

struct WorkgroupAccount {
    std::string name;
    std::string password;
};

class Workgroup {
  public:
    // Creates a workgroup file with these accounts. Refuses a path that exists and
    // leaves no file behind on failure (the file is built under a temporary name).
    static void Create(const std::string& path, const std::vector<WorkgroupAccount>& accounts);

    // Checks an account: kProviderError "Not a valid account name or password." for an
    // unknown account or a wrong password, and for a stored hash that is not Argon2id within
    // the limits Create writes (its cost is not paid); the workgroup-missing text for a file
    // that is absent or no workgroup file. The file is a caller's file like any other: one
    // whose schema defines code (see outside_file.h) is refused, before any account is read,
    // with kBusiness and the caller's-file refusal said of the workgroup file ("Fisierul
    // workgroup ales contine ...").
    static void Verify(const std::string& path, std::string_view userId, std::string_view password);
};

}  // namespace ado
