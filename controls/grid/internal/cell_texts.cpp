/*
 * Turns row-set values into the texts that grid cells show, and reads selection values back.
 * FormatFor is a pure table from a column's control kind and subtype to a CellFormat for each
 * rule. The formatting members then build that text: the number and date ones go through the
 * shared locale pointer, the others are static. SelectionText splits an "id|text" value. It first
 * tries a quick inline parse of a short numeric identifier, then FindBar's eight-byte scan, and
 * last a general Variant conversion.
 */
#include "controls/grid/internal/cell_texts.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace quillet {

using automation::RaiseError;
using automation::Variant;

namespace {

// The first "|" in [from, last), or last; `first` starts the value. Eight bytes at a
// time: a byte loop mispredicts its exit on nearly every value of a binding.
const char* FindBar(const char* first, const char* from, const char* last) {
    // The word scan relies on byte order: with little-endian loads, the lowest-addressed byte is
    // the lowest in the word, so the trailing-zero count divided by eight gives the byte's offset.
    // Other targets use only the byte loop below.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = kOnes * 0x80, kBars = kOnes * '|';
        // Bytes equal to "|" become zero; the lowest flagged byte is the first zero one.
        const auto bars = [&](uint64_t w) {
            w ^= kBars;
            // The zero-byte test: a flagged byte can only be wrong above a true zero byte because
            // of a borrow, so the lowest flag is always exact.
            return (w - kOnes) & ~w & kHigh;
        };
        for (; last - from >= 8; from += 8) {
            uint64_t w;
            std::memcpy(&w, from, 8);
            if (const uint64_t hit = bars(w)) return from + (std::countr_zero(hit) >> 3);
        }
        // With under eight bytes left, it rereads the value's last eight bytes rather than reading
        // past `last`. This needs at least eight bytes in the whole value so that `tail` stays
        // within it. Shorter values fall through to the byte loop.
        if (from != last && last - first >= 8) {
            // The last eight bytes of the value, those before `from` made no match.
            const char* const tail = last - 8;
            const int skip = static_cast<int>(from - tail);  // 1..7
            uint64_t w;
            std::memcpy(&w, tail, 8);
            // Bytes of the window before `from` are forced to 0xFF, which the XOR turns nonzero,
            // so they are never flagged. Example: a 12-byte value after one word gives tail =
            // first+4 and skip = 4, so only the last four bytes are tested.
            const uint64_t hit = bars(w | ((uint64_t{1} << (8 * skip)) - 1));
            return hit ? tail + (std::countr_zero(hit) >> 3) : last;
        }
    }
    while (from != last && *from != '|') ++from;
    return from;
}

}  // namespace

// Columns whose combination has no entry get None, so the cell keeps its text.
CellFormat CellTexts::FormatFor(const ColumnDef& d, CellRule rule) {
    switch (rule) {
        case CellRule::Binding:
            switch (d.TipControl) {
                case eControlPersonal:
                    switch (d.ControlPersonalTip) {
                        case eText:
                            return CellFormat::Plain;
                        case eData:
                            return CellFormat::Date;
                        case eSelect:
                            return CellFormat::Selection;
                        case eNumar:
                            return CellFormat::Number;
                        default:
                            return CellFormat::None;
                    }
                case eComboBx:
                case eDbCombo:
                    return CellFormat::Selection;
                case eCheckBx:
                    return CellFormat::CheckText;
                case eCont:
                    return CellFormat::Plain;
                default:
                    return CellFormat::None;
            }
        case CellRule::NumbersAndTotals:
            // Only the subtype counts here, so any column whose subtype is eNumar gets a number,
            // whatever its control kind.
            return d.ControlPersonalTip == eNumar ? CellFormat::Number : CellFormat::Plain;
        case CellRule::Plain:
            return CellFormat::Plain;
        case CellRule::AfterSelection:
        case CellRule::AfterFocusLoss:
            switch (d.TipControl) {
                case eComboBx:
                    return CellFormat::Selection;
                case eCheckBx:
                    return CellFormat::CheckBoolean;
                case eControlPersonal:
                    switch (d.ControlPersonalTip) {
                        case eData:
                            return CellFormat::Date;
                        case eNumar:
                            return CellFormat::Number;
                        case eText:
                            return CellFormat::Plain;
                        default:  // eSelect, eNimic: the whole value, after a selection only
                            return rule == CellRule::AfterSelection ? CellFormat::Plain
                                                                    : CellFormat::None;
                    }
                default:  // eCont, eDbCombo keep their cells
                    return CellFormat::None;
            }
    }
    return CellFormat::None;
}

std::string CellTexts::Number(const Variant& v, int decimals) const {
    // Null shows as zero with the column's decimals, while an empty string leaves the cell empty.
    if (v.IsNull()) return locale_->FormatNumber(0, decimals);
    if (v.IsString() && std::get<std::string>(v.Raw()).empty()) return {};
    return locale_->FormatNumber(locale_->ToNumber(v), decimals);
}

std::string CellTexts::Date(const Variant& v) const {
    if (v.IsNull()) return {};
    automation::OleDate d;
    if (v.IsString()) {
        const auto& s = std::get<std::string>(v.Raw());
        if (s.empty()) return {};
        // The locale's own date reading is tried first, and the Variant's general conversion only
        // when it fails.
        if (!locale_->ParseDate(s, d)) d = v.ToDate();
    } else {
        d = v.ToDate();
    }
    return d.value == 0 ? std::string() : locale_->FormatCellDate(d);
}

std::string CellTexts::Plain(const Variant& v) {
    return v.IsNull() ? std::string() : v.ToString();
}

std::string CellTexts::Check(const Variant& v, bool asBoolean) {
    // The text form is kept only for non-Boolean values read without `asBoolean`.
    if (v.IsNull()) return "False";
    if (asBoolean || v.Type() == automation::VarType::Boolean)
        return v.ToBoolean() ? "True" : "False";
    return v.ToString();
}

std::string_view CellTexts::SelectionText(std::string_view value, int32_t& id) {
    const char* const first = value.data();
    const char* const last = first + value.size();
    // Mostly a "-" and up to nine digits run up to the first bar (no overflow, read as
    // from_chars reads them), and one scan reads both.
    const char* bar = first;
    const bool negative = bar != last && *bar == '-';
    if (negative) ++bar;
    const char* const digits = bar;
    uint32_t number = 0;
    // At most nine digits can't overflow: 999999999 fits int32. A tenth digit stops the loop short
    // of the bar and sends the value to the general path.
    while (bar != last && bar - digits < 9 && static_cast<unsigned char>(*bar - '0') < 10)
        number = number * 10 + static_cast<uint32_t>(*bar++ - '0');
    // Fast path: example "-42|Name|x" sets id = -42 with the bar at offset 3.
    if (bar != digits && bar != last && *bar == '|') {
        id = negative ? -static_cast<int32_t>(number) : static_cast<int32_t>(number);
    } else {
        // The general path: no bar at all raises a type mismatch, so callers must pass "id|text"
        // values.
        bar = FindBar(first, first, last);
        if (bar == last)
            RaiseError(
                automation::errors::kTypeMismatch,
                "Type mismatch: the selection value \"" + std::string(value) + "\" has no \"|\"");
        const auto res = std::from_chars(first, bar, id);
        // from_chars must consume the whole identifier. Leading blanks, a bare "-" or an
        // out-of-range number fall back to the Variant conversion.
        if (res.ec != std::errc() || res.ptr != bar || bar == first)
            id = Variant(std::string(first, bar)).ToLong();  // Basic's reading: blanks, "&H"
    }
    // The returned view points into `value`, so that storage must outlive it. "-42|Name|x" yields
    // "Name", and "5|" yields an empty view.
    const char* const next = FindBar(first, bar + 1, last);
    return std::string_view(bar + 1, static_cast<size_t>(next - bar - 1));
}

double CellTexts::ReadNumber(const std::string& text, bool emptyIsZero) const {
    // Only text that is empty or all blanks counts as zero. Anything else goes to the locale's
    // reading.
    if (emptyIsZero && automation::Trim(text).empty()) return 0;
    return locale_->ReadNumber(text);
}

}  // namespace quillet
