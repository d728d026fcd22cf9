#include "controls/combo_items.h"

#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace quillet {

namespace {

constexpr int32_t kInvalidArrayIndex = 381;

}  // namespace

const std::string& ComboItems::Text(int16_t index) const {
    if (index < 0 || index >= Count()) automation::RaiseError(kInvalidArrayIndex);
    return items_[index].text;
}

int32_t ComboItems::Id(int16_t index) const {
    if (index < 0 || index >= Count()) automation::RaiseError(kInvalidArrayIndex);
    return items_[index].id;
}

void ComboItems::Add(const std::string& item, int32_t id) {
    try {
        // List positions are 16-bit: the list is full at 32767 items.
        if (items_.size() >= 32767) automation::RaiseError(automation::errors::kOverflow);
        positions_.Add(Count(), Key(id));
        items_.push_back(Item{item, id});
    } catch (const automation::AutomationError& e) {
        automation::RaiseError(e.Number(),
                               "Exista deja in combo un item cu Id-ul " + std::to_string(id) +
                                   ".\r\nFiecare item trebuie sa aiba un Id unic.",
                               "MyCombo-AddItem");
    }
}

int16_t ComboItems::Remove(int32_t id) {
    int16_t position = 0;
    try {
        position = static_cast<int16_t>(positions_.Item(Key(id)));
    } catch (const automation::AutomationError& e) {
        automation::RaiseError(
            e.Number(), "Nu exista nici un item in combo cu Id-ul " + std::to_string(id) + ".",
            "MyCombo-RemoveItem");
    }
    positions_.Remove(Key(id));
    items_.erase(items_.begin() + position);
    // The items after the removed one moved up a position.
    for (auto& p : positions_)
        if (p > position) --p;
    return position;
}

void ComboItems::Clear() {
    while (positions_.Count() > 0) positions_.Remove(1);
    items_.clear();
}

int16_t ComboItems::PositionOf(int32_t id) const {
    return static_cast<int16_t>(positions_.Item(Key(id)));
}

std::string ComboItems::TypedPrefix(const std::string& text, int32_t caret, int16_t key) {
    if (key == 8 && caret > 0) return automation::Left(text, caret - 1);
    std::string prefix = automation::Left(text, std::max(caret, 0));
    automation::AppendUtf8(prefix, static_cast<char16_t>(key));
    return prefix;
}

std::optional<int16_t> ComboItems::FindPrefix(const std::string& prefix) const {
    const std::string wanted = automation::UCase(prefix);
    const int32_t length = automation::Len(wanted);
    for (int16_t i = 0; i < Count(); ++i)
        if (automation::UCase(automation::Left(items_[i].text, length)) == wanted) return i;
    return std::nullopt;
}

}  // namespace quillet
