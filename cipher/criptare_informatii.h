// CriptareInformatii: the personal-code cipher of libsorvadin.so. The export classes pass
// personal numeric codes (CNP) and doctors' stamp codes through it when they write a
// national exchange file; the collecting body decrypts them, so the outputs are kept byte
// for byte: the hexadecimal text that CriptareDecriptare::Encrypt gives under the same key.
//
// The key is the installation's `code_cipher_key` setting (automation::Settings), by
// default the key the class always had; only its first 16 characters take part. An object
// takes the key's initial vector when it is created (a bad settings file fails there);
// settings do not change within a process, so results depend on the arguments alone.
// Nothing here decrypts. Characters become bytes as in CriptareDecriptare (code_page.h).
//
// CriptareCNP accepts exactly 13 ASCII digits, whatever the machine's locale; every other
// text (signs, blanks, separators, an exponent, a hexadecimal prefix, other digits) gives
// Null.
//
// The business-object library creates it by class identifier (cipher_factory.h) and calls
// it through CodeCipher; a front end may construct it directly. No state: one object
// serves any number of calls, from any thread.
#pragma once

#include <string>
#include <string_view>

#include "cipher/cipher_core.h"
#include "cipher/code_cipher.h"

namespace sorvadin {

class CriptareInformatii final : public CodeCipher {
  public:
    static constexpr std::string_view kClassId = kCriptareInformatiiClassId;
    static constexpr std::string_view kProgId = kCriptareInformatiiProgId;

    CriptareInformatii();

    automation::Variant CriptareCNP(std::string_view vCNP) override;
    std::string CriptareCodParafa(std::string_view vCodParafa) override;

  private:
    cipher::Block iv_;  // of the code-cipher key
};

}  // namespace sorvadin
