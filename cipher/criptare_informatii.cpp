#include "cipher/criptare_informatii.h"

#include "cipher/cipher_core.h"
#include "platform/automation/settings.h"

namespace sorvadin {
namespace {

constexpr std::size_t kPersonalCodeLength = 13;

// A personal numeric code is 13 decimal digits. Any text holding a sign, a separator or a
// character that is no ASCII digit fails, so the test does not depend on the locale.
bool IsPersonalCode(std::string_view text) {
    if (text.size() != kPersonalCodeLength) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

CriptareInformatii::CriptareInformatii()
    : iv_(cipher::InitialVector(automation::Settings::Get().CodeCipherKey())) {}

automation::Variant CriptareInformatii::CriptareCNP(std::string_view vCNP) {
    if (!IsPersonalCode(vCNP)) return automation::Null;
    return automation::Variant(CriptareCodParafa(vCNP));
}

std::string CriptareInformatii::CriptareCodParafa(std::string_view vCodParafa) {
    return cipher::EncryptCbcHex(cipher::TextToBytes(vCodParafa), iv_);
}

}  // namespace sorvadin
