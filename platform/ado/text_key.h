// Hashing and equality of SQL texts used as map keys, so that a look-up by a
// std::string_view needs no copy of the text (statements run again and again).
// Stateless; usable from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace ado {

struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct TextKeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

}  // namespace ado
