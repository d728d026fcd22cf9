// Case folding of single bytes for keywords, type names and option words, which are
// ASCII: other bytes (UTF-8 sequences included) compare and copy as they are. Texts that
// users see or type go through strings.h instead.
// Thread-safe: pure functions.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace automation {

inline bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

inline std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace automation
