// Uses the installed headers and libraries the way a front end would.
#include <cstdio>

#include "platform/automation/variant.h"

#ifdef HAVE_BRENTHAL
#include <string>

#include "cipher/cipher_factory.h"
#include "cipher/criptare_decriptare.h"
#endif

int main() {
    const automation::Variant v("2.5");
    if (automation::CLng(v) != 2) return 1;
#ifdef HAVE_BRENTHAL
    // Encrypt with the linked class, decrypt with one created by class identifier from the
    // installed libbrenthal.so, as the business objects do.
    const std::string key = "k5T8y]\\bwr6g7v2cq";
    const std::string hex = brenthal::CriptareDecriptare().Encrypt("Ţară", key);
    if (brenthal::CriptareDecriptare().EncryptNew("abc", key) != "0505050561626305") return 2;
    if (brenthal::CreateCriptareDecriptare()->Decrypt(hex, key) != "Ţară") return 3;
#endif
    std::puts("consumer: ok");
    return 0;
}
