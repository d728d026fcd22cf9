// Basic's string functions over UTF-8 text. Every length and position counts characters
// (code points), never bytes, and positions start at 1, as in Basic. Case mapping covers
// ASCII, Latin-1 and Latin Extended-A and the Romanian comma-below letters.
// Thread-safe: pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace automation {

int32_t Len(std::string_view s);
std::string Left(std::string_view s, int32_t count);   // 5 for a negative count
std::string Right(std::string_view s, int32_t count);  // 5 for a negative count
// From character `start` (1-based; 5 below 1), `count` characters or to the end when negative.
std::string Mid(std::string_view s, int32_t start, int32_t count = -1);
// Position (1-based) of `find` in `s` from character `start`, 0 when absent; a binary
// (case-sensitive) comparison unless `ignoreCase`.
int32_t InStr(int32_t start, std::string_view s, std::string_view find, bool ignoreCase = false);
inline int32_t InStr(std::string_view s, std::string_view find) {
    return InStr(1, s, find);
}
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Trim(std::string_view s);  // spaces only, as Basic's Trim
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
// Basic's Split: an empty text gives no element; an empty delimiter gives the whole text.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter);
std::string Space(int32_t count);
std::string String(int32_t count, char32_t ch);

// Text compare of Basic (Option Compare Text): equal without regard to case.
bool EqualsText(std::string_view a, std::string_view b);

// UTF-8 helpers shared by the layer.
std::vector<char32_t> DecodeUtf8(std::string_view s);  // invalid bytes become U+FFFD
void AppendUtf8(std::string& out, char32_t cp);
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

}  // namespace automation
