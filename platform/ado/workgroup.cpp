#include "platform/ado/workgroup.h"

#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>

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

void Workgroup::UseMinimumHashLimitsForTesting(bool minimum) {
    minimumLimits = minimum;
}

void Workgroup::Create(const std::string& path, const std::vector<WorkgroupAccount>& accounts) {
    namespace fs = std::filesystem;
    InitSodium();
    std::error_code ec;
    if (path.empty() || fs::exists(fs::symlink_status(path, ec))) {
        RaiseError(aerr::kProviderError, "The file '" + path + "' already exists.");
    }
    fs::path target(path);
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    struct Cleanup {
        fs::path p;
        bool keep = false;
        ~Cleanup() {
            if (!keep) {
                std::error_code e;
                fs::remove(p, e);
                fs::remove(fs::path(p.string() + "-journal"), e);
            }
        }
    } cleanup{temp};
    {
        Db db;
        int rc = sqlite3_open_v2(temp.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) RaiseSqliteError(db.db, rc);
        auto exec = [&](const std::string& sql) {
            int r = sqlite3_exec(db.db, sql.c_str(), nullptr, nullptr, nullptr);
            if (r != SQLITE_OK) RaiseSqliteError(db.db, r, sql);
        };
        exec("BEGIN");
        exec(
            "CREATE TABLE Accounts (Name TEXT(20) COLLATE NOCASE PRIMARY KEY NOT NULL, "
            "PasswordHash TEXT NOT NULL)");
        Statement insert(db.db, "INSERT INTO Accounts (Name, PasswordHash) VALUES (?, ?)");
        for (const WorkgroupAccount& account : accounts) {
            if (account.name.empty())
                RaiseError(aerr::kProviderError, std::string(texts::kBadAccount));
            insert.Reset();
            insert.Bind(1, automation::Variant(account.name));
            insert.Bind(2, automation::Variant(Hash(account.password)));
            insert.Step();
        }
        exec("COMMIT");
    }
    // A hard link refuses to replace a file that appeared meanwhile, unlike rename.
    if (::link(temp.c_str(), target.c_str()) != 0) {
        RaiseError(aerr::kProviderError, "The file '" + path + "' cannot be created.");
    }
}

void Workgroup::Verify(const std::string& path, std::string_view userId,
                       std::string_view password) {
    InitSodium();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) Missing();
    Db db;
    if (sqlite3_open_v2(path.c_str(), &db.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        Missing();
    sqlite3_busy_timeout(db.db, 15000);
    std::string hash;
    bool found = false;
    try {
        Statement st(db.db, "SELECT PasswordHash FROM Accounts WHERE Name = ?");
        st.Bind(1, automation::Variant(std::string(userId)));
        if (st.Step()) {
            const unsigned char* text = sqlite3_column_text(st.Handle(), 0);
            if (text) {
                hash = reinterpret_cast<const char*>(text);
                found = true;
            }
        }
    } catch (const automation::AutomationError&) {
        Missing();  // not a workgroup file
    }
    if (!found || crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) {
        RaiseError(aerr::kProviderError, std::string(texts::kBadAccount));
    }
}

}  // namespace ado
