// The personal-code cipher inside the statements that copy sheets into a national file,
// so that a personal or stamp code is encrypted on its way into the file and never
// written there in clear, not even for the moment before an encryption pass.
//
// On the connection's thread.
#pragma once

#include <memory>

#include "cipher/code_cipher.h"
#include "platform/ado/connection.h"

namespace tarvelin {

// Makes two functions of one argument callable in `connection`'s statements, each Null
// for Null and otherwise the cipher's result for the value's text:
//   CriptareCNP(x)         `cipher`->CriptareCNP: Null unless a 13-digit code
//   CriptareCodParafa(x)   `cipher`->CriptareCodParafa
void RegisterCodeCipherFunctions(ado::Connection& connection,
                                 std::shared_ptr<sorvadin::CodeCipher> cipher);

}  // namespace tarvelin
