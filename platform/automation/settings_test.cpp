/*
 * Tests how Settings parses files and loads them, using files written to a temporary directory for
 * each test. Error texts are checked through FromFile directly, which installs nothing. What Get
 * returns is driven by LoadSettingsForTesting, ResetSettingsForTesting and the TARVELIN_SETTINGS
 * variable. TearDown resets the installed settings, so no test sees another test's file.
 */
#include "platform/automation/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/automation/automation_error.h"
#include "platform/automation/code_page.h"
#include "platform/automation/internal/testing_hooks.h"

using namespace automation;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name in the directory name keep runs and tests from sharing
        // files.
        dir_ = fs::temp_directory_path() /
               ("tarvelin-settings-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Resetting first makes the next test's Get load again, without keeping this test's
        // settings or recorded failure.
        ResetSettingsForTesting();
        fs::remove_all(dir_);
    }
    std::string Write(const std::string& text) {
        // The counter gives each Write in a test a new file; binary mode writes CR LF and missing
        // final newlines exactly as given.
        const auto path = dir_ / ("s" + std::to_string(++n_) + ".conf");
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // The error a bad file gives, "" when it loads.
    std::string ErrorOf(const std::string& path) {
        try {
            // FromFile rather than LoadSettingsForTesting, so a good file installs nothing and the
            // installed settings stay as they were.
            Settings::FromFile(path);
        } catch (const AutomationError& e) {
            EXPECT_EQ(errors::kBusiness, e.Number());
            return e.Description();
        }
        return "";
    }

    fs::path dir_;
    int n_ = 0;
};

TEST_F(SettingsTest, DefaultsAreTheBuiltInValues) {
    const Settings s;
    EXPECT_EQ("k5T8y]\\bwr6g7v2cq", s.TextCipherKey());
    EXPECT_EQ(17u, s.TextCipherKey().size());
    EXPECT_EQ("MORVANTEUL-O-PASCARI", s.CodeCipherKey());
    EXPECT_EQ("pulvesto", s.DefaultUser());
    EXPECT_EQ("pulvesto", s.DefaultUserPassword());
    EXPECT_EQ("pulvesto", s.WorkgroupDefaultAccount());
    EXPECT_EQ("pulvesto", s.WorkgroupDefaultPassword());
    EXPECT_EQ("henvolatrismupek", s.WorkgroupExportAccount());
    EXPECT_EQ("henvolatrismupek", s.WorkgroupExportPassword());
    EXPECT_EQ("windows-1250", s.CodePage());
    EXPECT_EQ("dd.MM.yyyy", s.ShortDateFormat());
    EXPECT_EQ("HH:mm:ss", s.TimeFormat());
}

TEST_F(SettingsTest, FileOverridesWhatItNames) {
    // One file covers a byte-order mark, CR LF endings, a blank line, '#' and '=' inside a value,
    // a quoted value with blanks, a key without blanks around '=', an empty value, an indented
    // comment and a last line without a newline.
    const auto path = Write(
        "\xEF\xBB\xBF# keys of this installation\r\n"
        "\n"
        "  text_cipher_key =  a#b=c\\d  \r\n"
        "default_user_password = \"  spaced  \"\n"
        "code_page=windows-1252\n"
        "workgroup_export_account =\n"
        "   # indented comment\n"
        "time_format = HH:mm");
    LoadSettingsForTesting(path);
    const Settings& s = Settings::Get();
    EXPECT_EQ("a#b=c\\d", s.TextCipherKey());
    EXPECT_EQ("  spaced  ", s.DefaultUserPassword());
    EXPECT_EQ("windows-1252", s.CodePage());
    // An empty value is accepted here, unlike for the two format keys.
    EXPECT_EQ("", s.WorkgroupExportAccount());
    EXPECT_EQ("HH:mm", s.TimeFormat());
    EXPECT_EQ("pulvesto", s.DefaultUser());  // not named: the default
    EXPECT_EQ("\xE9", ToCodePage("é"));      // the codec follows the setting

    // With TARVELIN_SETTINGS unset, the next Get installs the built-in values.
    ResetSettingsForTesting();
    EXPECT_EQ("windows-1250", Settings::Get().CodePage());
}

TEST_F(SettingsTest, BadFilesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"# ok\ndefault_user pulvesto\n", "line 2: expected 'key = value'"},
        {"= x\n", "line 1: expected 'key = value'"},
        {"Default_User = x\n", "line 1: unknown key 'Default_User'"},
        {"code_page = a\n\ncode_page = windows-1250\n", "line 1: unknown code page 'a'"},
        {"default_user = a\ndefault_user = b\n", "line 2: key 'default_user' is given twice"},
        {"short_date_format =\n", "line 1: 'short_date_format' may not be empty"},
    };
    for (const auto& c : cases) {
        const auto path = Write(c.text);
        const std::string error = ErrorOf(path);
        // Every message names the file it came from.
        EXPECT_NE(std::string::npos, error.find(path)) << error;
        EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
    }
    const std::string missing = (dir_ / "absent.conf").string();
    EXPECT_NE(std::string::npos, ErrorOf(missing).find("'" + missing + "': cannot be read"));
    // A directory fails with the same wording as a missing file.
    EXPECT_NE(std::string::npos, ErrorOf(dir_.string()).find("cannot be read"));
}

TEST_F(SettingsTest, FailedLoadKeepsThePreviousSettings) {
    LoadSettingsForTesting(Write("default_user = admin\n"));
    const Settings& before = Settings::Get();
    EXPECT_THROW(LoadSettingsForTesting(Write("bogus = 1\n")), AutomationError);
    // The same object is still installed, not merely equal values.
    EXPECT_EQ(&before, &Settings::Get());
    EXPECT_EQ("admin", Settings::Get().DefaultUser());
}

TEST_F(SettingsTest, EnvironmentFileIsReadOnceAndABadOneFailsEveryUse) {
    const auto good = Write("default_user = fromenv\n");
    ::setenv("TARVELIN_SETTINGS", good.c_str(), 1);
    // The reset makes the next Get read the file the variable now names.
    ResetSettingsForTesting();
    EXPECT_EQ("fromenv", Settings::Get().DefaultUser());
    // Changing the file after the first Get has no effect, because Get reads it only once.
    std::ofstream(good, std::ios::binary | std::ios::trunc) << "default_user = changed\n";
    EXPECT_EQ("fromenv", Settings::Get().DefaultUser());  // read once

    const auto bad = Write("x = 1\n");
    ::setenv("TARVELIN_SETTINGS", bad.c_str(), 1);
    ResetSettingsForTesting();
    // The second pass gets the recorded failure, with the same message, without reading the file
    // again.
    for (int i = 0; i < 2; ++i) {
        try {
            Settings::Get();
            FAIL();
        } catch (const AutomationError& e) {
            EXPECT_NE(std::string::npos, e.Description().find(bad + "': line 1: unknown key 'x'"));
        }
    }
    ::unsetenv("TARVELIN_SETTINGS");
}

}  // namespace
