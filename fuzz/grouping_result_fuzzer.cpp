// The grouping result file as the import reads it: any bytes, as a file, either open as a
// database whose three result tables are read whole, every value converted to text and
// every case key used in the filters the import sets on the returned rows, or are refused
// with an automation error. Crashes and sanitizer reports are findings; a statement is
// stopped after a bounded amount of work, so that a slow input (a view that loops) is none.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "exchange/inpatient/grouping_result_file.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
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

void Walk(ado::Recordset& rs) {
    for (; !rs.Eof(); rs.MoveNext())
        for (int32_t i = 0; i < rs.FieldCount(); ++i) Text(rs.Fields(i).Value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RemovedAfterward removed;
    FILE* out = std::fopen(InputFile().c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    try {
        auto c = std::make_shared<ado::Connection>();
        ado::ConnectionOptions options;
        options.dataSource = InputFile();
        options.busyTimeoutMs = 0;
        c->Open(options);
        int steps = 0;
        sqlite3_progress_handler(c->Handle(), 1000, StopLongWork, &steps);
        c->ExecuteNative("PRAGMA query_only = ON");
        ado::Recordset results, diagnoses, procedures;
        results.Open(tarvelin::kGroupingResults, c);
        diagnoses.Open(tarvelin::kGroupingReturnedDiagnoses, c);
        procedures.Open(tarvelin::kGroupingReturnedProcedures, c);
        for (; !results.Eof(); results.MoveNext()) {
            for (int32_t i = 1; i < results.FieldCount(); ++i) Text(results.Fields(i).Value());
            const std::string key = Text(results.Fields("Caz_ID").Value());
            for (ado::Recordset* returned : {&diagnoses, &procedures}) {
                returned->Filter(tarvelin::GroupingCaseCriteria("Caz_ID", key));
                Walk(*returned);
                returned->Filter(Variant(int32_t{ado::adFilterNone}));
            }
        }
    } catch (const automation::AutomationError&) {
    }
    return 0;
}
