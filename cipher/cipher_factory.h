// Creation of the cipher classes by class identifier, for the business-object library:
// it loads libbrenthal.so / libsorvadin.so (beside the calling library, then on the
// loader's path) and never links them. A library that is missing, or does not serve the
// class, raises 429 "ActiveX component can't create object", as for an unregistered class.
// Each call creates a new object, which the caller owns. Thread-safe.
#pragma once

#include <memory>
#include <string_view>

#include "cipher/code_cipher.h"
#include "cipher/text_cipher.h"
#include "platform/com/class_factory.h"

namespace brenthal {

// `libraryFile` names the serving library; only tests name another one.
inline std::shared_ptr<TextCipher> CreateCriptareDecriptare(
    std::string_view libraryFile = kLibraryFile) {
    return com::CreateObjectAs<TextCipher>(kCriptareDecriptareClassId, libraryFile);
}

}  // namespace brenthal

namespace sorvadin {

// `libraryFile` names the serving library; only tests name another one.
inline std::shared_ptr<CodeCipher> CreateCriptareInformatii(
    std::string_view libraryFile = kLibraryFile) {
    return com::CreateObjectAs<CodeCipher>(kCriptareInformatiiClassId, libraryFile);
}

}  // namespace sorvadin
