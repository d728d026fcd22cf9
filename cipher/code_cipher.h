// CodeCipher: what the business-object library calls on the personal-code cipher of
// libsorvadin.so (`CriptareInformatii`, see criptare_informatii.h) without linking that
// library: it creates the class by its class identifier (cipher_factory.h) and calls
// through this interface. The identifiers below are the ones the front end binds to.
//
// An object keeps nothing between calls; callers share it through std::shared_ptr and may
// use it from any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace sorvadin {

inline constexpr std::string_view kLibraryFile = "libsorvadin.so";
inline constexpr std::string_view kTypeLibraryId = "{F9617772-82D3-43E2-A331-093A564D9773}";
inline constexpr std::string_view kCriptareInformatiiClassId =
    "{8BA807B2-DC3D-47ED-A5CD-36D29174FD42}";
inline constexpr std::string_view kCriptareInformatiiProgId = "Sorvadin.CriptareInformatii";
inline constexpr std::string_view kCriptareInformatiiInterfaceId =
    "{E6DEC719-BB79-42CD-8ACA-12752605516A}";

class CodeCipher : public automation::Object {
  public:
    // Null for a text that is not a personal numeric code (exactly 13 ASCII digits);
    // otherwise the String CriptareCodParafa would give for it: 32 hexadecimal digits.
    virtual automation::Variant CriptareCNP(std::string_view vCNP) = 0;
    // `vCodParafa` unchanged, in CBC mode under the code-cipher key, as upper-case
    // hexadecimal text of 16 x (Len(vCodParafa) \ 8 + 1) digits.
    virtual std::string CriptareCodParafa(std::string_view vCodParafa) = 0;
};

}  // namespace sorvadin
