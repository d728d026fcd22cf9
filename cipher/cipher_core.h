// The cipher core shared by the two cipher libraries: the initial vector taken from a key
// text, the padding to whole 8-byte blocks, the block transform, CBC and ECB chaining and
// the hexadecimal text in which results leave and encrypted text comes back. Stored
// passwords and the values of exchange files are exactly these bytes, and the national
// collecting body decrypts them, so nothing here may change an output byte.
//
// The core works on bytes (one byte per character of the code page, see code_page.h);
// only key texts and hexadecimal texts are read as UTF-8 characters, because their
// lengths and positions count characters. Text to bytes and back goes through
// `TextToBytes` / `BytesToText`.
//
// Built into both libbrenthal.so and libsorvadin.so; it has no public surface of its own.
// Thread-safe: pure functions, no state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cipher {

inline constexpr int kBlockSize = 8;
using Block = std::array<std::uint8_t, kBlockSize>;

// The initial vector of a key text: the key cut or filled with "0" to 16 characters, each
// pair of characters read as a hexadecimal number from its left (blanks, tabs and line
// feeds skipped, reading stops at the first other character; "z4" gives 0, "4z" gives 4).
Block InitialVector(std::string_view keyText);

// Appends n = 8 - (length mod 8) bytes of value n (1 to 8).
std::string PadBlock(std::string_view bytes);
// When the last byte c is at most 8, removes the last c bytes (none for 0); other padding
// bytes are not checked.
void UnpadBlock(std::string& bytes);

// The block transform: the two 4-byte halves of the block are exchanged. It is its own
// inverse, so encryption and decryption are the same.
void EncryptBlockBytes(std::uint8_t* block);
void DecryptBlockBytes(std::uint8_t* block);

// Pads, then encrypts in CBC mode starting from `iv`: as many bytes as the padded text.
std::string EncryptCbc(std::string_view bytes, const Block& iv);
// HexFromBytes(EncryptCbc(bytes, iv)), without the intermediate text.
std::string EncryptCbcHex(std::string_view bytes, const Block& iv);
// Decrypts the whole blocks of `raw` in CBC mode starting from `iv`; bytes after the last
// whole block become blanks; then removes the padding (UnpadBlock).
std::string DecryptCbc(std::string_view raw, const Block& iv);
// Pads, then transforms each block on its own: no vector, no chaining.
std::string EncryptEcb(std::string_view bytes);

// Two upper-case hexadecimal digits per byte, no separator.
std::string HexFromBytes(std::string_view raw);
// One byte per pair of characters of `hexText` (UTF-8), each pair read as for the initial
// vector; a last single character is ignored. A text of 32,770 characters or more raises
// the overflow error (6), as this reader always has (it counts in 16 bits).
std::string BytesFromHex(std::string_view hexText);

// UTF-8 text to one byte per character in the configured code page and back (characters
// the page lacks become what code_page.h says: ș ț Ș Ț their cedilla forms, others '?').
// ASCII text is its own byte form in every page, so it is not looked up.
std::string TextToBytes(std::string_view text);
std::string BytesToText(std::string_view bytes);

}  // namespace cipher
