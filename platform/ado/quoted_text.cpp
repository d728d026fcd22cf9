#include "platform/ado/quoted_text.h"

namespace ado {

bool ReadQuotedText(std::string_view s, size_t& pos, std::string& text) {
    const char open = s[pos++];
    const char close = open == '[' ? ']' : open;
    while (pos < s.size()) {
        if (s[pos] == close) {
            if (close != ']' && pos + 1 < s.size() && s[pos + 1] == close) {
                text += close;
                pos += 2;
                continue;
            }
            ++pos;
            return true;
        }
        text += s[pos++];
    }
    return false;
}

std::string QuoteText(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (char c : text) {
        if (c == quote) out += quote;
        out += c;
    }
    out += quote;
    return out;
}

}  // namespace ado
