// The kind of a database file, told by its header: an SQLite file, a Jet file (Jet 3,
// whose text is in a single-byte code page, or Jet 4 and later, whose text is Unicode),
// or neither. Thread-safe: pure functions over the file's first bytes.
#pragma once

#include <string>
#include <string_view>

namespace jet {

enum class FileKind { Missing, Sqlite, Jet3, Jet4, Other };

// Reads the first bytes of `path`; Missing when it cannot be read.
FileKind DetectFileKind(const std::string& path);
// The same from a file's first bytes.
FileKind DetectFileKindFromHeader(std::string_view header);

inline bool IsJet(FileKind kind) {
    return kind == FileKind::Jet3 || kind == FileKind::Jet4;
}

}  // namespace jet
