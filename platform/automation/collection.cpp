#include "platform/automation/collection.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include "platform/automation/strings.h"

namespace automation {

namespace {

constexpr uint64_t kHigh = 0x8080808080808080ull;

// Eight ASCII bytes with A-Z folded to a-z, all at once.
uint64_t FoldWord(uint64_t w) {
    const uint64_t aboveZ = w + 0x2525252525252525ull;  // high bit: byte > 'Z'
    const uint64_t fromA = w + 0x3f3f3f3f3f3f3f3full;   // high bit: byte >= 'A'
    return w | (((fromA ^ aboveZ) & kHigh) >> 2);
}

uint64_t Mix(uint64_t hash, uint64_t word) {
    hash ^= word;
    hash *= 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 29);
}

// The hash of an already folded text; nullopt when it holds a byte beyond ASCII.
std::optional<uint64_t> AsciiFoldedHash(std::string_view key) {
    uint64_t hash = key.size();
    size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, key.data() + i, 8);
        if (w & kHigh) return std::nullopt;
        hash = Mix(hash, FoldWord(w));
    }
    if (i < key.size()) {
        uint64_t w = 0;
        std::memcpy(&w, key.data() + i, key.size() - i);
        if (w & kHigh) return std::nullopt;
        hash = Mix(hash, FoldWord(w));
    }
    return hash;
}

}  // namespace

size_t FoldedHash(std::string_view key) {
    // Keys are mostly ASCII (":1", rule texts, column names): folded eight bytes at a time;
    // one with a byte beyond ASCII is folded in full first (its folded form is ASCII
    // wherever the key is).
    if (const std::optional<uint64_t> hash = AsciiFoldedHash(key)) return *hash;
    const std::string folded = LCase(key);
    if (const std::optional<uint64_t> hash = AsciiFoldedHash(folded)) return *hash;
    return std::hash<std::string>{}(folded);
}

bool FoldedEqual(std::string_view a, std::string_view b) {
    return EqualsText(a, b);
}

}  // namespace automation
