#include "cipher/criptare_decriptare.h"

#include "cipher/cipher_core.h"

namespace brenthal {

std::string CriptareDecriptare::Encrypt(std::string_view vCuvant, std::string_view vCheie) {
    return cipher::EncryptCbcHex(cipher::TextToBytes(vCuvant), cipher::InitialVector(vCheie));
}

std::string CriptareDecriptare::Decrypt(std::string_view vCuvantCriptat, std::string_view vCheie) {
    return cipher::BytesToText(
        cipher::DecryptCbc(cipher::BytesFromHex(vCuvantCriptat), cipher::InitialVector(vCheie)));
}

std::string CriptareDecriptare::EncryptNew(std::string_view vCuvant, std::string_view) {
    return cipher::HexFromBytes(cipher::EncryptEcb(cipher::TextToBytes(vCuvant)));
}

}  // namespace brenthal
