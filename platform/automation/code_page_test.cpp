#include "platform/automation/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/automation/automation_error.h"

using namespace automation;

namespace {

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (const char* page : {"windows-1250", "windows-1252"}) {
        const std::string text = FromCodePage(all, page);
        EXPECT_EQ(all, ToCodePage(text, page)) << page;
    }
    EXPECT_EQ(all, ToCodePage(FromCodePage(all)));  // the configured page
}

TEST(CodePage, Windows1250Characters) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"abc 09~", "abc 09~"},
        {"ăâîşţ", "\xE3\xE2\xEE\xBA\xFE"},
        {"ĂÂÎŞŢ", "\xC3\xC2\xCE\xAA\xDE"},
        {"€–", "\x80\x96"},
        {"\u0081\u0083\u0088\u0090\u0098", "\x81\x83\x88\x90\x98"},  // the undefined bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bytes, ToCodePage(c.utf8, "windows-1250")) << c.utf8;
        EXPECT_EQ(c.utf8, FromCodePage(c.bytes, "windows-1250")) << c.utf8;
    }
    EXPECT_EQ(std::string("a\0b", 3), ToCodePage(std::string("a\0b", 3)));
}

TEST(CodePage, CharactersThePageLacks) {
    // Comma-below letters take the cedilla forms; anything else becomes '?'.
    EXPECT_EQ("\xBA\xFE\xAA\xDE", ToCodePage("șțȘȚ", "windows-1250"));
    EXPECT_EQ("ş", FromCodePage(ToCodePage("ș", "windows-1250"), "windows-1250"));
    EXPECT_EQ("?a?", ToCodePage("中a😀", "windows-1250"));
    EXPECT_EQ("?", ToCodePage("\xFF", "windows-1250"));  // invalid UTF-8
    EXPECT_EQ("??", ToCodePage("șă", "windows-1252"));
    EXPECT_EQ("\xE9", ToCodePage("é", "windows-1252"));
}

TEST(CodePage, UnknownPageName) {
    EXPECT_TRUE(IsKnownCodePage("Windows-1250"));
    EXPECT_FALSE(IsKnownCodePage("utf-8"));
    try {
        ToCodePage("a", "cp437");
        FAIL();
    } catch (const AutomationError& e) {
        EXPECT_EQ(errors::kInvalidProcedureCall, e.Number());
        EXPECT_NE(std::string::npos, e.Description().find("cp437"));
    }
}

}  // namespace
