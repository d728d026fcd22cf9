#include "platform/ado/new_database_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>

#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace ado {

namespace {

namespace fs = std::filesystem;
using automation::RaiseError;
namespace aerr = automation::errors;

std::atomic<bool> namedForTesting{false};

[[noreturn]] void Exists(const std::string& path) {
    RaiseError(aerr::kProviderError, "The file '" + path + "' already exists.");
}

[[noreturn]] void CannotCreate(const std::string& path, int error) {
    RaiseError(aerr::kProviderError,
               "The file '" + path + "' cannot be created: " + std::strerror(error) + ".");
}

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

struct Database {
    sqlite3* db = nullptr;
    ~Database() { sqlite3_close_v2(db); }
};

struct Serialized {
    unsigned char* bytes = nullptr;
    sqlite3_int64 size = 0;
    ~Serialized() { sqlite3_free(bytes); }
};

int64_t PageCount(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int64_t pages = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pages = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return pages;
}

// Writes everything and syncs it; answers errno on failure, 0 on success.
int WriteAndSync(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// The link that names the file is durable only once its folder is synced.
void SyncFolder(const fs::path& folder) {
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
}

// The process that made a temporary file "<kTemporaryPrefix>PID-N"; 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
    if (!name.starts_with(NewDatabaseFile::kTemporaryPrefix)) return 0;
    std::string_view rest = name.substr(NewDatabaseFile::kTemporaryPrefix.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
    auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    return ec == std::errc() && end == rest.data() + dash ? pid : 0;
}

void RemoveStaleIn(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        pid_t owner = TemporaryOwner(it->path().filename().string());
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

// The umask only takes bits away when a file is opened; the mode is then set exactly.
void SetMode(const std::string& path, int fd, mode_t mode) {
    if (::fchmod(fd, mode) != 0) CannotCreate(path, errno);
}

// A rollback journal, WAL or shared-memory file beside `path` while no file has that name
// is the leftover of a removed database: SQLite would replay it into a new file there.
// Those of an existing file are its own and stay (the link refuses the name anyway).
void RemoveLeftoverJournals(const std::string& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) return;
        if (::unlink((path + suffix).c_str()) != 0 && errno != ENOENT) CannotCreate(path, errno);
    }
}

// Links an unnamed file holding `data` to `path`; false when the file system has no
// unnamed files.
bool PublishUnnamed(const std::string& path, const fs::path& folder, const Serialized& data,
                    mode_t mode) {
    Descriptor file{::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)};
    if (file.fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        CannotCreate(path, errno);
    }
    SetMode(path, file.fd, mode);
    if (int error = WriteAndSync(file.fd, data.bytes, static_cast<size_t>(data.size)))
        CannotCreate(path, error);
    RemoveLeftoverJournals(path);
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST) Exists(path);
        CannotCreate(path, errno);
    }
    return true;
}

void PublishNamed(const std::string& path, const Serialized& data, mode_t mode) {
    const std::string temp = NewDatabaseFile::TemporaryPathBeside(path);
    struct Cleanup {
        const std::string& p;
        ~Cleanup() { ::unlink(p.c_str()); }
    } cleanup{temp};
    {
        Descriptor file{::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode)};
        if (file.fd < 0) CannotCreate(path, errno);
        SetMode(path, file.fd, mode);
        if (int error = WriteAndSync(file.fd, data.bytes, static_cast<size_t>(data.size)))
            CannotCreate(path, error);
    }
    RemoveLeftoverJournals(path);
    // A hard link refuses to replace a file that appeared meanwhile, unlike rename.
    if (::link(temp.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) Exists(path);
        CannotCreate(path, errno);
    }
}

}  // namespace

std::string NewDatabaseFile::TemporaryPathBeside(const std::string& target) {
    fs::path folder = fs::path(target).parent_path();
    return (folder / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                      std::to_string(std::random_device{}())))
        .string();
}

void NewDatabaseFile::RemoveStaleTemporaryFiles(const std::string& folder) {
    RemoveStaleIn(folder.empty() ? fs::path(".") : fs::path(folder));
}

void UseNamedTemporaryFilesForTesting(bool named) {
    namedForTesting = named;
}

void NewDatabaseFile::Create(const std::string& path, const std::function<void(sqlite3*)>& fill,
                             bool wal, unsigned mode) {
    std::error_code ec;
    if (path.empty() || fs::exists(fs::symlink_status(path, ec))) Exists(path);
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";

    Database memory;
    int rc = sqlite3_open_v2(":memory:", &memory.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) RaiseSqliteError(memory.db, rc);
    sqlite3_extended_result_codes(memory.db, 1);
    fill(memory.db);
    // An empty database has no first page yet; writing its header gives it one.
    if (PageCount(memory.db) == 0) {
        rc = sqlite3_exec(memory.db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) RaiseSqliteError(memory.db, rc);
    }
    Serialized data;
    data.bytes = sqlite3_serialize(memory.db, "main", &data.size, 0);
    if (!data.bytes || data.size < 100) CannotCreate(path, ENOMEM);
    // Bytes 18 and 19 of the header are the file format's write and read versions: 2 marks
    // a database in write-ahead-log mode, as PRAGMA journal_mode=WAL would write them.
    const unsigned char version = wal ? 2 : 1;
    data.bytes[18] = version;
    data.bytes[19] = version;

    RemoveStaleIn(folder);
    const mode_t bits = static_cast<mode_t>(mode & 0777);
    if (namedForTesting || !PublishUnnamed(path, folder, data, bits))
        PublishNamed(path, data, bits);
    SyncFolder(folder);
}

void NewDatabaseFile::CreateFromScripts(
    const std::string& path, const std::vector<std::pair<std::string, std::string>>& scripts,
    bool wal, unsigned mode) {
    Create(
        path,
        [&](sqlite3* db) {
            // Runs SQL of one or more statements; raises the engine's message after `what`.
            auto run = [db](const std::string& sql, const std::string& what) {
                char* message = nullptr;
                const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
                if (rc == SQLITE_OK) return;
                const std::string text = message ? message : sqlite3_errstr(rc);
                sqlite3_free(message);
                RaiseError(aerr::kProviderError, what + ": " + text);
            };
            jet_sql::RegisterFunctions(db);
            run("BEGIN", "Creating '" + path + "'");
            for (const auto& [name, sql] : scripts) run(sql, "Error in " + name);
            run("COMMIT", "Creating '" + path + "'");
        },
        wal, mode);
}

}  // namespace ado
