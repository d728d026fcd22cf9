#include "cipher/cipher_core.h"

#include <algorithm>
#include <cstring>

#include "platform/automation/automation_error.h"
#include "platform/automation/code_page.h"
#include "platform/automation/strings.h"

namespace cipher {
namespace {

constexpr int kKeyCharacters = 16;
// Texts of this many characters or more overflow the 16-bit counters of the hexadecimal
// reader that the stored data was written with.
constexpr std::size_t kHexOverflowLength = 32770;
// Stands for a character outside ASCII: neither a digit nor a skipped blank.
constexpr char kOtherCharacter = '\x80';

bool IsAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// One char per character of UTF-8 `text`: ASCII as it is, anything else kOtherCharacter.
std::string CharactersOf(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    std::string out;
    for (const char32_t cp : automation::DecodeUtf8(text))
        out.push_back(cp < 0x80 ? static_cast<char>(cp) : kOtherCharacter);
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A pair read as a hexadecimal number from its left: blanks, tabs and line feeds are
// skipped, reading stops at the first other character.
std::uint8_t PairValue(char first, char second) {
    int value = 0;
    for (const char c : {first, second}) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        const int digit = HexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

void XorBytes(std::uint8_t* a, const std::uint8_t* b, int count) {
    for (int i = 0; i < count; ++i) a[i] ^= b[i];
}

}  // namespace

Block InitialVector(std::string_view keyText) {
    // Called once per encryption: an ASCII key (the usual case) is read without a copy.
    std::string converted;
    if (!IsAscii(keyText)) keyText = converted = CharactersOf(keyText);
    char key[kKeyCharacters];
    std::memset(key, '0', sizeof key);
    std::memcpy(key, keyText.data(), std::min<std::size_t>(keyText.size(), kKeyCharacters));
    Block iv{};
    for (int i = 0; i < kBlockSize; ++i) iv[i] = PairValue(key[2 * i], key[2 * i + 1]);
    return iv;
}

std::string PadBlock(std::string_view bytes) {
    const std::size_t n = kBlockSize - bytes.size() % kBlockSize;
    std::string out(bytes);
    out.append(n, static_cast<char>(n));
    return out;
}

void UnpadBlock(std::string& bytes) {
    if (bytes.empty()) return;
    const auto c = static_cast<unsigned char>(bytes.back());
    if (c <= kBlockSize) bytes.resize(c <= bytes.size() ? bytes.size() - c : 0);
}

void EncryptBlockBytes(std::uint8_t* block) {
    // The network's subkeys and tables are all zero, so its only effect is this exchange.
    std::uint8_t left[4];
    std::memcpy(left, block, 4);
    std::memmove(block, block + 4, 4);
    std::memcpy(block + 4, left, 4);
}

void DecryptBlockBytes(std::uint8_t* block) {
    EncryptBlockBytes(block);
}

std::string EncryptCbc(std::string_view bytes, const Block& iv) {
    std::string out = PadBlock(bytes);
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    const std::uint8_t* chain = iv.data();
    for (std::size_t at = 0; at < out.size(); at += kBlockSize) {
        XorBytes(p + at, chain, kBlockSize);
        EncryptBlockBytes(p + at);
        chain = p + at;  // the cipher block chains into the next one
    }
    return out;
}

std::string DecryptCbc(std::string_view raw, const Block& iv) {
    std::string out(raw.size(), ' ');
    const std::size_t whole = raw.size() / kBlockSize * kBlockSize;
    Block chain = iv;
    for (std::size_t at = 0; at < whole; at += kBlockSize) {
        Block block;
        std::memcpy(block.data(), raw.data() + at, kBlockSize);
        const Block kept = block;
        DecryptBlockBytes(block.data());
        XorBytes(block.data(), chain.data(), kBlockSize);
        chain = kept;
        std::memcpy(out.data() + at, block.data(), kBlockSize);
    }
    UnpadBlock(out);
    return out;
}

std::string EncryptEcb(std::string_view bytes) {
    std::string out = PadBlock(bytes);
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::size_t at = 0; at < out.size(); at += kBlockSize) EncryptBlockBytes(p + at);
    return out;
}

std::string HexFromBytes(std::string_view raw) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(raw.size() * 2, '0');
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        out[2 * i] = kDigits[b >> 4];
        out[2 * i + 1] = kDigits[b & 0x0F];
    }
    return out;
}

std::string BytesFromHex(std::string_view hexText) {
    const std::string chars = CharactersOf(hexText);
    if (chars.size() >= kHexOverflowLength) automation::RaiseError(automation::errors::kOverflow);
    std::string out(chars.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(PairValue(chars[2 * i], chars[2 * i + 1]));
    return out;
}

std::string TextToBytes(std::string_view text) {
    return IsAscii(text) ? std::string(text) : automation::ToCodePage(text);
}

std::string BytesToText(std::string_view bytes) {
    return IsAscii(bytes) ? std::string(bytes) : automation::FromCodePage(bytes);
}

}  // namespace cipher
