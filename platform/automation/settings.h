// Settings: the installation's values that used to be built into the libraries (cipher
// keys, the default application user, the workgroup accounts of outside files, the code
// page, the text forms of dates). Each has a default equal to the built-in value; a file
// named by the environment variable TARVELIN_SETTINGS (when set and not empty) may
// override any of them. The file is read once per process, at the first `Get()`.
//
// File format, one setting a line:
//     # a comment: a line whose first non-blank character is '#'
//     key = value
// Blank lines are ignored; a line may end in CR LF. The key is one of text_cipher_key,
// code_cipher_key, default_user, default_user_password, workgroup_default_account,
// workgroup_default_password, workgroup_export_account, workgroup_export_password,
// code_page ("windows-1250" or "windows-1252"), short_date_format, time_format, exactly. The value
// is everything after the first '=', blanks (spaces, tabs) around it removed; it may hold any
// character but a newline, '#' and '=' included. A value written between double quotes ("  x  ") is
// taken literally without the outer pair of quotes, which keeps blanks at its ends. A key may
// appear once.
//
// A bad file (unreadable, a line without '=', an unknown or repeated key, an unknown code
// page, an empty date or time format) makes `Get()` raise AutomationError (kBusiness) naming
// the file and the line; every later `Get()` raises the same error.
//
// Thread-safe: `Get()` may be called from any thread; the values never change afterwards
// (except through the testing hooks of internal/testing_hooks.h, which tests call while
// no other thread reads).
#pragma once

#include <string>
#include <string_view>

namespace automation {

class Settings {
  public:
    // The process's settings, loaded at the first call.
    static const Settings& Get();

    // Reads a settings file without installing it; raises on a bad file.
    static Settings FromFile(const std::string& path);

    Settings() = default;  // the built-in values

    // Key of the text cipher (17 characters, of which the cipher uses 16).
    const std::string& TextCipherKey() const { return text_cipher_key_; }
    // Key of the personal-code cipher.
    const std::string& CodeCipherKey() const { return code_cipher_key_; }
    // The built-in application user and its initial password.
    const std::string& DefaultUser() const { return default_user_; }
    const std::string& DefaultUserPassword() const { return default_user_password_; }
    // The workgroup account of day-case files, the summary file and the earlier-version
    // database.
    const std::string& WorkgroupDefaultAccount() const { return workgroup_default_account_; }
    const std::string& WorkgroupDefaultPassword() const { return workgroup_default_password_; }
    // The workgroup account of the inpatient exchange files.
    const std::string& WorkgroupExportAccount() const { return workgroup_export_account_; }
    const std::string& WorkgroupExportPassword() const { return workgroup_export_password_; }
    // The single-byte code page of characters turned into bytes ("windows-1250").
    const std::string& CodePage() const { return code_page_; }
    // The text forms of a date and of a time where the platform's default is meant
    // (patterns of Format: "dd.MM.yyyy", "HH:mm:ss").
    const std::string& ShortDateFormat() const { return short_date_format_; }
    const std::string& TimeFormat() const { return time_format_; }

  private:
    std::string text_cipher_key_ = "k5T8y]\\bwr6g7v2cq";
    std::string code_cipher_key_ = "MORVANTEUL-O-PASCARI";
    std::string default_user_ = "pulvesto";
    std::string default_user_password_ = "pulvesto";
    std::string workgroup_default_account_ = "pulvesto";
    std::string workgroup_default_password_ = "pulvesto";
    std::string workgroup_export_account_ = "henvolatrismupek";
    std::string workgroup_export_password_ = "henvolatrismupek";
    std::string code_page_ = "windows-1250";
    std::string short_date_format_ = "dd.MM.yyyy";
    std::string time_format_ = "HH:mm:ss";
};

}  // namespace automation
