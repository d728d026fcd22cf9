// The reader of internal inpatient exchange files: the input is the file itself (an SQLite
// database image, as another installation could send it). Whatever its schema, the check
// that refuses a file defining a trigger or a view answers without running any of it; a
// file it lets through is read as an import reads it: the selected sheets streamed with
// their rows, every value converted to each kind of local column, clear errors or success.
// Crashes, sanitizer reports and hangs are findings. An input that is no SQLite file is
// left to the Jet converter's own fuzzer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "exchange/common/column_value.h"
#include "exchange/inpatient/internal_file_reader.h"
#include "platform/ado/connection.h"
#include "platform/ado/outside_file.h"
#include "platform/automation/automation_error.h"

namespace {

using automation::Variant;

const std::string& FilePath() {
    static const std::string path =
        "/tmp/internal_file_reader_fuzzer-" + std::to_string(::getpid()) + ".db";
    return path;
}

void Convert(const Variant& v) {
    using tarvelin::ColumnKind;
    for (ColumnKind kind :
         {ColumnKind::Text, ColumnKind::Long, ColumnKind::Short, ColumnKind::YesNo,
          ColumnKind::Date, ColumnKind::Currency, ColumnKind::Double}) {
        try {
            tarvelin::AsColumn(v, kind);
        } catch (const automation::AutomationError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char kMagic[] = "SQLite format 3";
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) return 0;
    const std::string& path = FilePath();
    std::remove((path + "-journal").c_str());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    // The import refuses such a file before reading it.
    if (!ado::CodeInFile(path).empty()) return 0;
    try {
        auto source = std::make_shared<ado::Connection>();
        ado::ConnectionOptions options;
        options.dataSource = path;
        source->Open(options);
        tarvelin::InternalFileReader file(source, "Where a.CodSpital=?", {Variant("X9")});
        while (file.NextSheet()) {
            for (const Variant& v : file.Sheet()) Convert(v);
            for (const auto* rows : {&file.Stays(), &file.Procedures(), &file.Diagnoses()})
                for (const auto& row : *rows)
                    for (const Variant& v : row) Convert(v);
        }
    } catch (const automation::AutomationError&) {
    }
    return 0;
}
