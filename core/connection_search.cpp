// Connection::Auto_Search: type-ahead completion of a combo box over a recordset.
#include <string_view>

#include "core/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {

constexpr int16_t kBackspace = 8;
constexpr int16_t kEscape = 27;
constexpr int16_t kApostrophe = 39;
constexpr int16_t kGraveAccent = 96;

// The keys that search: a blank, the capital letters, the digits and 32 marks; letters
// count in either case. Together: every character from 32 to 126.
constexpr std::string_view kSearchKeys =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890`~!@#$%^&*()_+-={}[]:;\"',./\\<>?|";
static_assert(kSearchKeys.size() == 69);

bool IsSearchKey(int16_t keyAscii) {
    if (keyAscii < 0 || keyAscii > 127) return false;
    char c = static_cast<char>(keyAscii);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return kSearchKeys.find(c) != std::string_view::npos;
}

// Moves rs to the first row, from its first, whose field begins with `typed` without
// regard to case; true when found, else rs is at its end. The text is compared as it is:
// no character of it has a special meaning.
bool FindPrefix(ado::Recordset& rs, const std::string& field, const std::string& typed) {
    const int32_t length = automation::Len(typed);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const automation::Variant value = rs.Fields(field).Value();
        if (value.IsNull()) continue;
        if (automation::EqualsText(automation::Left(value.ToString(), length), typed)) return true;
    }
    return false;
}

}  // namespace

void Connection::Auto_Search(int16_t& KeyAscii, AutoSearchControl& obj1, ado::Recordset& rs,
                             const std::string& sStr) {
    if (obj1.Locked()) return;
    if (KeyAscii == kBackspace) {
        // Nothing is deleted: the selection grows by one character to the left.
        const std::string text = obj1.Text();
        const int32_t start = obj1.SelStart(), length = obj1.SelLength();
        obj1.Text(text);
        if (start > 0) {
            obj1.SelStart(start - 1);
            obj1.SelLength(length + 1);
        } else {
            obj1.SelStart(start);
            obj1.SelLength(length);
        }
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == kEscape) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii == kApostrophe) KeyAscii = kGraveAccent;
    if (!IsSearchKey(KeyAscii)) return;

    const int32_t caret = obj1.SelStart() + 1;
    obj1.SelText(std::string(1, static_cast<char>(KeyAscii)));
    KeyAscii = 0;

    if (rs.RecordCount() == 0) {
        obj1.Text(sStr);
        const int32_t start = obj1.SelStart(), length = obj1.SelLength();
        obj1.SelStart(start);
        obj1.SelLength(length);
        return;
    }
    const std::string field = obj1.ListField();
    if (FindPrefix(rs, field, obj1.Text())) {
        const automation::Variant value = rs.Fields(field).Value();
        const std::string found =
            value.IsNull() ? std::string() : automation::Trim(value.ToString());
        obj1.Text(found);
        obj1.SelStart(caret);
        if (found.empty()) return;
        // A value with leading blanks can be shorter than the caret once trimmed.
        obj1.SelLength(std::max(0, automation::Len(found) - caret));
    } else {
        obj1.Text(sStr);
        obj1.SelStart(caret - 1);
        obj1.SelLength(std::max(0, automation::Len(obj1.Text()) - (caret - 1)));
    }
}

}  // namespace tarvelin
