// What a valid personal numeric code tells of its holder, as both case sheets derive it
// when the code is typed: the sex (1 for an odd first digit, 2 for an even one) and the
// birth date (the century from the first digit: 1, 2, 7, 8 the 1900s, 3, 4 the 1800s, 5,
// 6 the 2000s; any other first digit gives the year 2000 whatever digits 2 and 3 say;
// then digits 2-3 the year, 4-5 the month, 6-7 the day, out-of-range months and days
// carried over as the platform's DateSerial does).
//
// Pure functions of a code that passed the validity check; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/variant.h"

namespace tarvelin {

struct PersonalCodeHolder {
    int32_t sex;
    automation::OleDate birth;
};

PersonalCodeHolder HolderFromCode(const std::string& code);

}  // namespace tarvelin
