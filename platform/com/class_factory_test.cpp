#include "platform/com/class_factory.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "platform/automation/automation_error.h"
#include "platform/com/case_id_generator.h"
#include "platform/com/thread_state.h"
#include "testing/automation_error_test_util.h"

namespace {

using test_support::ErrorNumberOf;

TEST(ClassFactory, MissingOrForeignLibraryCannotCreate) {
    EXPECT_EQ(429, ErrorNumberOf([] { com::CreateObject("{0}", "libnosuchserver.so"); }));
    // A library that loads but does not serve classes.
    EXPECT_EQ(429, ErrorNumberOf([] { com::CreateObject("{0}", "libc.so.6"); }));
    // A path is not a library name.
    EXPECT_EQ(429,
              ErrorNumberOf([] { com::CreateObject("{0}", "/lib/x86_64-linux-gnu/libc.so.6"); }));
}

TEST(CaseIdGenerator, BracedUpperCaseHexInFiveGroups) {
    com::CaseIdGenerator gen;
    std::string pattern = "{}";
    const std::string a = gen.Generate(pattern), b = gen.Generate(pattern);
    const std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_NE(a, b);
    EXPECT_EQ("{}", pattern);
}

TEST(ThreadState, EachThreadHasItsOwn) {
    com::CurrentThreadState().LastErrorNumber = 7;
    int other = -1;
    std::thread([&] { other = com::CurrentThreadState().LastErrorNumber; }).join();
    EXPECT_EQ(0, other);
    EXPECT_EQ(7, com::CurrentThreadState().LastErrorNumber);
    com::CurrentThreadState().LastErrorNumber = 0;
}

}  // namespace
