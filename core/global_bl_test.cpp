// The shared procedures that need no database: the live-object registry, the Jet date
// literal, the personal-code check.
#include "core/global_bl.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"

namespace {

using tarvelin::FindLiveObject;
using tarvelin::LiveObjects;
using tarvelin::RegisterLiveObject;
using tarvelin::UnregisterLiveObject;
using Ids = std::vector<std::intptr_t>;

// The registry is per thread: each case runs on a thread of its own, from a fresh state.
template <class F>
void OnFreshThread(F f) {
    std::thread(f).join();
}

TEST(LiveObjects, KeepsIdentitiesSortedAndFindsThemByIndex) {
    OnFreshThread([] {
        EXPECT_EQ(-1, FindLiveObject(100));  // nothing registered yet
        UnregisterLiveObject(100);
        EXPECT_TRUE(LiveObjects().empty());
        EXPECT_EQ(-1, RegisterLiveObject(500));
        EXPECT_EQ(-1, RegisterLiveObject(100));
        EXPECT_EQ(-1, RegisterLiveObject(300));
        EXPECT_EQ((Ids{100, 300, 500}), LiveObjects());
        EXPECT_EQ(1, FindLiveObject(300));
        EXPECT_EQ(-1, FindLiveObject(200));
        EXPECT_EQ(2, RegisterLiveObject(500));  // registered already: its index, no change
        EXPECT_EQ((Ids{100, 300, 500}), LiveObjects());
        UnregisterLiveObject(200);  // not registered: no change
        UnregisterLiveObject(100);
        EXPECT_EQ((Ids{300, 500}), LiveObjects());
        EXPECT_EQ(0, FindLiveObject(300));
    });
}

TEST(LiveObjects, EmptyStateKeepsOneZeroElementAndReusesIt) {
    OnFreshThread([] {
        RegisterLiveObject(700);
        UnregisterLiveObject(700);
        EXPECT_EQ((Ids{0}), LiveObjects());
        EXPECT_EQ(-1, FindLiveObject(0));  // 0 is no identity, in every state
        EXPECT_EQ(-1, FindLiveObject(700));
        RegisterLiveObject(900);
        EXPECT_EQ((Ids{900}), LiveObjects());
        EXPECT_EQ(-1, RegisterLiveObject(0));  // never registered
        EXPECT_EQ((Ids{900}), LiveObjects());
    });
}

// Removals in a row (a list destroyed at once) are seen by every later look-up.
TEST(LiveObjects, RemovalsInARowAreSeenByEveryLookUp) {
    OnFreshThread([] {
        for (std::intptr_t a = 100; a <= 500; a += 100) RegisterLiveObject(a);
        UnregisterLiveObject(100);
        UnregisterLiveObject(300);
        UnregisterLiveObject(300);  // twice: removed once
        EXPECT_EQ(-1, FindLiveObject(300));
        EXPECT_EQ(1, FindLiveObject(400));
        UnregisterLiveObject(200);
        EXPECT_EQ(-1, RegisterLiveObject(200));  // removed, then back
        EXPECT_EQ((Ids{200, 400, 500}), LiveObjects());
        for (std::intptr_t a : {200, 400, 500}) UnregisterLiveObject(a);
        EXPECT_EQ((Ids{0}), LiveObjects());
    });
}

TEST(LiveObjects, SignedOrderPutsHighAddressesFirst) {
    OnFreshThread([] {
        const std::intptr_t high = INTPTR_MIN + 16;  // the top bit set: negative when signed
        RegisterLiveObject(300);
        RegisterLiveObject(high);
        RegisterLiveObject(-5);
        EXPECT_EQ((Ids{high, -5, 300}), LiveObjects());
        EXPECT_EQ(0, FindLiveObject(high));
    });
}

TEST(LiveObjects, EachThreadHasItsOwnRegistry) {
    OnFreshThread([] {
        RegisterLiveObject(42);
        OnFreshThread([] { EXPECT_EQ(-1, FindLiveObject(42)); });
        EXPECT_EQ(0, FindLiveObject(42));
    });
}

TEST(FormatSqlDate, MonthDayYearWithoutLeadingZeros) {
    const automation::OleDate march5 = automation::DateSerial(2009, 3, 5);
    EXPECT_EQ("#3/5/2009#", tarvelin::FormatSqlDate(march5));
    EXPECT_EQ("#3/5/2009 23:59:59#", tarvelin::FormatSqlDate(march5, true));
    // The time of day is dropped, even just before midnight.
    const automation::OleDate late{automation::DateSerial(2010, 12, 31).value + 0.99999};
    EXPECT_EQ("#12/31/2010#", tarvelin::FormatSqlDate(late));
    EXPECT_EQ("#1/1/1800#", tarvelin::FormatSqlDate(automation::OleDate{-36522.5}));
}

TEST(IsValidCNP, ControlDigitOfThirteenDigits) {
    struct Case {
        int64_t units;
        bool valid;
    };
    const Case cases[] = {
        {1800101221144, true},   // control digit 4
        {1800101221145, false},  // wrong control digit
        {2901234567890, true},   // remainder 0
        {1000000000071, true},   // remainder 10: valid exactly with a 1
        {1000000000070, false},
        {180010122114, false},    // 12 digits (a code beginning with 0)
        {18001012211440, false},  // 14 digits
        {0, false},
        {-1800101221144, false},  // negative: no error, not a code
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, tarvelin::IsValidCNP(automation::Currency::FromUnits(c.units)))
            << c.units;
    // A fractional value is not a code either.
    EXPECT_FALSE(tarvelin::IsValidCNP(automation::Currency{18001012211440001}));
    EXPECT_TRUE(tarvelin::IsValidCNP(automation::CCur(automation::Variant("1800101221144"))));
}

TEST(Modulo, SignOfTheDividend) {
    EXPECT_EQ(4, tarvelin::Modulo(246, 11));
    EXPECT_EQ(-4, tarvelin::Modulo(-246, 11));
    EXPECT_EQ(0, tarvelin::Modulo(INT32_MIN, -1));
    try {
        tarvelin::Modulo(1, 0);
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(11, e.Number());
    }
}

}  // namespace
