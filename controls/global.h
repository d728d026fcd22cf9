// The controls' shared procedures: the locale's separators, a date as the controls write
// it, the key filter of every number box, and the search as the user types of a list-bound
// combo. They keep no state; the locale is LocaleInfo::Current(). GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "controls/data_combo_editor.h"
#include "controls/data_combo_rows.h"
#include "platform/automation/variant.h"

namespace quillet {

// The user locale's decimal separator ("," in Romanian, "." in US English).
std::string GetDecimalSeparator();
// The user locale's date separator ("." in Romanian, "/" in US English; "." where the
// locale's short date form is no numeric one that can be typed back, see LocaleInfo).
std::string GetDateSeparator();

// A date as day and month of two digits and the year without leading zeros, joined by the
// date separator, in the order the locale reads dates (day first in Romanian, "05.03.2024";
// month first in US English, "03/05/2024"), so that the text reads back as the same date.
// A text is read as a date by the locale's rules; a date value is taken as it is.
// 13 (type mismatch) when the argument cannot be read as a date.
std::string FormatDateText(const automation::Variant& date);

// Whether a key types the decimal point of a number box: "." or the locale's decimal
// separator (the comma in Romanian), which the box shows and a user types back.
bool IsDecimalPointKey(int16_t keyCode);

// The key filter of a number box: the key code to let through for key `keyCode` typed with
// `caret` characters before the caret into `text`, `decimals` decimals allowed; 0 swallows
// the key. A decimal point key is answered with the locale's decimal separator, which is
// the decimal point of every edited number text.
// Precisely: "-" (45) when the caret is at 0 and the text holds no "-"; "." (46), or the
// locale's decimal separator, when the caret is past 0, decimals are allowed, the text
// holds no decimal separator, the character before the caret is no "-" and at most
// `decimals` characters follow the caret; a digit unless the caret stands after the
// separator with `decimals` digits behind it already. Any other key, "," where it is the
// grouping separator, 0.
int16_t FilterNumericKey(int16_t caret, int16_t keyCode, const std::string& text, uint8_t decimals);

// Whether a typed character takes part in a search: the space, letters (either case), digits
// and the ASCII signs ` ~ ! @ # $ % ^ & * ( ) _ + - = { } [ ] : ; " ' , . / \ < > ? |.
bool IsSearchableChar(int16_t& keyAscii);

// The search as the user types in a list-bound combo, for one typed key: completes the
// text to the first row whose list field begins with what was typed (compared literally,
// ignoring case), selecting the completion, or undoes a key that continues no row.
// Backspace moves the start of the completion left, Esc is swallowed, an apostrophe is
// typed as "`"; a locked combo is left alone. `keyAscii` is set to 0 when the key was
// handled; `previousText` is the text the combo showed before the key. Errors of the combo
// or the rows reach the caller.
void DataComboAutoComplete(int16_t& keyAscii, DataComboEditor& combo, DataComboRows& rows,
                           std::string& previousText);

}  // namespace quillet
