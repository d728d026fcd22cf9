/*
 * Registers two one-argument SQL functions on a connection; each passes Null through and otherwise
 * ciphers the value's text.
 */
#include "exchange/common/code_cipher_functions.h"

namespace tarvelin {

using automation::Variant;

void RegisterCodeCipherFunctions(ado::Connection& connection,
                                 std::shared_ptr<sorvadin::CodeCipher> cipher) {
    // Each lambda keeps its own copy of cipher, which keeps the cipher alive while the connection
    // holds the function.
    connection.RegisterFunction("CriptareCNP", 1, [cipher](const std::vector<Variant>& args) {
        return args[0].IsNull() ? args[0] : cipher->CriptareCNP(args[0].ToString());
    });
    connection.RegisterFunction("CriptareCodParafa", 1, [cipher](const std::vector<Variant>& args) {
        return args[0].IsNull() ? args[0] : Variant(cipher->CriptareCodParafa(args[0].ToString()));
    });
}

}  // namespace tarvelin
