// Uses the installed headers and libraries the way a front end would.
#include <cstdio>

#include "platform/automation/variant.h"

int main() {
    const automation::Variant v("2.5");
    if (automation::CLng(v) != 2) return 1;
    std::puts("consumer: ok");
    return 0;
}
