#include "controls/grid/internal/formula_evaluator.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/automation/automation_error.h"

namespace quillet {
namespace {

using automation::AutomationError;
using automation::Variant;

TEST(FormulaEvaluator, ArithmeticFollowsBasicPrecedence) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1+2*3", 7},       {"(1+2)*3", 9},     {"-2^2", -4},      {"2^-1", 0.5},
        {"2^3^2", 64},      {"7\\2", 3},        {"-7\\2", -3},     {"7.6\\2", 4},
        {"7 Mod 3", 1},     {"-7 mod 3", -1},   {"10-4-3", 3},     {"8/4/2", 1},
        {"1+7 Mod 3*2", 2}, {"6\\4 Mod 2", 1},  {"--3", 3},        {".5*4", 2},
        {"1E3+1", 1001},    {"Abs(-2.5)", 2.5}, {"Int(-2.5)", -3}, {"Fix(-2.5)", -2},
        {"Round(2.5)", 2},  {"Sqr(16)+1", 5},   {"SGN(-3)", -1},   {"2,5*4", 10},
        {" ( 1 + 1 ) ", 2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FormulaEvaluator::Evaluate(c.text), c.value) << c.text;
}

TEST(FormulaEvaluator, ErrorsCarryBasicNumbers) {
    const struct {
        const char* text;
        int32_t number;
    } cases[] = {
        {"1/0", 11},   {"0/0", 6},  {"5 Mod 0", 11}, {"1\\0", 11},   {"2*", 1002}, {"(1+2", 1002},
        {"1 2", 1002}, {"", 1002},  {"1 & 2", 1002}, {"Foo(1)", 13}, {"x+1", 13},  {"Sqr(-1)", 5},
        {"Log(0)", 5}, {"0^-1", 5}, {"1E400", 6},    {"#3", 5},      {"#x#", 13},
    };
    for (const auto& c : cases) {
        try {
            FormulaEvaluator::Evaluate(c.text, [](int32_t) { return Variant(1.0); });
            ADD_FAILURE() << c.text << " did not fail";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.text << ": " << e.Description();
        }
    }
}

TEST(FormulaEvaluator, ReferencesAreBoundAsNumbers) {
    std::map<int32_t, Variant> fields{{3, Variant(2.5)},
                                      {4, Variant(int32_t{4})},
                                      {5, Variant(-3.0)},
                                      {12, Variant("1,5")},
                                      {6, Variant(automation::Null)}};
    std::vector<int32_t> read;
    auto field = [&](int32_t n) {
        read.push_back(n);
        return fields.at(n);
    };
    EXPECT_DOUBLE_EQ(FormulaEvaluator::Evaluate("#3#*#4#", field), 10);
    EXPECT_DOUBLE_EQ(FormulaEvaluator::Evaluate("(#3#+#4#)/2", field), 3.25);
    // A negative value stays one operand: spliced as text it would read -3^2 = -9.
    EXPECT_DOUBLE_EQ(FormulaEvaluator::Evaluate("#5#^2", field), 9);
    EXPECT_DOUBLE_EQ(FormulaEvaluator::Evaluate("#12#*2", field), 3);  // text with a decimal comma
    EXPECT_DOUBLE_EQ(FormulaEvaluator::Evaluate("#12#+#3#", field), 4);  // 12 is not 1 and 2
    read.clear();
    EXPECT_DOUBLE_EQ(FormulaEvaluator::Evaluate("#4#-#3#", field), 1.5);
    EXPECT_EQ(read, (std::vector<int32_t>{4, 3}));

    // A Null leaves a gap: an error, never a silently shorter expression.
    try {
        FormulaEvaluator::Evaluate("#3#-#6#", field);
        ADD_FAILURE();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.Number(), automation::errors::kInvalidUseOfNull);
    }
    // Values never become formula text.
    fields[7] = Variant("1)+(1");
    EXPECT_THROW(FormulaEvaluator::Evaluate("#7#", field), AutomationError);
}

}  // namespace
}  // namespace quillet
