#include "platform/automation/collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/event.h"
#include "platform/automation/strings.h"
#include "testing/automation_error_test_util.h"

using namespace automation;

namespace {

using test_support::ErrorNumberOf;

TEST(Collection, PositionsKeysAndErrors) {
    Collection<std::string> c;
    c.Add("a", ":1");
    c.Add("b");
    c.Add("c", "Șir");
    EXPECT_EQ(3, c.Count());
    EXPECT_EQ("a", c.Item(1));
    EXPECT_EQ("c", c.Item("șIR"));
    EXPECT_EQ(errors::kDuplicateKey, ErrorNumberOf([&] { c.Add("x", "șir"); }));
    EXPECT_EQ(3, c.Count());
    EXPECT_EQ(errors::kInvalidProcedureCall, ErrorNumberOf([&] { c.Item("nope"); }));
    EXPECT_EQ(errors::kSubscriptOutOfRange, ErrorNumberOf([&] { c.Item(4); }));
    EXPECT_EQ(errors::kInvalidProcedureCall, ErrorNumberOf([&] { c.Remove("nope"); }));
    EXPECT_EQ(errors::kInvalidProcedureCall, ErrorNumberOf([&] { c.Remove(0); }));
    EXPECT_EQ(nullptr, c.Find("nope"));
    c.Remove(":1");
    EXPECT_EQ("b", c.Item(1));
    EXPECT_EQ("c", c.Item("ȘIR"));  // keys survive the shift of positions
    std::vector<std::string> order(c.begin(), c.end());
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), order);
}

// Keys compare folded whatever their length (the hash folds eight bytes at a time) and
// wherever a letter beyond ASCII sits; equal keys always hash alike.
TEST(Collection, KeysFoldAtEveryLengthAndPosition) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"", "", true},
        {"IdMedic", "idmedic", true},
        {"ABCDEFGH", "abcdefgh", true},     // one whole word
        {"ABCDEFGHI", "abcdefghi", true},   // a word and a tail
        {"ABCDEFGHI", "abcdefghj", false},  // differ in the tail only
        {"abcdefgh", "abcdefgh ", false},   // a longer ASCII text
        {"@[`{", "@[`{", true},             // neighbours of the letters stay apart
        {"@[`{", "`{@[", false},
        {"Ziua Ș", "ziua ș", true},  // beyond ASCII after ASCII
        {"Șir lung de opt+", "șIR LUNG DE OPT+", true},
        {"Șir", "Sir", false},
        {"Campul este obligatoriu!", "CAMPUL ESTE OBLIGATORIU!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(c.equal, EqualsText(c.a, c.b));
        EXPECT_EQ(c.equal, FoldedEqual(c.b, c.a));
        if (c.equal) {
            EXPECT_EQ(FoldedHash(c.a), FoldedHash(c.b));
        }
        Collection<int> keyed;
        keyed.Add(1, c.a);
        EXPECT_EQ(c.equal, keyed.Exists(c.b));
    }
}

TEST(Event, OrderReentrancyAndReferenceArguments) {
    Event<int&> ev;
    ev.Raise(*std::make_unique<int>(0));  // no subscriber: allowed
    std::vector<int> seen;
    Event<int&>::Token second = 0;
    ev.Subscribe([&](int& v) {
        seen.push_back(1);
        v += 1;
        ev.Unsubscribe(second);  // removing a later handler while raising skips it
    });
    second = ev.Subscribe([&](int&) { seen.push_back(2); });
    int value = 0;
    ev.Raise(value);
    EXPECT_EQ((std::vector<int>{1}), seen);
    EXPECT_EQ(1, value);

    Event<bool> nested;
    int depth = 0;
    auto sub = nested.Connect([&](bool again) {
        ++depth;
        if (again) nested.Raise(false);
    });
    nested.Raise(true);
    EXPECT_EQ(2, depth);
    sub.Reset();
    nested.Raise(true);
    EXPECT_EQ(2, depth);
}

TEST(Strings, CountCharactersNotBytes) {
    const std::string s = "Ștefan Țară";
    EXPECT_EQ(11, Len(s));
    EXPECT_EQ("Ște", Left(s, 3));
    EXPECT_EQ("ară", Right(s, 3));
    EXPECT_EQ("Țar", Mid(s, 8, 3));
    EXPECT_EQ("", Mid(s, 20));
    EXPECT_EQ(8, InStr(s, "Ț"));
    EXPECT_EQ(8, InStr(1, s, "ța", true));
    EXPECT_EQ("ȘTEFAN ȚARĂ", UCase(s));
    EXPECT_EQ("ștefan țară", LCase(s));
    EXPECT_EQ("a b", Trim("  a b  "));
    EXPECT_EQ((std::vector<std::string>{"1", "x", ""}), Split("1|x|", "|"));
    EXPECT_TRUE(Split("", "|").empty());
    EXPECT_EQ("a-b", Replace("a||b", "||", "-"));
}

}  // namespace
