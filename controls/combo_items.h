// ComboItems: the items of the combo box with identifiers, without the widget: each item's
// text and 32-bit identifier in list order, the map of identifiers to list positions
// (keyed "<id>K", kept right when items are added and removed), and the search as the user
// types: the prefix a key forms and the first item whose text begins with it, compared
// literally without regard to case. Errors carry MyCombo's numbers, sources and texts.
// Owned by one MyCombo; GUI thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/collection.h"

namespace quillet {

class ComboItems {
  public:
    int16_t Count() const { return static_cast<int16_t>(items_.size()); }
    const std::string& Text(int16_t index) const;  // 381 outside the list
    int32_t Id(int16_t index) const;               // 381 outside the list

    // Appends an item; a duplicate identifier raises 457 (source "MyCombo-AddItem") and
    // changes nothing.
    void Add(const std::string& item, int32_t id);
    // Removes the item of an identifier and returns its former position; an identifier not
    // there raises 5 (source "MyCombo-RemoveItem") and changes nothing.
    int16_t Remove(int32_t id);
    void Clear();
    // The position of an identifier; 5 (the keyed collection's own error) when absent.
    int16_t PositionOf(int32_t id) const;

    // The prefix a typed key forms with the edit text `text` and the caret `caret`:
    // Backspace (8) after the first character drops the character before the caret; any
    // other key follows the text before the caret.
    static std::string TypedPrefix(const std::string& text, int32_t caret, int16_t key);
    // The first item whose text begins with `prefix`, ignoring case; nullopt for none.
    std::optional<int16_t> FindPrefix(const std::string& prefix) const;

  private:
    static std::string Key(int32_t id) { return std::to_string(id) + "K"; }

    struct Item {
        std::string text;
        int32_t id;
    };
    std::vector<Item> items_;
    automation::Collection<int32_t> positions_;  // ItemPositions
};

}  // namespace quillet
