#include "platform/ado/internal/database_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace ado {

namespace {

constexpr size_t kSqliteHeaderSize = 100;  // also enough to tell a Jet file

// Reads up to `size` bytes from the start of the regular file at `path` into `bytes`;
// answers 0, or errno's value of the failure (ENODEV when the name leads to something
// else than a regular file, before or after the open). The open never waits.
int ReadStart(const std::string& path, size_t size, std::string& bytes) {
    bytes.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return ENODEV;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = ENODEV;
    } else {
        bytes.resize(size);
        size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, bytes.data() + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return error;
}

bool IsSqliteHeader(const std::string& header) {
    static constexpr char kMagic[] = "SQLite format 3";
    return header.size() == kSqliteHeaderSize &&
           header.compare(0, sizeof kMagic, std::string(kMagic, sizeof kMagic)) == 0;
}

uint32_t BigEndian32(const std::string& header, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(header[at + i]);
    return value;
}

// True when the file holds fewer bytes than the pages its header counts: a copy broken
// off. SQLite reads such a file until a statement reaches the missing pages, and then
// names its connection's main file, so it is refused where its own name is known. The
// count is read only when the header vouches for it (its change counter matches), and
// never while a journal or write-ahead log beside the file may hold the rest.
bool CutShort(const std::string& path, const std::string& header) {
    const uint32_t pages = BigEndian32(header, 28);
    if (pages == 0 || BigEndian32(header, 92) != BigEndian32(header, 24)) return false;
    if (header[18] == 2 || header[19] == 2) return false;
    if (StatFile(path + "-journal").exists || StatFile(path + "-wal").exists) return false;
    const uint32_t pageSize =
        (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return static_cast<uint64_t>(st.st_size) <
           static_cast<uint64_t>(pages) * (pageSize == 1 ? 65536u : pageSize);
}

}  // namespace

FileId StatFile(const std::string& path) {
    FileId id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.device = static_cast<uint64_t>(st.st_dev);
        id.inode = static_cast<uint64_t>(st.st_ino);
    }
    return id;
}

std::string NormalPath(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

jet::FileKind FileKindOf(const std::string& path) {
    std::string start;
    if (ReadStart(path, kSqliteHeaderSize, start) != 0) return jet::FileKind::Missing;
    return jet::DetectFileKindFromHeader(start);
}

std::string ReadSqliteHeader(const std::string& path) {
    std::string header;
    if (ReadStart(path, kSqliteHeaderSize, header) != 0 || !IsSqliteHeader(header)) return {};
    return header;
}

std::string CannotOpenText(std::string_view path) {
    return "The database engine cannot open the file '" + std::string(path) +
           "'. It is already opened exclusively by another user, or you need permission to "
           "view its data.";
}

bool CheckDatabaseFile(const std::string& path) {
    using automation::RaiseError;
    constexpr int32_t kProvider = automation::errors::kProviderError;
    FileId id = StatFile(path);
    if (path.empty() || !id.exists || !id.regular) RaiseError(kProvider, FileNotFoundText(path));
    std::string header;
    switch (ReadStart(path, kSqliteHeaderSize, header)) {
        case 0:
            break;
        case EACCES:
        case EPERM:
            RaiseError(kProvider, CannotOpenText(path));
        case ENOENT:
        case ENODEV:  // gone, or something else put under the name since
            RaiseError(kProvider, FileNotFoundText(path));
        default:
            RaiseError(kProvider, NotADatabaseText(path));
    }
    if (!IsSqliteHeader(header) || CutShort(path, header))
        RaiseError(kProvider, NotADatabaseText(path));
    return header[18] == 2 && header[19] == 2;
}

std::string PlainOpenPath(const std::string& path) {
    return path.starts_with("file:") ? "./" + path : path;
}

std::string FileUri(const std::string& path, std::string_view mode) {
    std::string out = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : NormalPath(path)) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "?mode=" + std::string(mode);
}

}  // namespace ado
