#include "cipher/cipher_core.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/automation/automation_error.h"

namespace {

using cipher::Block;

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out.push_back(static_cast<char>(v));
    return out;
}

std::string AllByteValues() {
    std::string out;
    for (int b = 0; b < 256; ++b) out.push_back(static_cast<char>(b));
    return out;
}

TEST(CipherCore, AbcUnderTheEmptyKeyIsItsPaddedBlockWithHalvesExchanged) {
    EXPECT_EQ(Bytes({0x61, 0x62, 0x63, 5, 5, 5, 5, 5}), cipher::PadBlock("abc"));
    EXPECT_EQ(Block{}, cipher::InitialVector(""));
    EXPECT_EQ("0505050561626305", cipher::HexFromBytes(cipher::EncryptCbc("abc", Block{})));
    EXPECT_EQ("0505050561626305", cipher::HexFromBytes(cipher::EncryptEcb("abc")));
}

TEST(CipherCore, InitialVectorReadsPairsAsHexadecimalFromTheLeft) {
    struct Case {
        std::string key;
        Block iv;
    } cases[] = {
        {"", {}},
        {"zzzzzzzzzzzzzzzzzz", {}},  // no hexadecimal digit at all
        {"4F4zz4 77 \t\nff0A", {0x4F, 4, 0, 7, 7, 0, 0xFF, 0x0A}},
        {"1", {0x10, 0, 0, 0, 0, 0, 0, 0}},  // filled on the right with "0"
        {"0102030405060708", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"0102030405060708FF", {1, 2, 3, 4, 5, 6, 7, 8}},     // after the 16th: ignored
        {"ș1ă20102030405060", {0, 0, 1, 2, 3, 4, 5, 6}},      // one character each, not a digit
        {"k5T8y]\\bwr6g7v2cq", {0, 0, 0, 0, 0, 6, 7, 0x2C}},  // the text-cipher key
    };
    for (const auto& c : cases) EXPECT_EQ(c.iv, cipher::InitialVector(c.key)) << c.key;
}

TEST(CipherCore, EncryptionLengthIsSixteenDigitsPerStartedOrFullBlock) {
    for (const int length : {0, 1, 7, 8, 9, 15, 16, 17}) {
        const std::string text(length, 'x');
        const std::size_t digits = 16 * (length / 8 + 1);
        EXPECT_EQ(digits, cipher::HexFromBytes(cipher::EncryptCbc(text, Block{})).size());
        EXPECT_EQ(digits, cipher::HexFromBytes(cipher::EncryptEcb(text)).size());
    }
}

TEST(CipherCore, CbcChainsEachCipherBlockIntoTheNext) {
    // Worked by hand: "ABCDEFGH" xor 01..08 is 0x40 eight times; the padding block 08 xor
    // that cipher block is 0x48 eight times.
    EXPECT_EQ("40404040404040404848484848484848",
              cipher::HexFromBytes(
                  cipher::EncryptCbc("ABCDEFGH", cipher::InitialVector("0102030405060708"))));
    // Zero vector: "abcdefgh" halves exchanged, then 08 xor that block, exchanged.
    EXPECT_EQ("6566676861626364696A6B6C6D6E6F60",
              cipher::HexFromBytes(cipher::EncryptCbc("abcdefgh", Block{})));
    // Without chaining, the padding block is only exchanged.
    EXPECT_EQ("65666768616263640808080808080808",
              cipher::HexFromBytes(cipher::EncryptEcb("abcdefgh")));
}

TEST(CipherCore, CbcRoundTripKeepsEveryByteAndEveryEnding) {
    const Block iv = cipher::InitialVector("k5T8y]\\bwr6g7v2cq");
    std::vector<std::string> texts = {
        "", "a", "abcdefgh", "trailing  ", AllByteValues(), Bytes({'x', 0}), Bytes({'x', 'y', 9})};
    for (int c = 1; c <= 8; ++c) {
        texts.push_back(std::string("ends") + static_cast<char>(c));
        texts.push_back(std::string(8, static_cast<char>(c)));
    }
    for (const auto& text : texts)
        EXPECT_EQ(text, cipher::DecryptCbc(cipher::EncryptCbc(text, iv), iv)) << text.size();
}

TEST(CipherCore, DecryptionUnderAnotherVectorAltersOnlyTheFirstBlock) {
    const Block right = cipher::InitialVector("0102030405060708");
    const Block wrong = cipher::InitialVector("00000000000000F0");
    const std::string text = "ABCDEFGHIJKLMNOPQ";
    const std::string out = cipher::DecryptCbc(cipher::EncryptCbc(text, right), wrong);
    ASSERT_EQ(text.size(), out.size());
    EXPECT_EQ(text.substr(8), out.substr(8));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<char>(text[i] ^ right[i] ^ wrong[i]), out[i]) << i;

    // A short text shares its block with the padding: the altered last byte (3 xor 1 = 2)
    // decides how much is removed.
    const Block last = cipher::InitialVector("0000000000000001");
    EXPECT_EQ("abcde\x03", cipher::DecryptCbc(cipher::EncryptCbc("abcde", Block{}), last));
}

TEST(CipherCore, DecryptionOfPartialBlocksLeavesBlanksAndRemovesNothing) {
    const std::string block = cipher::EncryptCbc("abc", Block{});  // 8 bytes
    EXPECT_EQ("abc\x05\x05\x05\x05\x05  ", cipher::DecryptCbc(block + "xy", Block{}));
    EXPECT_EQ("   ", cipher::DecryptCbc("xyz", Block{}));
    EXPECT_EQ("", cipher::DecryptCbc("", Block{}));
    // A last byte of 0 removes nothing; of 9 or more neither.
    std::string zero = Bytes({1, 2, 3, 4, 5, 6, 7, 0});
    cipher::UnpadBlock(zero);
    EXPECT_EQ(8u, zero.size());
    std::string nine = Bytes({1, 2, 3, 4, 5, 6, 7, 9});
    cipher::UnpadBlock(nine);
    EXPECT_EQ(8u, nine.size());
}

TEST(CipherCore, HexTextReadsPairsOfCharacters) {
    struct Case {
        std::string hex;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"4", ""},  // a last single digit is ignored
        {"4F4", Bytes({0x4F})},
        {"00ff7Fa0", Bytes({0, 0xFF, 0x7F, 0xA0})},
        {"4zz4 7zz", Bytes({4, 0, 7, 0})},  // leading digits of a pair, or 0
        {"ș4ăF", Bytes({0, 0})},            // a letter is one character, no digit
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, cipher::BytesFromHex(c.hex)) << c.hex;
    EXPECT_EQ(AllByteValues(), cipher::BytesFromHex(cipher::HexFromBytes(AllByteValues())));
}

TEST(CipherCore, HexTextOf32770CharactersOrMoreOverflows) {
    EXPECT_EQ(16384u, cipher::BytesFromHex(std::string(32769, 'A')).size());
    // Characters count, not bytes: this text is longer in bytes but still converts.
    EXPECT_EQ(16384u, cipher::BytesFromHex(std::string(32768, 'A') + "ș").size());
    for (const auto& hex : {std::string(32770, 'A'), std::string(32769, 'A') + "ș"}) {
        try {
            cipher::BytesFromHex(hex);
            ADD_FAILURE() << "no overflow for " << hex.size() << " bytes";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(automation::errors::kOverflow, e.Number());
        }
    }
}

}  // namespace
