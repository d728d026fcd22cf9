// Connection strings: any text parses; and a value quoted by QuoteConnectionStringValue
// reads back as itself and cannot add or change another key. A value that does not
// read back, or that changes another key, is a finding (abort).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ado/connection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ado::ConnectionStringParts parts = ado::ParseConnectionString(text);

    for (const std::string* value : {&parts.dataSource, &parts.userId, &parts.password}) {
        const std::string built =
            "User ID=" + ado::QuoteConnectionStringValue(*value) +
            ";Password=p;Data Source=" + ado::QuoteConnectionStringValue(*value) + ";Provider=x";
        const ado::ConnectionStringParts back = ado::ParseConnectionString(built);
        if (back.userId != *value || back.dataSource != *value || back.password != "p" ||
            back.provider != "x" || !back.workgroupFile.empty())
            std::abort();
    }
    // The raw text as a value, too.
    const std::string value(text);
    const ado::ConnectionStringParts back = ado::ParseConnectionString(
        "Data Source=" + ado::QuoteConnectionStringValue(value) + ";User ID=u");
    if (back.dataSource != value || back.userId != "u") std::abort();
    return 0;
}
