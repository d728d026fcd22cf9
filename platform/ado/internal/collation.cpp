#include "platform/ado/internal/collation.h"

#include <sqlite3.h>

#include <cstdint>

#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace ado::jet_sql {
namespace {

// Reads one code point of UTF-8 at `i`; a byte that starts no valid sequence stands for
// itself, above every character.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0x200000 + c;
    }
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0x200000 + c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += 1 + extra;
    return cp;
}

constexpr uint32_t kLetters = 0x1000;  // letters sort above every ASCII symbol and digit

uint32_t LetterWeight(char letter) {
    return kLetters + static_cast<uint32_t>(letter - 'A') * 4;
}

uint32_t Weight(uint32_t c) {
    switch (c) {
        case 0x0103:
        case 0x0102:
            return LetterWeight('A') + 1;  // ă Ă
        case 0x00E2:
        case 0x00C2:
            return LetterWeight('A') + 2;  // â Â
        case 0x00EE:
        case 0x00CE:
            return LetterWeight('I') + 1;  // î Î
        case 0x0219:
        case 0x0218:
        case 0x015F:
        case 0x015E:  // ș Ș ş Ş
            return LetterWeight('S') + 1;
        case 0x021B:
        case 0x021A:
        case 0x0163:
        case 0x0162:  // ț Ț ţ Ţ
            return LetterWeight('T') + 1;
        default:
            break;
    }
    if (c < 0x80) {
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        if (c >= 'A' && c <= 'Z') return LetterWeight(static_cast<char>(c));
        return c;
    }
    if (c >= 0x200000) return c;
    return kLetters + 0x100 + static_cast<uint32_t>(automation::ToUpper(static_cast<char32_t>(c)));
}

int Compare(void*, int na, const void* a, int nb, const void* b) {
    return CompareJetText(std::string_view(static_cast<const char*>(a), na),
                          std::string_view(static_cast<const char*>(b), nb));
}

}  // namespace

int CompareJetText(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const uint32_t wa = Weight(NextCodePoint(a, i));
        const uint32_t wb = Weight(NextCodePoint(b, j));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

void RegisterJetTextCollation(sqlite3* db) {
    const int rc = sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr, &Compare);
    if (rc != SQLITE_OK)
        automation::RaiseError(automation::errors::kProviderError, sqlite3_errmsg(db));
}

}  // namespace ado::jet_sql
