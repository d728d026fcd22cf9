/*
 * Checks HolderFromCode against one table of codes: each first digit from 1 to 8 with its century
 * and sex, two codes that start with 9, and a month and a day past their range.
 */
#include "business/personal_code.h"

#include <gtest/gtest.h>

#include "platform/automation/ole_date.h"

namespace tarvelin {
namespace {

using automation::DateSerial;

TEST(PersonalCodeTest, FirstDigitGivesSexAndCenturyAndTheRestTheDate) {
    // Each case holds a code and the sex and birth date it must yield; digits after the seventh
    // never affect the result.
    struct Case {
        const char* code;
        int32_t sex;
        automation::OleDate birth;
    } cases[] = {
        {"1850101125801", 1, DateSerial(1985, 1, 1)},
        {"2850101125801", 2, DateSerial(1985, 1, 1)},
        {"3450620125801", 1, DateSerial(1845, 6, 20)},
        {"4450620125801", 2, DateSerial(1845, 6, 20)},
        {"5050315125801", 1, DateSerial(2005, 3, 15)},
        {"6050315125801", 2, DateSerial(2005, 3, 15)},
        {"7700101125801", 1, DateSerial(1970, 1, 1)},
        {"8700101125801", 2, DateSerial(1970, 1, 1)},
        // A foreign resident's 9: the year 2000, whatever digits 2 and 3 say.
        {"9850101125804", 1, DateSerial(2000, 1, 1)},
        {"9080504123452", 1, DateSerial(2000, 5, 4)},
        // Month 13 and day 32 carry over as DateSerial does.
        {"1851301125801", 1, DateSerial(1986, 1, 1)},
        {"1850132125801", 1, DateSerial(1985, 2, 1)},
    };
    for (const Case& c : cases) {
        // One test walks all the cases, so the trace tags any failing check with its code.
        SCOPED_TRACE(c.code);
        const PersonalCodeHolder holder = HolderFromCode(c.code);
        EXPECT_EQ(holder.sex, c.sex);
        EXPECT_EQ(holder.birth, c.birth);
    }
}

}  // namespace
}  // namespace tarvelin
