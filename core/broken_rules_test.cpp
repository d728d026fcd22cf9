#include "core/broken_rules.h"

#include <gtest/gtest.h>

#include "platform/automation/automation_error.h"

namespace {

using tarvelin::BrokenRules;

// Counts the events of one collection.
struct Events {
    explicit Events(BrokenRules& rules)
        : broken(rules.BrokenRule.Connect([this] { ++brokenCount; })),
          none(rules.NoBrokenRules.Connect([this] { ++noneCount; })) {}
    int brokenCount = 0, noneCount = 0;
    automation::Event<>::Subscription broken, none;
};

TEST(BrokenRules, BreakingTwiceAddsOnceAndRaisesOnce) {
    BrokenRules rules;
    Events events(rules);
    rules.RuleBroken("A", true);
    rules.RuleBroken("A", true);
    rules.RuleBroken("a", true);  // keys ignore case
    EXPECT_EQ(1, rules.Count());
    EXPECT_EQ(1, events.brokenCount);
}

TEST(BrokenRules, NoBrokenRulesOnlyWhenTheLastRuleGoes) {
    BrokenRules rules;
    Events events(rules);
    rules.RuleBroken("A", false);  // nothing to remove, even though empty: no event
    EXPECT_EQ(0, events.noneCount);
    rules.RuleBroken("A", true);
    rules.RuleBroken("B", true);
    EXPECT_EQ(2, events.brokenCount);
    rules.RuleBroken("A", false);
    EXPECT_EQ(1, rules.Count());
    EXPECT_EQ(0, events.noneCount);
    rules.RuleBroken("b", false);
    EXPECT_EQ(0, rules.Count());
    EXPECT_EQ(1, events.noneCount);
}

TEST(BrokenRules, EventComesAfterTheRuleIsIn) {
    BrokenRules rules;
    int countSeen = -1;
    auto sub = rules.BrokenRule.Connect([&] { countSeen = rules.Count(); });
    rules.RuleBroken("A", true);
    EXPECT_EQ(1, countSeen);
}

TEST(BrokenRules, ErrorOfASubscriberEndsTheCallSilently) {
    BrokenRules rules;
    auto sub = rules.BrokenRule.Connect([] { automation::RaiseError(5); });
    EXPECT_NO_THROW(rules.RuleBroken("A", true));
    EXPECT_EQ(1, rules.Count());
}

TEST(BrokenRules, TextListsEveryRuleAfterALineBreak) {
    BrokenRules rules;
    EXPECT_EQ("", rules.BrokenRulesText());
    rules.RuleBroken("A", true);
    rules.RuleBroken("B", true);
    EXPECT_EQ("\r\nA\r\nB", rules.BrokenRulesText());
}

TEST(BrokenRules, ItemByPositionOrKeyAndKeyText) {
    BrokenRules rules;
    rules.RuleBroken("A", true);
    rules.RuleBroken("B", true);
    auto a = rules.Item("A");
    ASSERT_TRUE(a);
    EXPECT_EQ("A", a->Rule());
    EXPECT_EQ(a, rules.Item(1));
    EXPECT_EQ("B", rules.Item(2)->Rule());
    EXPECT_EQ(":A", rules.Key(a));
    EXPECT_EQ(nullptr, rules.Item(":A"));
    EXPECT_EQ(nullptr, rules.Item(0));
    EXPECT_EQ(nullptr, rules.Item(3));
    EXPECT_EQ(nullptr, rules.Item(automation::Variant(automation::Null)));
    ASSERT_EQ(2u, rules.NewEnum().size());
    EXPECT_EQ("B", rules.NewEnum()[1]->Rule());
}

TEST(BrokenRules, ClearRaisesNothing) {
    BrokenRules rules;
    Events events(rules);
    rules.RuleBroken("A", true);
    rules.Clear();
    EXPECT_EQ(0, rules.Count());
    EXPECT_EQ(0, events.noneCount);
}

TEST(BrokenRules, AddExistingKeepsTheObjectAndRefusesADuplicateKey) {
    BrokenRules rules;
    Events events(rules);
    auto rule = std::make_shared<tarvelin::BrokenRule>();
    rule->Rule("X");
    EXPECT_TRUE(rules.AddExisting(rule, "k"));
    EXPECT_FALSE(rules.AddExisting(rule, "K"));
    EXPECT_FALSE(rules.AddExisting(nullptr));
    EXPECT_EQ(1, rules.Count());
    EXPECT_EQ(rule, rules.Item("k"));
    EXPECT_EQ(0, events.brokenCount);
}

TEST(BrokenRules, UnkeyedItemCannotBeRemovedButItsCopyCan) {
    BrokenRules rules;
    auto rule = std::make_shared<tarvelin::BrokenRule>();
    rule->Rule("A");
    EXPECT_TRUE(rules.AddExisting(rule));
    rules.RuleBroken("A", false);
    EXPECT_EQ(1, rules.Count());

    auto copy = rules.CopyMe();
    Events events(*copy);
    ASSERT_EQ(1, copy->Count());
    EXPECT_NE(rule, copy->Item(1));  // a copy of the item, not the item
    EXPECT_EQ("A", copy->Item("A")->Rule());
    copy->RuleBroken("A", false);
    EXPECT_EQ(0, copy->Count());
    EXPECT_EQ(1, events.noneCount);
    EXPECT_EQ(1, rules.Count());
}

TEST(BrokenRule, CopyAndClear) {
    tarvelin::BrokenRule rule;
    EXPECT_EQ("", rule.Rule());
    rule.Rule("R");
    auto copy = rule.CopyMe();
    rule.Clear();
    EXPECT_EQ("", rule.Rule());
    EXPECT_EQ("R", copy->Rule());
}

}  // namespace
