#include "platform/automation/strings.h"

#include <algorithm>

#include "platform/automation/automation_error.h"

namespace automation {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Byte offset of character `n` (0-based) in valid or invalid UTF-8, the end when beyond.
size_t ByteOffset(std::string_view s, int64_t n) {
    size_t i = 0;
    while (n > 0 && i < s.size()) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) >> 6) == 2) ++i;
        --n;
    }
    return i;
}

bool InLatinExtA(char32_t c) {
    return c >= 0x100 && c <= 0x17F;
}

}  // namespace

char32_t ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    if (InLatinExtA(c)) {
        // Pairs are (even upper, odd lower) except in 0x139..0x148 and 0x179..0x17E.
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (oddPairs) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x218 && c <= 0x21B) return (c % 2 == 1) ? c - 1 : c;  // ș ț
    return c;
}

char32_t ToLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (InLatinExtA(c)) {
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (oddPairs) return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x218 && c <= 0x21B) return (c % 2 == 0) ? c + 1 : c;
    return c;
}

int32_t Len(std::string_view s) {
    int32_t n = 0;
    for (unsigned char c : s)
        if ((c >> 6) != 2) ++n;
    return n;
}

std::string Left(std::string_view s, int32_t count) {
    if (count < 0) RaiseError(errors::kInvalidProcedureCall);
    return std::string(s.substr(0, ByteOffset(s, count)));
}

std::string Right(std::string_view s, int32_t count) {
    if (count < 0) RaiseError(errors::kInvalidProcedureCall);
    const int32_t len = Len(s);
    if (count >= len) return std::string(s);
    return std::string(s.substr(ByteOffset(s, len - count)));
}

std::string Mid(std::string_view s, int32_t start, int32_t count) {
    if (start < 1) RaiseError(errors::kInvalidProcedureCall);
    const size_t b = ByteOffset(s, start - 1);
    if (b >= s.size()) return {};
    std::string_view rest = s.substr(b);
    if (count < 0) return std::string(rest);
    return std::string(rest.substr(0, ByteOffset(rest, count)));
}

int32_t InStr(int32_t start, std::string_view s, std::string_view find, bool ignoreCase) {
    if (start < 1) RaiseError(errors::kInvalidProcedureCall);
    std::string hay, needle;
    if (ignoreCase) {
        hay = LCase(s);
        needle = LCase(find);
        s = hay;
        find = needle;
    }
    const size_t b = ByteOffset(s, start - 1);
    if (find.empty()) return b <= s.size() && start <= Len(s) + 1 ? start : 0;
    const size_t pos = s.find(find, b);
    if (pos == std::string_view::npos) return 0;
    return Len(s.substr(0, pos)) + 1;
}

std::string UCase(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : DecodeUtf8(s)) AppendUtf8(out, ToUpper(c));
    return out;
}

std::string LCase(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : DecodeUtf8(s)) AppendUtf8(out, ToLower(c));
    return out;
}

std::string LTrim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

std::string RTrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string Trim(std::string_view s) {
    return LTrim(RTrim(s));
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
    if (find.empty()) return std::string(s);
    std::string out;
    size_t i = 0;
    for (size_t p; (p = s.find(find, i)) != std::string_view::npos; i = p + find.size()) {
        out.append(s.substr(i, p - i));
        out.append(with);
    }
    out.append(s.substr(i));
    return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    if (delimiter.empty()) {
        out.emplace_back(s);
        return out;
    }
    size_t i = 0;
    for (size_t p; (p = s.find(delimiter, i)) != std::string_view::npos; i = p + delimiter.size())
        out.emplace_back(s.substr(i, p - i));
    out.emplace_back(s.substr(i));
    return out;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

std::string Space(int32_t count) {
    if (count < 0) RaiseError(errors::kInvalidProcedureCall);
    return std::string(static_cast<size_t>(count), ' ');
}

std::string String(int32_t count, char32_t ch) {
    if (count < 0) RaiseError(errors::kInvalidProcedureCall);
    std::string one;
    AppendUtf8(one, ch);
    std::string out;
    for (int32_t i = 0; i < count; ++i) out += one;
    return out;
}

bool EqualsText(std::string_view a, std::string_view b) {
    // ASCII texts (column and member names, rule texts) compare byte by byte, case folded;
    // from the first byte beyond ASCII on, the texts are folded in full.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const auto beyondAscii = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (beyondAscii(a[i]) || beyondAscii(b[i])) return LCase(a) == LCase(b);
        if (fold(a[i]) != fold(b[i])) return false;
    }
    if (a.size() == b.size()) return true;
    // A longer text whose rest is ASCII cannot fold to the shorter one.
    const std::string_view rest = a.size() > b.size() ? a.substr(common) : b.substr(common);
    if (std::none_of(rest.begin(), rest.end(), beyondAscii)) return false;
    return LCase(a) == LCase(b);
}

}  // namespace automation
