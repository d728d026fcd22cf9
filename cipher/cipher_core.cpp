#include "cipher/cipher_core.h"

#include <algorithm>
#include <bit>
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

// Character classes of the hexadecimal reader: a digit's value, or one of these.
constexpr std::uint8_t kSkipped = 16;  // blank, tab, line feed
constexpr std::uint8_t kStop = 17;     // anything else
constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kStop);
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    table[' '] = table['\t'] = table['\n'] = kSkipped;
    return table;
}();

// A pair read as a hexadecimal number from its left: blanks, tabs and line feeds are
// skipped, reading stops at the first other character.
std::uint8_t PairValue(char first, char second) {
    const std::uint8_t a = kClasses[static_cast<unsigned char>(first)];
    const std::uint8_t b = kClasses[static_cast<unsigned char>(second)];
    if (a == kSkipped) return b < kSkipped ? b : 0;
    if (a == kStop) return 0;
    return b < kSkipped ? static_cast<std::uint8_t>(a * 16 + b) : a;
}

// A block as one 64-bit word in memory order, so that xor and the exchange of its halves
// (a rotation by 32 bits, whatever the byte order) work on the whole block at once.
std::uint64_t Load(const void* block) {
    std::uint64_t word;
    std::memcpy(&word, block, kBlockSize);
    return word;
}

void Store(void* block, std::uint64_t word) {
    std::memcpy(block, &word, kBlockSize);
}

std::uint64_t ExchangeHalves(std::uint64_t block) {
    return std::rotl(block, 32);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

void WriteHex(char* out, const char* raw, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        out[2 * i] = kHexDigits[b >> 4];
        out[2 * i + 1] = kHexDigits[b & 0x0F];
    }
}

// Pads `bytes` and runs CBC over it from `iv`, handing each cipher block to `emit`
// (its offset, its 8 bytes), without building the padded text.
template <class Emit>
void CbcBlocks(std::string_view bytes, const Block& iv, Emit emit) {
    const std::size_t pad = kBlockSize - bytes.size() % kBlockSize;
    const std::size_t total = bytes.size() + pad;
    std::uint64_t chain = Load(iv.data());
    char block[kBlockSize];
    for (std::size_t at = 0; at < total; at += kBlockSize) {
        const std::size_t have =
            at < bytes.size() ? std::min<std::size_t>(kBlockSize, bytes.size() - at) : 0;
        std::memcpy(block, bytes.data() + at, have);
        std::memset(block + have, static_cast<int>(pad), kBlockSize - have);
        chain = ExchangeHalves(Load(block) ^ chain);  // the cipher block chains into the next
        Store(block, chain);
        emit(at, block);
    }
}

std::size_t PaddedSize(std::size_t size) {
    return size + kBlockSize - size % kBlockSize;
}

}  // namespace

Block InitialVector(std::string_view keyText) {
    // An ASCII key (the usual case) is read in place.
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
    std::string out;
    out.reserve(PaddedSize(bytes.size()));
    out.append(bytes);
    out.append(n, static_cast<char>(n));
    return out;
}

void UnpadBlock(std::string& bytes) {
    if (bytes.empty()) return;
    const auto c = static_cast<unsigned char>(bytes.back());
    if (c <= kBlockSize) bytes.resize(c <= bytes.size() ? bytes.size() - c : 0);
}

// The network's subkeys and tables are all zero, so its only effect is the exchange.
void EncryptBlockBytes(std::uint8_t* block) {
    Store(block, ExchangeHalves(Load(block)));
}
void DecryptBlockBytes(std::uint8_t* block) {
    EncryptBlockBytes(block);
}

std::string EncryptCbc(std::string_view bytes, const Block& iv) {
    std::string out(PaddedSize(bytes.size()), '\0');
    CbcBlocks(bytes, iv, [&](std::size_t at, const char* block) {
        std::memcpy(out.data() + at, block, kBlockSize);
    });
    return out;
}

std::string EncryptCbcHex(std::string_view bytes, const Block& iv) {
    std::string out(2 * PaddedSize(bytes.size()), '\0');
    CbcBlocks(bytes, iv, [&](std::size_t at, const char* block) {
        WriteHex(out.data() + 2 * at, block, kBlockSize);
    });
    return out;
}

std::string DecryptCbc(std::string_view raw, const Block& iv) {
    std::string out(raw.size(), ' ');
    const std::size_t whole = raw.size() / kBlockSize * kBlockSize;
    std::uint64_t chain = Load(iv.data());
    for (std::size_t at = 0; at < whole; at += kBlockSize) {
        const std::uint64_t kept = Load(raw.data() + at);
        Store(out.data() + at, ExchangeHalves(kept) ^ chain);
        chain = kept;
    }
    UnpadBlock(out);
    return out;
}

std::string EncryptEcb(std::string_view bytes) {
    std::string out = PadBlock(bytes);
    for (std::size_t at = 0; at < out.size(); at += kBlockSize)
        Store(out.data() + at, ExchangeHalves(Load(out.data() + at)));
    return out;
}

std::string HexFromBytes(std::string_view raw) {
    std::string out(raw.size() * 2, '\0');
    WriteHex(out.data(), raw.data(), raw.size());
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
