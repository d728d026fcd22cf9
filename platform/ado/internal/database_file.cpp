#include "platform/ado/internal/database_file.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace ado {

namespace {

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

std::string ReadSqliteHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header(100, '\0');
    if (!in.read(header.data(), 100)) return {};
    static constexpr char kMagic[] = "SQLite format 3";
    if (header.compare(0, sizeof kMagic, std::string(kMagic, sizeof kMagic)) != 0) return {};
    return header;
}

bool CheckDatabaseFile(const std::string& path) {
    FileId id = StatFile(path);
    if (path.empty() || !id.exists || !id.regular)
        automation::RaiseError(automation::errors::kProviderError, FileNotFoundText(path));
    std::string header = ReadSqliteHeader(path);
    if (header.empty() || CutShort(path, header))
        automation::RaiseError(automation::errors::kProviderError, NotADatabaseText(path));
    return header[18] == 2 && header[19] == 2;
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
