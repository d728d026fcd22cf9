// The typing of a date without a widget: the digit buffer's moves and arrows, and what a
// date typed through every event gives.
#include "controls/date_typing.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/clock_date.h"
#include "controls/time_zone_test_util.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/ole_date.h"

namespace quillet {
namespace {

using Arrow = DateTyping::Arrow;

QDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return ClockDate(QDate(year, month, day), QTime(hour, minute));
}

std::string Text(const std::optional<QDateTime>& value) {
    return value ? value->toString("yyyy-MM-dd HH:mm").toStdString() : "Null";
}

// A typing from the moment its field got the focus. Keys: digits and separators as typed,
// "\b" Backspace, L Left, R Right, H Home, E End, U Up, d m y h a click on the day, month,
// year or hour, F the host setting 20.03.2022, K k the check box ticked or unticked, T the
// focus leaving (Tab, Enter).
struct Typed {
    explicit Typed(bool withMinutes, std::optional<QDateTime> start = std::nullopt) {
        typing.SetWithMinutes(withMinutes);
        typing.SetValue(start);
        typing.FocusIn();
    }
    void Keys(const std::string& keys) {
        for (const char k : keys) {
            switch (k) {
                case 'L':
                    typing.Left();
                    break;
                case 'R':
                    typing.Right();
                    break;
                case 'H':
                    typing.Home();
                    break;
                case 'E':
                    typing.End();
                    break;
                case 'U':
                    typing.Step(1);
                    break;
                case 'd':
                    typing.Click(DateTyping::kDay);
                    break;
                case 'm':
                    typing.Click(DateTyping::kMonth);
                    break;
                case 'y':
                    typing.Click(DateTyping::kYear);
                    break;
                case 'h':
                    typing.Click(DateTyping::kHour);
                    break;
                case 'K':
                case 'k':
                    typing.Check(k == 'K');
                    break;
                case 'F':
                    typing.SetValue(At(2022, 3, 20));
                    break;
                case 'T':
                    typing.FocusOut();
                    break;
                default:
                    typing.Type(static_cast<char32_t>(k));
            }
        }
    }
    // The digits after which the active part changed.
    std::vector<int> Moves(const std::string& digits) {
        std::vector<int> moves;
        for (size_t i = 0; i < digits.size(); ++i) {
            const DateTyping::Part before = typing.ActivePart();
            typing.Type(static_cast<char32_t>(digits[i]));
            if (typing.ActivePart() != before && before != DateTyping::kNone)
                moves.push_back(static_cast<int>(i) + 1);
        }
        return moves;
    }
    DateTyping typing;
};

class DateTypingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Today: the 30th of a month of 30 days.
        automation::SetClockForTesting([] { return automation::DateSerial(2025, 6, 30); });
    }
    void TearDown() override { automation::SetClockForTesting({}); }
};

TEST_F(DateTypingTest, FieldEndsMoveOnAndArrowsFollowTheBuffer) {
    {
        Typed t(false);
        // Right after the focus arrives, Right arrows pass freely.
        EXPECT_EQ(t.typing.Right(), Arrow::PassSilently);
        EXPECT_EQ(t.Moves("11111111"), (std::vector<int>{2, 4}));
    }
    {
        Typed t(true);
        t.Keys("1");
        EXPECT_EQ(t.Moves("11111111111"), (std::vector<int>{1, 3, 7, 9}));
    }
    // A complete day moves on as a Right arrow does, which clears the flag; a further Right
    // is cancelled.
    Typed t(false);
    t.Keys("05");
    EXPECT_FALSE(t.typing.Typing());
    EXPECT_EQ(t.typing.Right(), Arrow::Cancel);
    EXPECT_EQ(t.typing.ActivePart(), DateTyping::kMonth);
    // Skipping the rest of the month pads it with "X".
    t.Keys("3");
    EXPECT_EQ(t.typing.Right(), Arrow::PassSilently);
    EXPECT_EQ(t.typing.Buffer(), "053X");
    // Left goes back one part: "X" dropped, then cut to the previous part's start.
    EXPECT_EQ(t.typing.Left(), Arrow::PassSilently);
    EXPECT_EQ(t.typing.Buffer(), "");
    EXPECT_EQ(t.typing.Left(), Arrow::PassAndRaise);
}

TEST_F(DateTypingTest, LeftArrowCutsByTheMinutesSetting) {
    struct Case {
        const char* keys;
        bool minutes;
        const char* after;
        DateTyping::Part part;
    } cases[] = {
        {"0503202410", true, "05032024", DateTyping::kHour},
        {"05032024", true, "0503", DateTyping::kYear},
        {"05032024", false, "05", DateTyping::kMonth},
        {"0503", false, "05", DateTyping::kMonth},
        {"053R", false, "", DateTyping::kMonth},
    };
    for (const auto& c : cases) {
        Typed t(c.minutes);
        t.Keys(c.keys);
        EXPECT_EQ(t.typing.Left(), Arrow::PassSilently) << c.keys;
        EXPECT_EQ(t.typing.Buffer(), c.after) << c.keys;
        EXPECT_EQ(t.typing.ActivePart(), c.part) << c.keys;
    }
}

// The part active is the part typed, however it was reached: the buffer is padded up to
// its start, or cut back to it.
TEST_F(DateTypingTest, TheBufferCountsFromThePartActive) {
    struct Case {
        DateTyping::Part clicked;
        bool minutes;
        const char* digits;
        const char* buffer;
        std::vector<int> moves;
    } cases[] = {
        {DateTyping::kYear, false, "2031", "XXXX2031", {}},
        {DateTyping::kYear, true, "203110", "XXXX203110", {4, 6}},
        {DateTyping::kMonth, false, "04", "XX04", {2}},
        {DateTyping::kMinute, true, "45", "XXXXXXXXXX45", {}},
    };
    for (const auto& c : cases) {
        Typed t(c.minutes);
        t.typing.Click(c.clicked);
        EXPECT_EQ(t.Moves(c.digits), c.moves) << c.digits;
        EXPECT_EQ(t.typing.Buffer(), c.buffer) << c.digits;
    }
    // After a full date, the part Left went back to is typed again from its start; End
    // starts at the last part.
    Typed t(false);
    t.Keys("05042024L1");
    EXPECT_EQ(t.typing.Buffer(), "051");
    t.Keys("E19");
    EXPECT_EQ(t.typing.Buffer(), "051X19");
}

TEST_F(DateTypingTest, ASeparatorEndsThePartUnderWay) {
    struct Case {
        const char* keys;  // the separator last
        bool minutes;
        const char* buffer;
    } cases[] = {
        {"/", false, ""},                       // nothing typed yet
        {"5/", false, "5X"},                    // a day of one digit
        {"05/", false, "05"},                   // a complete day moved on by itself
        {"053.", false, "053X"},                // a month under way
        {"0503-", false, "0503"},               // a complete month
        {"050320 ", false, "050320XX"},         // the space too
        {"05032024 ", true, "05032024"},        // a complete year, hours shown
        {"050320249:", true, "050320249X"},     // an hour under way
        {"0503202409:", true, "0503202409"},    // a complete hour
        {"05032024093x", true, "05032024093"},  // a minute under way: the last part
    };
    for (const auto& c : cases) {
        Typed t(c.minutes);
        t.Keys(c.keys);
        EXPECT_EQ(t.typing.Buffer(), c.buffer) << c.keys;
    }
    // The move a separator makes fills the part up, even after a Left arrow cleared the
    // typing flag.
    Typed t(false);
    t.Keys("5/");
    EXPECT_EQ(t.typing.Left(), Arrow::PassAndRaise);  // back to "5"
    EXPECT_FALSE(t.typing.Typing());
    t.Keys("/");
    EXPECT_EQ(t.typing.Buffer(), "5X");
    EXPECT_EQ(t.typing.ActivePart(), DateTyping::kMonth);
    // Esc goes neither into the buffer nor into the date; Backspace takes the last digit
    // back with the "X" after it, and then nothing.
    t.Keys("\x1b");
    EXPECT_EQ(t.typing.Buffer(), "5X");
    t.Keys("\b");
    EXPECT_EQ(t.typing.Buffer(), "");
    EXPECT_TRUE(t.typing.Typing());
    t.Keys("\b");
    EXPECT_EQ(t.typing.Buffer(), "");
}

TEST_F(DateTypingTest, WhatIsTypedIsTheDateStored) {
    const std::optional<QDateTime> empty,
        nov17 = At(2023, 11, 17), nov17At1015 = At(2023, 11, 17, 10, 15), jan31 = At(2024, 1, 31),
        feb29 = At(2024, 2, 29);
    struct Case {
        std::optional<QDateTime> start;
        bool minutes;
        std::string keys;
        std::string stored;
    } cases[] = {
        // A year typed into an empty date is typed into today's, however it is left.
        {empty, false, "y98T", "1998-06-30 00:00"},
        {empty, false, "y19T", "2019-06-30 00:00"},
        {empty, false, "E19T", "2019-06-30 00:00"},
        {empty, false, "RRR19T", "2019-06-30 00:00"},
        {empty, false, "y19H05T", "2019-06-05 00:00"},
        {empty, false, "y19L04T", "2019-04-30 00:00"},
        {empty, false, "y19m04T", "2019-04-30 00:00"},
        {empty, true, "y19RT", "2019-06-30 00:00"},
        {empty, false, "y199T", "Null"},
        {nov17, false, "y199T", "2023-11-17 00:00"},
        {nov17, false, "y24T", "2024-11-17 00:00"},
        {feb29, false, "y1996T", "1996-02-29 00:00"},
        // Backspace puts back the part its digit went into, and the day that digit cut.
        {nov17, false, "05.04.2024L\b6T", "2024-04-06 00:00"},
        {feb29, false, "y2023\b4T", "2024-02-29 00:00"},
        {jan31, false, "dR04\b3T", "2024-03-31 00:00"},
        {nov17At1015, true, "05.04.2024 09:31\b0T", "2024-04-05 09:30"},
        {empty, false, "05.0\b\b\bT", "Null"},
        // Up and the host's value end the part being typed.
        {nov17, false, "1U05042024T", "2024-04-05 00:00"},
        {nov17, false, "051F122024T", "2024-12-20 00:00"},
        {empty, false, "UT", "2025-06-30 00:00"},
        // The check box ends the typing: nothing is left to take back, a year half typed is
        // dropped, the next digit types the day, and an empty date ticked is today, exactly.
        {nov17, false, "05k\bT", "Null"},
        {nov17, false, "y19kT", "Null"},
        {nov17At1015, true, "y19kT", "Null"},
        {nov17, false, "05.04.2kT", "Null"},
        {nov17, false, "05k04T", "2025-06-04 00:00"},
        {empty, false, "y19KT", "2025-06-30 00:00"},
        {nov17, false, "05kK\bT", "2025-06-30 00:00"},
        // After Left, a digit typed into a later part never counts for the part gone back to;
        // the part left keeps it, as when it is left by Tab.
        {nov17, false, "m1L25T", "2023-01-25 00:00"},
        {nov17, false, "dR1L25T", "2023-01-25 00:00"},
        {nov17, false, "m1LL25T", "2023-01-25 00:00"},
        {nov17, false, "m0L12T", "2023-11-12 00:00"},
        {nov17, false, "m1L\bT", "2023-01-17 00:00"},
        {nov17, false, "m1L/04T", "2023-01-04 00:00"},
        {nov17, false, "m1T", "2023-01-17 00:00"},
        {nov17, false, "y2L04T", "2002-04-17 00:00"},
        {nov17At1015, true, "h1L1999T", "1999-11-17 01:15"},
        {empty, false, "m1L25T", "2025-01-25 00:00"},
        {nov17At1015, true, "0511202310k\b\bT", "Null"},
        {nov17, false, "m1Lk25T", "2025-06-25 00:00"},
        // A part that cannot exist restarts with its last digit.
        {nov17, false, "32T", "2023-11-02 00:00"},
        {nov17, false, "0513T", "2023-03-05 00:00"},
        {nov17At1015, true, "05.04.2024 25T", "2024-04-05 05:15"},
    };
    for (const Case& c : cases) {
        Typed t(c.minutes, c.start);
        t.Keys(c.keys);
        EXPECT_EQ(Text(t.typing.Value()), c.stored) << c.keys << " over " << Text(c.start);
    }
}

// A date is the clock's reading, whatever the zone does with that time: Bucharest skips
// 03:00-03:59 on 31.03.2024 and repeats it on 27.10.2024, Santiago skips 00:00-00:59 on
// 08.09.2024. Each is typed, stepped, set and compared as any other time.
TEST_F(DateTypingTest, ADateIsTheClocksReadingInEveryZone) {
    struct Case {
        const char* zone;
        std::optional<QDateTime> start;
        bool minutes;
        std::string keys;
        std::string stored;
    } cases[] = {
        {"Europe/Bucharest", At(2024, 3, 31, 1, 10), true, "310320240330T", "2024-03-31 03:30"},
        {"Europe/Bucharest", At(2024, 3, 31, 1, 10), true, "310320240345T", "2024-03-31 03:45"},
        {"Europe/Bucharest", At(2024, 3, 31, 1, 10), true, "310320240259T", "2024-03-31 02:59"},
        {"Europe/Bucharest", At(2024, 3, 31, 1, 10), true, "310320240415T", "2024-03-31 04:15"},
        {"Europe/Bucharest", At(2024, 10, 27), true, "271020240330T", "2024-10-27 03:30"},
        {"Europe/Bucharest", At(2024, 3, 31, 3, 30), true, "E45T", "2024-03-31 03:45"},
        {"Europe/Bucharest", At(2024, 3, 31, 2, 30), true, "hUT", "2024-03-31 03:30"},
        {"Europe/Bucharest", At(2024, 3, 31, 3, 30), true, "hUT", "2024-03-31 04:30"},
        {"Europe/Bucharest", At(2024, 3, 31, 3, 30), true, "E4\bT", "2024-03-31 03:30"},
        {"America/Santiago", std::nullopt, false, "08092024T", "2024-09-08 00:00"},
        {"America/Santiago", At(2024, 9, 7), false, "dUT", "2024-09-08 00:00"},
    };
    for (const Case& c : cases) {
        const test_support::ScopedTimeZone zone(c.zone);
        Typed t(c.minutes, c.start);
        t.Keys(c.keys);
        EXPECT_EQ(Text(t.typing.Value()), c.stored) << c.keys << " in " << c.zone;
        EXPECT_EQ(Text(t.typing.Shown()), c.stored) << c.keys << " in " << c.zone;
    }
    // A host's value in the skipped hour is a change from the hour before, and ends the part
    // half typed; a local QDateTime from a host counts by its date() and time().
    const test_support::ScopedTimeZone zone("Europe/Bucharest");
    Typed t(true, At(2024, 3, 31, 3, 30));
    t.Keys("051");
    t.typing.SetValue(At(2024, 3, 31, 3, 45));
    t.Keys("04");
    EXPECT_EQ(Text(t.typing.Value()), "2024-04-30 03:45");
    t.typing.SetValue(QDateTime(QDate(2024, 10, 27), QTime(3, 30)));
    EXPECT_EQ(Text(t.typing.Value()), "2024-10-27 03:30");
}

TEST_F(DateTypingTest, TheHostsValueIsNoChangeOfTheTyping) {
    // A value set while no part is half typed, or that leaves the date as it is, types on.
    Typed t(false, At(2023, 11, 17));
    t.Keys("05");
    t.typing.SetValue(At(2022, 3, 20));
    t.Keys("1");
    t.typing.SetValue(t.typing.Value());
    t.Keys("2");
    EXPECT_EQ(Text(t.typing.Value()), "2022-12-20 00:00");
    EXPECT_EQ(t.typing.Buffer(), "0512");
    // The digits before the host's value have nothing left to put back.
    t.Keys("\b\b\b");
    EXPECT_EQ(Text(t.typing.Value()), "2022-03-20 00:00");
    EXPECT_EQ(t.typing.Buffer(), "0");
}

}  // namespace
}  // namespace quillet
