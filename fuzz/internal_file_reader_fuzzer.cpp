// The reader of internal inpatient exchange files: the input is the file itself (an SQLite
// database image, as another installation could send it). Whatever its tables, columns and
// values, reading the selected sheets with their rows, grouping the rows by case and
// converting every value to each kind of local column raises clear errors or succeeds;
// crashes and sanitizer reports are findings. An input that is no SQLite file is left to
// the Jet converter's own fuzzer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "exchange/common/column_value.h"
#include "exchange/inpatient/internal_file_reader.h"
#include "platform/ado/connection.h"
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
    try {
        auto source = std::make_shared<ado::Connection>();
        ado::ConnectionOptions options;
        options.dataSource = path;
        source->Open(options);
        const tarvelin::InternalFileReader file(source, "Where a.CodSpital=?", {Variant("X9")});
        for (size_t i = 0; i < file.SheetCount(); ++i) {
            for (const Variant& v : file.Sheet(i)) Convert(v);
            const Variant& CazID = file.SheetValue(i, "CazID");
            for (const auto* rows :
                 {&file.Stays(CazID), &file.Procedures(CazID), &file.Diagnoses(CazID)})
                for (const auto& row : *rows)
                    for (const Variant& v : row) Convert(v);
        }
    } catch (const automation::AutomationError&) {
    }
    return 0;
}
