// The grouping result file as the import reads it: any bytes, as a file, are refused by
// the check for triggers and views (which runs none of the schema), or open as a database
// whose result rows are streamed with the rows each returns, every value converted to
// text, or are refused with an automation error. Crashes and sanitizer reports are
// findings; a statement is stopped after a bounded amount of work, so that a slow input
// is none.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/inpatient/grouping_result_file.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/outside_file.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/variant.h"

namespace {

using automation::Variant;

// The file each input is written to, named once per process and removed after each input
// (libFuzzer may end the process without running exit handlers).
const std::string& InputFile() {
    static const std::string path =
        "/tmp/grouping-result-fuzz-" + std::to_string(::getpid()) + ".db";
    return path;
}

struct RemovedAfterward {
    ~RemovedAfterward() { ::unlink(InputFile().c_str()); }
};

int StopLongWork(void* steps) {
    return ++*static_cast<int*>(steps) > 20000;
}

std::string Text(const Variant& v) {
    return v.IsNull() || v.IsEmpty() ? std::string() : automation::CStr(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RemovedAfterward removed;
    FILE* out = std::fopen(InputFile().c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    // The import refuses such a file before reading it.
    if (!ado::CodeInFile(InputFile()).empty()) return 0;
    try {
        auto c = std::make_shared<ado::Connection>();
        ado::ConnectionOptions options;
        options.dataSource = InputFile();
        options.busyTimeoutMs = 0;
        c->Mode(ado::adModeRead);
        c->Open(options);
        int steps = 0;
        sqlite3_progress_handler(ado::ConnectionTestAccess::Handle(*c), 1000, StopLongWork, &steps);
        const auto results = tarvelin::StreamGroupingResults(c);
        int32_t rows = 0;
        while (results->Next()) {
            ++rows;
            for (const Variant& v : results->Sheet()) Text(v);
            for (size_t child = 0; child < 2; ++child)
                for (const auto& row : results->Children(child))
                    for (const Variant& v : row) Text(v);
        }
        // The stream walks exactly the rows it counted.
        if (rows != results->Count()) std::abort();
    } catch (const automation::AutomationError&) {
    }
    return 0;
}
