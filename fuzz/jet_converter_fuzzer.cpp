// libFuzzer target: converting a Jet file as the data layer does, its reader in a child
// process. Every input must convert or fail with an AutomationError, and the caller must
// survive whatever the reader does with a malformed file (the reader, libmdb, trusts its
// input and may crash: only its child goes down). Seeds: a bare Jet 4 header here, and the
// genuine Jet files of the tests, which fuzz/run adds when they are beside the clone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/automation/automation_error.h"
#include "platform/jet/jet_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One input file for the whole run, removed when the fuzzer exits.
    static char name[] = "/tmp/jet-converter-fuzz-XXXXXX";
    static const std::string file = [] {
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        std::atexit([] { ::unlink(name); });
        return std::string(name);
    }();
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        // A reader stuck on a damaged file is stopped well within the fuzzer's own timeout.
        jet::ConvertJetFile(file, ":memory:", {{}, "windows-1250", 2000});
    } catch (const automation::AutomationError&) {
    }
    return 0;
}
