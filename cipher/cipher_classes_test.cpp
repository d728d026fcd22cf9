#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "cipher/cipher_factory.h"
#include "cipher/criptare_decriptare.h"
#include "cipher/criptare_informatii.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/settings.h"
#include "testing/automation_error_test_util.h"

namespace {

constexpr const char* kTextKey = "k5T8y]\\bwr6g7v2cq";
constexpr const char* kCodeKey = "MORVANTEUL-O-PASCARI";

using test_support::ErrorNumberOf;

TEST(CriptareDecriptare, AbcGivesTheSameTextInEitherModeUnderTheEmptyKey) {
    brenthal::CriptareDecriptare c;
    EXPECT_EQ("0505050561626305", c.Encrypt("abc", ""));
    for (const char* key : {"", "0102030405060708", kTextKey})
        EXPECT_EQ("0505050561626305", c.EncryptNew("abc", key)) << key;
    // Longer texts: the first block agrees, only Encrypt chains the later ones.
    const std::string cbc = c.Encrypt("abcdefghij", ""), ecb = c.EncryptNew("abcdefghij", "");
    EXPECT_EQ(cbc.substr(0, 16), ecb.substr(0, 16));
    EXPECT_NE(cbc.substr(16), ecb.substr(16));
}

TEST(CriptareDecriptare, ResultLengthsAndKeysBeyondSixteenCharacters) {
    brenthal::CriptareDecriptare c;
    EXPECT_EQ(16u, c.Encrypt("", kTextKey).size());
    EXPECT_EQ(32u, c.Encrypt("12345678", kTextKey).size());
    EXPECT_EQ(32u, c.EncryptNew("12345678", kTextKey).size());
    // Lengths count characters: eight Romanian letters are eight bytes.
    EXPECT_EQ(32u, c.Encrypt("ăâîşţĂÂÎ", kTextKey).size());
    EXPECT_EQ(c.Encrypt("parola", kTextKey), c.Encrypt("parola", "k5T8y]\\bwr6g7v2c"));
    EXPECT_EQ(c.Encrypt("parola", "zz"), c.Encrypt("parola", ""));
    // Characters become windows-1250 bytes: ş is 0xBA, padded with seven 07.
    EXPECT_EQ("07070707BA070707", c.Encrypt("ş", ""));
}

TEST(CriptareDecriptare, DecryptGivesBackTheText) {
    brenthal::CriptareDecriptare c;
    for (const std::string text :
         {"", "pulvesto", "Bună ziua, Ştefan Ţurcanu din Târgu Mureş!", "ĂÂÎŞŢăâîşţ",
          "spaţii la sfârşit   ", "ends\x01", "ends\x08\x08", "€ ś ‰ Ł ő"}) {
        for (const char* key : {"", kTextKey, "ăşţ"})
            EXPECT_EQ(text, c.Decrypt(c.Encrypt(text, key), key)) << text << " / " << key;
    }
    // Lower-case digits read as well.
    EXPECT_EQ("abcdefgh", c.Decrypt("6566676861626364696a6b6c6d6e6f60", ""));
}

TEST(CriptareDecriptare, CharactersTheCodePageLacks) {
    brenthal::CriptareDecriptare c;
    // Comma-below letters travel as their cedilla forms; anything else as '?'.
    EXPECT_EQ(c.Encrypt("şţŞŢ", kTextKey), c.Encrypt("șțȘȚ", kTextKey));
    EXPECT_EQ("Ştiinţă", c.Decrypt(c.Encrypt("Știință", kTextKey), kTextKey));
    EXPECT_EQ("a?b?", c.Decrypt(c.Encrypt("a中bø", kTextKey), kTextKey));
}

TEST(CriptareDecriptare, DecryptOfMalformedInputGivesAResultNotAnError) {
    brenthal::CriptareDecriptare c;
    EXPECT_EQ("", c.Decrypt("", kTextKey));
    EXPECT_EQ("   ", c.Decrypt("ABCDEF", kTextKey));  // under 16 digits: a blank per pair
    EXPECT_EQ("   ", c.Decrypt("ABCDEF1", kTextKey));
    // Non-hexadecimal pairs are 0 bytes; a last 0 removes nothing.
    EXPECT_EQ(std::string(8, '\0'), c.Decrypt("zzzzzzzzzzzzzzzz", ""));
    // Odd length: the last digit is ignored.
    const std::string hex = c.Encrypt("abc", kTextKey);
    EXPECT_EQ("abc", c.Decrypt(hex + "F", kTextKey));
}

TEST(CriptareDecriptare, DecryptUnderAnotherKeyAltersOnlyTheFirstEightCharacters) {
    brenthal::CriptareDecriptare c;
    const std::string text = "Spitalul Judeţean de Urgenţă";
    const std::string out = c.Decrypt(c.Encrypt(text, kTextKey), "");
    EXPECT_NE(text.substr(0, 8), out.substr(0, 8));
    EXPECT_EQ(text.substr(8), out.substr(8));  // the first 8 characters are ASCII here
}

TEST(CriptareDecriptare, DecryptOfAVeryLongHexTextOverflows) {
    brenthal::CriptareDecriptare c;
    try {
        c.Decrypt(std::string(32770, '0'), kTextKey);
        FAIL() << "no error";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(automation::errors::kOverflow, e.Number());
        EXPECT_EQ("Overflow", e.Description());
    }
    EXPECT_EQ(16384u, c.Decrypt(std::string(32769, '0'), "").size());
}

TEST(CriptareInformatii, ThirteenDigitsGiveTheTextCipherResultUnderTheCodeKey) {
    sorvadin::CriptareInformatii s;
    brenthal::CriptareDecriptare t;
    for (const char* cnp : {"1800101123456", "2991231400012", "0000000000000"}) {
        const automation::Variant v = s.CriptareCNP(cnp);
        ASSERT_TRUE(v.IsString()) << cnp;
        const std::string hex = v.ToString();
        EXPECT_EQ(32u, hex.size());
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(hex, s.CriptareCNP(cnp).ToString());
        EXPECT_EQ(hex, s.CriptareCodParafa(cnp));
        EXPECT_EQ(hex, t.Encrypt(cnp, kCodeKey));
        EXPECT_EQ(cnp, t.Decrypt(hex, kCodeKey));
    }
}

TEST(CriptareInformatii, AnythingButThirteenAsciiDigitsGivesNull) {
    sorvadin::CriptareInformatii s;
    for (const char* text :
         {"", "180010112345", "18001011234567", "180010112345A", "-180010112345", "+180010112345",
          "1800101.12345", "1800101,12345", "180010112345-", " 180010112345", "180010112345 ",
          "180010112E345", "&H18001011234", "(18001011234)", "18001011234５6",
          "１８００１０１１２３４５６", "1800101\t12345"}) {
        EXPECT_TRUE(s.CriptareCNP(text).IsNull()) << text;
    }
}

TEST(CriptareInformatii, StampCodesAreEncryptedWithoutATest) {
    sorvadin::CriptareInformatii s;
    brenthal::CriptareDecriptare t;
    EXPECT_EQ(16u, s.CriptareCodParafa("").size());
    EXPECT_EQ(32u, s.CriptareCodParafa("A1234567").size());
    for (const char* code : {"", "A12345", "C-99.1", "Ştefan"})
        EXPECT_EQ(t.Encrypt(code, kCodeKey), s.CriptareCodParafa(code)) << code;
}

TEST(CriptareInformatii, TheKeyIsTheCodeCipherSetting) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("cipher_settings_" + std::to_string(::getpid()) + ".ini");
    std::ofstream(file) << "code_cipher_key = 0102030405060708\n";
    automation::LoadSettingsForTesting(file.string());
    sorvadin::CriptareInformatii s;
    const std::string withSetting = s.CriptareCodParafa("ABCDEFGH");
    automation::ResetSettingsForTesting();
    std::filesystem::remove(file);
    EXPECT_EQ("40404040404040404848484848484848", withSetting);
    EXPECT_EQ(brenthal::CriptareDecriptare().Encrypt("ABCDEFGH", kCodeKey),
              sorvadin::CriptareInformatii().CriptareCodParafa("ABCDEFGH"));
}

TEST(CipherLibraries, ClassesAreCreatedByClassIdentifierFromTheBuiltLibraries) {
    const auto text = brenthal::CreateCriptareDecriptare();
    ASSERT_TRUE(text);
    EXPECT_EQ("0505050561626305", text->Encrypt("abc", ""));
    EXPECT_EQ("Ţară", text->Decrypt(text->Encrypt("Ţară", kTextKey), kTextKey));

    const auto code = sorvadin::CreateCriptareInformatii();
    ASSERT_TRUE(code);
    EXPECT_EQ(sorvadin::CriptareInformatii().CriptareCodParafa("1800101123456"),
              code->CriptareCNP("1800101123456").ToString());
    EXPECT_TRUE(code->CriptareCNP("180010112345").IsNull());

    // Class identifiers are GUIDs: either case of their digits names the class.
    EXPECT_TRUE(com::CreateObjectAs<brenthal::TextCipher>("{9a91ee34-dc17-48df-85da-7c8ce3b25fdc}",
                                                          brenthal::kLibraryFile));
}

TEST(CipherLibraries, AMissingLibraryOrAnUnservedClassCannotBeCreated) {
    using automation::errors::kCannotCreateObject;
    EXPECT_EQ(kCannotCreateObject,
              ErrorNumberOf([] { brenthal::CreateCriptareDecriptare("libnosuchcipher.so"); }));
    EXPECT_EQ(kCannotCreateObject,
              ErrorNumberOf([] { sorvadin::CreateCriptareInformatii("libnosuchcipher.so"); }));
    // Each library serves only its own class.
    EXPECT_EQ(kCannotCreateObject, ErrorNumberOf([] {
                  com::CreateObject(sorvadin::kCriptareInformatiiClassId, brenthal::kLibraryFile);
              }));
    EXPECT_EQ(kCannotCreateObject, ErrorNumberOf([] {
                  com::CreateObject(brenthal::kCriptareDecriptareClassId, sorvadin::kLibraryFile);
              }));
    EXPECT_EQ(kCannotCreateObject, ErrorNumberOf([] {
                  com::CreateObjectAs<sorvadin::CodeCipher>(brenthal::kCriptareDecriptareClassId,
                                                            brenthal::kLibraryFile);
              }));
}

}  // namespace
