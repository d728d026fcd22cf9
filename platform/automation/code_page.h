// The single-byte code page through which characters become bytes and bytes characters,
// one for one (the cipher, text files for peers). The page is the `code_page` setting
// (Settings), "windows-1250" unless configured; "windows-1252" is also known.
//
// Every byte 0..255 survives FromCodePage then ToCodePage: the bytes a page leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98 in windows-1250) become the control characters
// of the same number (U+0081 ...) and back. ASCII maps to itself.
//
// Characters the page lacks: the Romanian letters with a comma below (ș ț Ș Ț) become their
// cedilla forms (ş ţ Ş Ţ), which windows-1250 holds, so they come back as the cedilla
// forms; any other character the page lacks (and any invalid UTF-8 byte) becomes '?'.
//
// Thread-safe: pure functions over constant tables.
#pragma once

#include <string>
#include <string_view>

namespace automation {

// Whether `name` is a code page this codec carries (compared without regard to case).
bool IsKnownCodePage(std::string_view name);

// UTF-8 text to one byte per character, in the configured page or in `codePage`
// (5 for an unknown page name).
std::string ToCodePage(std::string_view utf8);
std::string ToCodePage(std::string_view utf8, std::string_view codePage);

// Bytes to UTF-8 text, one character per byte.
std::string FromCodePage(std::string_view bytes);
std::string FromCodePage(std::string_view bytes, std::string_view codePage);

}  // namespace automation
