#include "business/change_history.h"

#include "business/istoric_modificari.h"

namespace tarvelin {

namespace {
using automation::Variant;

bool IsText(const Variant& v) {
    return v.IsString();
}
}  // namespace

// Null equals only Null and Empty only Empty; when either side is a string, both compare as text;
// otherwise both compare as doubles.
bool SameColumnValue(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    if (IsText(a) || IsText(b)) return a.ToString() == b.ToString();
    return a.ToDouble() == b.ToDouble();
}

std::optional<HistoryEntry> CompareForHistory(const HistoryField& field, const Variant& stored,
                                              const Variant& property) {
    const auto text = [](const Variant& v) { return IstoricModificari::ValueText(v); };
    switch (field.kind) {
        case HistoryKind::Plain:
            if (stored.IsNull() || SameColumnValue(stored, property)) return std::nullopt;
            return HistoryEntry{text(stored), text(property)};
        case HistoryKind::IdentifierWithBlank: {
            // The blank replaces a stored Null only for the comparison; the old text stays empty
            // for it.
            const Variant old = stored.IsNull() ? field.blank : stored;
            if (SameColumnValue(old, property)) return std::nullopt;
            return HistoryEntry{
                stored.IsNull() ? std::string() : text(stored),
                SameColumnValue(property, field.blank) ? std::string() : text(property)};
        }
        case HistoryKind::Text: {
            const Variant old = stored.IsNull() ? field.blank : stored;
            if (SameColumnValue(old, property)) return std::nullopt;
            return HistoryEntry{text(old), text(property)};
        }
        case HistoryKind::ZeroDate: {
            const Variant zero(automation::OleDate{});
            const Variant old = stored.IsNull() ? zero : stored;
            if (SameColumnValue(old, property)) return std::nullopt;
            return HistoryEntry{stored.IsNull() ? std::string() : text(stored),
                                SameColumnValue(property, zero) ? std::string() : text(property)};
        }
        case HistoryKind::YesNoCode: {
            if (stored.IsNull()) return std::nullopt;
            // The code property is recast as the Yes/No column holds it: 1 becomes -1 (True), and
            // any other value, such as 2, becomes 0.
            const Variant compared(property.ToLong() == 1 ? -1 : 0);
            if (SameColumnValue(stored, compared)) return std::nullopt;
            return HistoryEntry{text(Variant(stored.ToBoolean())), text(compared)};
        }
    }
    // Reached only for a kind outside the cases above, which then logs nothing.
    return std::nullopt;
}

}  // namespace tarvelin
