#include "platform/jet/file_kind.h"

#include <fstream>

namespace jet {

namespace {
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::string_view kJetMagic{"Standard Jet DB\0", 16};
constexpr std::string_view kAceMagic{"Standard ACE DB\0", 16};
constexpr size_t kVersionOffset = 0x14;
constexpr size_t kHeaderSize = kVersionOffset + 1;
}  // namespace

FileKind DetectFileKindFromHeader(std::string_view header) {
    if (header.substr(0, kSqliteMagic.size()) == kSqliteMagic) return FileKind::Sqlite;
    if (header.size() < kHeaderSize) return FileKind::Other;
    // A Jet page 0 starts with 00 01 00 00, then the engine's name.
    if (header.substr(0, 4) != std::string_view("\0\1\0\0", 4)) return FileKind::Other;
    std::string_view name = header.substr(4, 16);
    if (name == kAceMagic) return FileKind::Jet4;
    if (name != kJetMagic) return FileKind::Other;
    return header[kVersionOffset] == 0 ? FileKind::Jet3 : FileKind::Jet4;
}

FileKind DetectFileKind(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileKind::Missing;
    std::string header(kHeaderSize, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<size_t>(in.gcount()));
    if (header.empty() && in.bad()) return FileKind::Missing;
    return DetectFileKindFromHeader(header);
}

}  // namespace jet
