/*
 * Turns the first seven digits of a personal numeric code into the holder's sex and birth date.
 */
#include "business/personal_code.h"

#include "platform/automation/ole_date.h"

namespace tarvelin {

PersonalCodeHolder HolderFromCode(const std::string& code) {
    const int first = code[0] - '0';
    int year = 2000;  // a first digit of 9: the year 0, which the date reads as 2000
    const int within = std::stoi(code.substr(1, 2));
    if (first == 1 || first == 2 || first == 7 || first == 8) year = 1900 + within;
    if (first == 3 || first == 4) year = 1800 + within;
    if (first == 5 || first == 6) year = 2000 + within;
    const int month = std::stoi(code.substr(3, 2));
    const int day = std::stoi(code.substr(5, 2));
    // For "1850101…", the first digit 1 gives sex 1 and the year 1900+85; with month 01 and day 01
    // the result is 1 January 1985.
    return {first % 2 == 1 ? 1 : 2, automation::DateSerial(year, month, day)};
}

}  // namespace tarvelin
