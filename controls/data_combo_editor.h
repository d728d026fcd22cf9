// DataComboEditor: the list-bound combo as the search-as-you-type of DataComboAutoComplete
// reaches it: its lock, its text and selection, and the name of the list's field it shows.
// The grid's list editor implements it over its widget. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

namespace quillet {

class DataComboEditor {
  public:
    virtual ~DataComboEditor() = default;
    virtual bool Locked() = 0;
    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
    // Caret position and selection length in characters. A length that reaches past the
    // end of the text selects to the end.
    virtual int32_t SelStart() = 0;
    virtual void SetSelStart(int32_t start) = 0;
    virtual int32_t SelLength() = 0;
    virtual void SetSelLength(int32_t length) = 0;
    // Replaces the selected part of the text (inserts at the caret when none is selected).
    virtual void SetSelText(const std::string& text) = 0;
    virtual std::string ListField() = 0;
};

}  // namespace quillet
