/*
 * Loads the process-wide Settings. FromFile parses a key = value file over a copy of the built-in
 * values, and Get installs a result on first use: from the file named by TARVELIN_SETTINGS, or the
 * defaults when that variable is unset or empty. Installed objects are owned by g_installed and
 * published through the atomic g_current, so once one is installed Get reads it without locking.
 * Loading, installing and recording a failure all happen under g_mutex. A failed load is kept in
 * g_failure and rethrown by every later Get until a testing hook clears it.
 */
#include "platform/automation/settings.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/code_page.h"
#include "platform/automation/internal/testing_hooks.h"

namespace automation {
namespace {

// Every settings error is kBusiness, and its description starts with the file's path in quotes,
// followed by the detail.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    RaiseError(errors::kBusiness, "Settings file '" + path + "': " + what);
}

[[noreturn]] void FailAt(const std::string& path, int line, const std::string& what) {
    Fail(path, "line " + std::to_string(line) + ": " + what);
}

// Binary mode hands CR LF to the parser unchanged, where each line's CR is removed. Both a failed
// open and a read error raise with the errno text; the tests expect a directory path to end in
// "cannot be read".
std::string ReadWholeFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) Fail(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
    if (std::ferror(f.get()))
        Fail(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    return text;
}

// Only spaces and tabs count as blanks; any other character stays part of the key or value.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::mutex g_mutex;
// Null before the first install and after ResetSettingsForTesting; the release store and acquire
// loads make a reader that sees the pointer also see the finished object.
std::atomic<const Settings*> g_current{nullptr};
// Every settings object ever installed stays alive, so that references handed out by
// Get() never dangle when a test installs another.
std::vector<std::unique_ptr<const Settings>> g_installed;
// Set only when a Get load failed; makes later Get calls rethrow instead of reading the file
// again.
std::optional<AutomationError> g_failure;

// Called with g_mutex held; the object is owned by g_installed before its address is published.
const Settings* Install(Settings s) {
    g_installed.push_back(std::make_unique<const Settings>(std::move(s)));
    g_current.store(g_installed.back().get(), std::memory_order_release);
    return g_installed.back().get();
}

}  // namespace

Settings Settings::FromFile(const std::string& path) {
    const std::string text = ReadWholeFile(path);
    Settings s;
    struct Key {
        const char* name;
        std::string Settings::*member;
    };
    // Maps each accepted key to the member it sets; seen records by index which keys have
    // appeared, so a repeat is caught.
    static const Key keys[] = {
        {"text_cipher_key", &Settings::text_cipher_key_},
        {"code_cipher_key", &Settings::code_cipher_key_},
        {"default_user", &Settings::default_user_},
        {"default_user_password", &Settings::default_user_password_},
        {"workgroup_default_account", &Settings::workgroup_default_account_},
        {"workgroup_default_password", &Settings::workgroup_default_password_},
        {"workgroup_export_account", &Settings::workgroup_export_account_},
        {"workgroup_export_password", &Settings::workgroup_export_password_},
        {"code_page", &Settings::code_page_},
        {"short_date_format", &Settings::short_date_format_},
        {"time_format", &Settings::time_format_},
    };
    std::vector<bool> seen(std::size(keys), false);

    std::string_view rest = text;
    // The mark is skipped only at the very start of the text.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // a byte-order mark
    int lineNo = 0;
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // A last line without a newline gives npos, which empties rest and ends the loop after
        // this line.
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        // Every physical line is counted, blank and comment lines included, so a reported line
        // number matches the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = TrimBlanks(line);
        // The '#' test runs after trimming, so an indented comment is skipped, while a '#' later
        // in a line stays part of the value.
        if (trimmed.empty() || trimmed.front() == '#') continue;
        // Splitting at the first '=' lets the value itself hold '='.
        const size_t eq = trimmed.find('=');
        if (eq == std::string_view::npos) FailAt(path, lineNo, "expected 'key = value'");
        const std::string key(TrimBlanks(trimmed.substr(0, eq)));
        std::string_view value = TrimBlanks(trimmed.substr(eq + 1));
        // Only a pair of outer quotes is removed, after trimming, so blanks inside them stay; a
        // value that is just "" becomes empty, and a lone quote is kept.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (key.empty()) FailAt(path, lineNo, "expected 'key = value'");
        // Matching is exact and case-sensitive: "Default_User" is unknown.
        size_t k = 0;
        while (k < std::size(keys) && key != keys[k].name) ++k;
        // The line's text is not repeated: it may hold a password.
        if (k == std::size(keys)) FailAt(path, lineNo, "unknown key '" + key + "'");
        // A repeat fails even when it gives the same value, and this check runs before the value
        // is validated.
        if (seen[k]) FailAt(path, lineNo, "key '" + key + "' is given twice");
        seen[k] = true;
        if (key == "code_page" && !IsKnownCodePage(value))
            FailAt(path, lineNo, "unknown code page '" + std::string(value) + "'");
        if ((key == "short_date_format" || key == "time_format") && value.empty())
            FailAt(path, lineNo, "'" + key + "' may not be empty");
        // Keys the file does not name keep their built-in value; an empty value is accepted for
        // every key but the two formats.
        s.*keys[k].member = std::string(value);
    }
    return s;
}

const Settings& Settings::Get() {
    // Fast path without the lock once settings are installed.
    if (const Settings* s = g_current.load(std::memory_order_acquire)) return *s;
    std::lock_guard lock(g_mutex);
    // Checked again under the lock, because another thread may have installed settings while this
    // one waited.
    if (const Settings* s = g_current.load(std::memory_order_acquire)) return *s;
    // A failed load is never retried: the stored error is thrown again.
    if (g_failure) throw *g_failure;
    const char* path = std::getenv("TARVELIN_SETTINGS");
    // An unset or empty variable installs the built-in values.
    if (!path || !*path) return *Install(Settings());
    try {
        return *Install(FromFile(path));
    } catch (const AutomationError& e) {
        // The error is recorded before it propagates, so the next Get throws the same error
        // without reading the file.
        g_failure = e;
        throw;
    }
}

void LoadSettingsForTesting(const std::string& path) {
    // The file is parsed before the lock is taken and before anything is reset, so a bad file
    // throws and leaves the installed settings and any recorded failure as they were.
    Settings s = Settings::FromFile(path);
    std::lock_guard lock(g_mutex);
    g_failure.reset();
    Install(std::move(s));
}

void ResetSettingsForTesting() {
    std::lock_guard lock(g_mutex);
    g_failure.reset();
    // Only the pointer is cleared: references handed out earlier stay valid through g_installed,
    // and the next Get loads again from the environment.
    g_current.store(nullptr, std::memory_order_release);
}

}  // namespace automation
