// TextCipher: what the business-object library calls on the text cipher of libbrenthal.so
// (`CriptareDecriptare`, see criptare_decriptare.h) without linking that library: it
// creates the class by its class identifier (cipher_factory.h) and calls through this
// interface. The identifiers below are the ones the front end and stored data bind to.
//
// Callers that need the installation's text-cipher key read it from
// automation::Settings::Get().TextCipherKey().
//
// An object keeps nothing between calls; callers share it through std::shared_ptr and may
// use it from any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace brenthal {

inline constexpr std::string_view kLibraryFile = "libbrenthal.so";
inline constexpr std::string_view kTypeLibraryId = "{DD3D2C5C-0468-43D2-8108-7F218761B1C8}";
inline constexpr std::string_view kCriptareDecriptareClassId =
    "{9A91EE34-DC17-48DF-85DA-7C8CE3B25FDC}";
inline constexpr std::string_view kCriptareDecriptareProgId = "Brenthal.CriptareDecriptare";
inline constexpr std::string_view kCriptareDecriptareInterfaceId =
    "{2E88B905-02FF-4730-8116-9BB02A7EDC63}";

class TextCipher : public automation::Object {
  public:
    // `vCuvant` in CBC mode under the initial vector of `vCheie`, as upper-case hexadecimal
    // text of 16 x (Len(vCuvant) \ 8 + 1) digits.
    virtual std::string Encrypt(std::string_view vCuvant, std::string_view vCheie) = 0;
    // The inverse of Encrypt under the same key. Raises 6 (overflow) for a hexadecimal
    // text of 32,770 characters or more; any other input gives a result, no error.
    virtual std::string Decrypt(std::string_view vCuvantCriptat, std::string_view vCheie) = 0;
    // `vCuvant` block by block without chaining; `vCheie` is not used. Nothing decrypts it.
    virtual std::string EncryptNew(std::string_view vCuvant, std::string_view vCheie) = 0;
};

}  // namespace brenthal
