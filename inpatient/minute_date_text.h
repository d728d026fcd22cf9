// The stay dates of the sheet lists to the minute: the text Format(..., 'dd/mm/yyyy hh:nn')
// writes is read back by that one form, never by the installation's date settings. Pure
// functions: any thread.
#pragma once

#include <string_view>

#include "platform/automation/variant.h"

namespace tarvelin {

// The date of a "dd/mm/yyyy hh:nn" text (exactly two-digit day, month, hour and minute,
// four-digit year). Null raises 94; any other text or value raises 13.
automation::OleDate MinuteDateFromText(const automation::Variant& value);

}  // namespace tarvelin
