// Linked into every test program: the process starts in its user's locale, as a Qt front end
// does (QApplication sets the C library's locale from the environment), so that a number
// written or read through the process's locale shows as a failure under a decimal comma.
// TARVELIN_TEST_LOCALE names the locale to run in; a name the machine lacks stops the
// program, so that a missing setup step cannot pass as a run in the "C" locale.
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

struct ProcessLocale {
    ProcessLocale() {
        const char* wanted = std::getenv("TARVELIN_TEST_LOCALE");
        if (wanted && *wanted) {
            if (!std::setlocale(LC_ALL, wanted)) {
                std::fprintf(stderr,
                             "TARVELIN_TEST_LOCALE=%s: this machine lacks the locale "
                             "(scripts/setup generates it)\n",
                             wanted);
                std::exit(2);
            }
        } else {
            std::setlocale(LC_ALL, "");
        }
    }
};

const ProcessLocale processLocale;

}  // namespace
