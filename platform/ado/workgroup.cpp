#include "platform/ado/workgroup.h"

#include <sodium.h>
#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <filesystem>

#include "platform/ado/internal/database_file.h"
#include "platform/ado/internal/schema_code.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/new_database_file.h"
#include "platform/ado/outside_file.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"

namespace ado {

namespace {

using automation::RaiseError;
namespace aerr = automation::errors;

std::atomic<bool> minimumLimits{false};

void InitSodium() {
    if (sodium_init() < 0) RaiseError(aerr::kProviderError, "The password library cannot start.");
}

std::string Hash(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    bool minimum = minimumLimits.load();
    unsigned long long ops =
        minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t mem = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        RaiseError(aerr::kProviderError, "Out of memory while hashing a password.");
    }
    return out;
}

// Checked in place of a hash for a file without accounts, so that the refusal takes as long.
const std::string& StandInHash() {
    static const std::string hash = Hash("");
    return hash;
}

// Whether a stored hash is Argon2id with at most the limits Create writes (the interactive
// ones, or the testing minimum): the hash names its own cost, and a file may ask for any.
// Told from its text, without computing it.
bool WithinLimits(std::string_view hash) {
    constexpr std::string_view kPrefix = "$argon2id$v=19$";
    if (!hash.starts_with(kPrefix)) return false;
    hash.remove_prefix(kPrefix.size());
    // Each of "m=", ",t=" and ",p=" in turn, with its whole number.
    const auto number = [&hash](std::string_view key, unsigned long long& value) {
        if (!hash.starts_with(key)) return false;
        hash.remove_prefix(key.size());
        const auto [end, ec] = std::from_chars(hash.data(), hash.data() + hash.size(), value);
        if (ec != std::errc() || end == hash.data()) return false;
        hash.remove_prefix(static_cast<size_t>(end - hash.data()));
        return true;
    };
    unsigned long long m = 0, t = 0, p = 0;
    if (!number("m=", m) || !number(",t=", t) || !number(",p=", p)) return false;
    return hash.starts_with('$') && m <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
           t <= crypto_pwhash_OPSLIMIT_INTERACTIVE && p == 1;
}

// A caller's-file refusal (outside_file.h), said of the workgroup file: each of them names
// the file as "Fisierul ales".
std::string AsWorkgroupRefusal(std::string_view refusal) {
    constexpr std::string_view kChosen = "Fisierul ales";
    if (refusal.starts_with(kChosen)) refusal.remove_prefix(kChosen.size());
    return "Fisierul workgroup ales" + std::string(refusal);
}

struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db) sqlite3_close_v2(db);
    }
};

[[noreturn]] void Missing() {
    RaiseError(aerr::kProviderError, std::string(texts::kWorkgroupMissing));
}

}  // namespace

void UseMinimumHashLimitsForTesting(bool minimum) {
    minimumLimits = minimum;
}

void Workgroup::Create(const std::string& path, const std::vector<WorkgroupAccount>& accounts) {
    InitSodium();
    NewDatabaseFile::Create(
        path,
        [&](sqlite3* db) {
            auto exec = [&](const std::string& sql) {
                int r = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
                if (r != SQLITE_OK) RaiseSqliteError(db, r, sql);
            };
            exec("BEGIN");
            exec(
                "CREATE TABLE Accounts (Name TEXT(20) COLLATE NOCASE PRIMARY KEY NOT NULL, "
                "PasswordHash TEXT NOT NULL)");
            Statement insert(db, "INSERT INTO Accounts (Name, PasswordHash) VALUES (?, ?)");
            for (const WorkgroupAccount& account : accounts) {
                if (account.name.empty())
                    RaiseError(aerr::kProviderError, std::string(texts::kBadAccount));
                insert.Reset();
                insert.Bind(1, automation::Variant(account.name));
                insert.Bind(2, automation::Variant(Hash(account.password)));
                insert.Step();
            }
            exec("COMMIT");
        },
        false, kReadByGroupMode);
}

void Workgroup::Verify(const std::string& path, std::string_view userId,
                       std::string_view password) {
    InitSodium();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) Missing();
    Db db;
    if (sqlite3_open_v2(PlainOpenPath(path).c_str(), &db.db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        Missing();
    sqlite3_busy_timeout(db.db, 15000);
    // The schema's rows are read as text, so that one that does not parse is still seen.
    sqlite3_exec(db.db, "PRAGMA secure_delete=ON; PRAGMA writable_schema=ON", nullptr, nullptr,
                 nullptr);
    std::string hash;
    bool found = false;
    std::string refusal;
    try {
        // One read transaction: the accounts are read from the schema just checked, which
        // no other process can change in between.
        const int begun = sqlite3_exec(db.db, "BEGIN", nullptr, nullptr, nullptr);
        if (begun != SQLITE_OK) RaiseSqliteError(db.db, begun, "BEGIN");
        refusal = CodeInSchema(db.db, "main");
        if (refusal.empty()) {
            // The account's hash, or for an unknown name the first account's: the refusal
            // then costs the same slow check, so its time tells nothing of which names exist.
            Statement st(db.db,
                         "SELECT PasswordHash, Name = ?1 FROM Accounts ORDER BY 2 DESC, rowid "
                         "LIMIT 1");
            st.Bind(1, automation::Variant(std::string(userId)));
            if (st.Step()) {
                const unsigned char* text = sqlite3_column_text(st.Handle(), 0);
                if (text) hash = reinterpret_cast<const char*>(text);
                found = text && sqlite3_column_int(st.Handle(), 1) == 1;
            }
        }
    } catch (const automation::AutomationError&) {
        Missing();  // not a workgroup file
    }
    // Code in the schema: refused as in every file a caller names.
    if (!refusal.empty()) RaiseError(aerr::kBusiness, AsWorkgroupRefusal(refusal));
    if (!hash.empty() && !WithinLimits(hash))
        RaiseError(aerr::kProviderError, std::string(texts::kBadAccount));
    if (hash.empty()) hash = StandInHash();
    const bool matches =
        crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    if (!found || !matches) RaiseError(aerr::kProviderError, std::string(texts::kBadAccount));
}

}  // namespace ado
