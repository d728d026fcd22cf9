// The settings file: any bytes read as a settings file either give settings or raise
// the bad-file error. Crashes and sanitizer reports are findings.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/automation/automation_error.h"
#include "platform/automation/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tarvelin-settings-fuzz-" + std::to_string(::getpid());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    try {
        const automation::Settings settings = automation::Settings::FromFile(path);
        (void)settings.TextCipherKey().size();
    } catch (const automation::AutomationError&) {
    }
    std::remove(path.c_str());
    return 0;
}
