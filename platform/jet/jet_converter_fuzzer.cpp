// libFuzzer target: the reading of a Jet file's bytes and the writing of its SQLite copy.
// Every input must either convert or fail with an AutomationError. Seeds: the genuine
// Jet files of the tests. Built when the compiler is Clang (see CMakeLists.txt):
//   build-fuzz/platform/jet/jet_converter_fuzzer -max_total_time=60 corpus/ seeds/
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/automation/automation_error.h"
#include "platform/jet/jet_reader.h"
#include "platform/jet/sqlite_copy_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        jet::SqliteCopyWriter writer(":memory:");
        jet::ReadJetBuffer(std::string_view(reinterpret_cast<const char*>(data), size),
                           {{}, "windows-1250"}, writer);
        writer.Finish();
    } catch (const automation::AutomationError&) {
    }
    return 0;
}
