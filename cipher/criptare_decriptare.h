// CriptareDecriptare: the text cipher of libbrenthal.so. It encrypts a text under a key
// text into hexadecimal text and decrypts such text again; the key acts only as the
// initial vector of CBC chaining (cipher_core.h). The login, the user classes and the
// inpatient export store and exchange its outputs, so they are kept byte for byte.
//
// Characters become bytes through the configured code page (windows-1250 by default,
// code_page.h). A character the page lacks does not survive the round trip: the Romanian
// comma-below letters ș ț Ș Ț are encrypted as, and decrypt to, their cedilla forms
// ş ţ Ş Ţ; any other such character (and any invalid UTF-8 byte) as '?'.
//
// The business-object library creates it by class identifier (cipher_factory.h) and calls
// it through TextCipher; a front end may construct it directly. No state: one object
// serves any number of calls, from any thread.
#pragma once

#include <string>
#include <string_view>

#include "cipher/text_cipher.h"

namespace brenthal {

class CriptareDecriptare final : public TextCipher {
  public:
    static constexpr std::string_view kClassId = kCriptareDecriptareClassId;
    static constexpr std::string_view kProgId = kCriptareDecriptareProgId;

    CriptareDecriptare() = default;

    std::string Encrypt(std::string_view vCuvant, std::string_view vCheie) override;
    std::string Decrypt(std::string_view vCuvantCriptat, std::string_view vCheie) override;
    std::string EncryptNew(std::string_view vCuvant, std::string_view vCheie) override;
};

}  // namespace brenthal
