// TypedValue: the value of the typed value editor ControlPersonal without its widgets:
// the type, the stored value and selection identifier, the number of decimals and digit
// grouping, how a value is stored and read back by type, and the texts the editor shows
// (the value itself, while a number is edited, after the edit). Numbers and dates are
// written and read by LocaleInfo::Current(). Owned by one control; GUI thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "controls/enums.h"
#include "platform/automation/variant.h"

namespace quillet {

class TypedValue {
  public:
    TipData Type() const { return type_; }
    // Takes the type and clears the value to the new type's empty value (Clear).
    void SetType(TipData type);
    bool IsKnownType() const;

    uint8_t Decimals() const { return decimals_; }
    void SetDecimals(uint8_t decimals) { decimals_ = decimals; }
    bool Grouping() const { return grouping_; }
    void SetGrouping(bool grouping) { grouping_ = grouping; }

    // What the editor's value reads: Text the text ("" for Null); Data a date or Null;
    // Selectie the identifier, "|" and the display text; Numar the number (the Integer 0
    // for Null or ""); Empty for an unknown type.
    automation::Variant Read() const;
    // Stores a value by type: Selectie splits "id|text" ("" is "0|"; 9 without "|", 13 for
    // an id that is no number, after the text was stored); Data keeps Null for Null, Empty
    // and the zero date and reads a text by the locale's rules (13 when it is no date);
    // Text and Numar keep the value as it is.
    void Store(const automation::Variant& value);
    // The empty value of the type: Text "", Data Null, Selectie "" with id 0, Numar Integer 0.
    void Clear();

    const automation::Variant& Stored() const { return stored_; }
    int32_t SelectionId() const { return selectionId_; }
    // Data: the stored date, nullopt when it is Null.
    std::optional<automation::OleDate> Date() const;

    // The text shown for the stored value: Text the text ("" for Null), Selectie the display
    // text, Numar the number with the decimals, grouped when Grouping() (0 for Null or "";
    // 13 for a text that is no number), "" otherwise. It is also the text after an edit.
    std::string DisplayText() const;
    // Numar: the number redrawn with the decimals and the locale's grouping when `grouping`
    // (NrZecimale and AfisezFormat show it so); a conversion error for a value that is no
    // number, Null and "" included.
    std::string NumberText(bool grouping) const;
    // Numar: the text while the number is edited: "" for a zero value, else the number with
    // the decimals, no grouping and the locale's decimal separator.
    std::string FocusText() const;

    // The value a typed text stores, by type: Text the text (Null for ""), Selectie "0|"
    // and the text, Numar the Integer 0 for "" or "-" and the number read by the locale's
    // rules; nullopt for a number text that does not read as a number.
    std::optional<automation::Variant> ValueOfTypedText(const std::string& text) const;

  private:
    TipData type_ = TipData::Text;
    uint8_t decimals_ = 0;
    bool grouping_ = false;
    automation::Variant stored_;
    int32_t selectionId_ = 0;
};

}  // namespace quillet
