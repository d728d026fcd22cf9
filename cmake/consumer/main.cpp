// Uses the installed headers and libraries the way a front end would.
#include <cstdio>

#include "platform/automation/variant.h"

#ifdef HAVE_BRENTHAL
#include <string>

#include "cipher/cipher_factory.h"
#include "cipher/criptare_decriptare.h"
#endif

#ifdef HAVE_TARVELIN
#include "core/broken_rules.h"
#include "core/global_bl.h"
#include "platform/automation/ole_date.h"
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
#ifdef HAVE_TARVELIN
    // The shared procedures and a validation collection of the installed libtarvelin.
    if (tarvelin::FormatSqlDate(automation::DateSerial(2009, 3, 5), true) != "#3/5/2009 23:59:59#")
        return 4;
    tarvelin::BrokenRules rules;
    int broken = 0;
    auto subscription = rules.BrokenRule.Connect([&] { ++broken; });
    rules.RuleBroken("A", true);
    if (rules.Count() != 1 || broken != 1) return 5;
#endif
    std::puts("consumer: ok");
    return 0;
}
