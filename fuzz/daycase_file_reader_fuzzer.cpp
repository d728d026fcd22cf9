// The internal day-case file reader: a fresh internal file (the layout of
// schema/exchange/daycase_internal.sql) is filled with the rows the input describes, of any
// storage class in any column, and read for one hospital code as an import reads it, every
// sheet's values and every visit's rows asked for. An error the layer raises for a value
// (an AutomationError) is an answer; a crash, a sanitizer report or any other exception is
// a finding.
//
// Input: lines; the first is the hospital code to select; each further line is a row,
// fields separated by '|': the first field's first byte picks the table (S sheets, D
// diagnoses, V visits, A analyses, P procedures, T services; any other byte one of them by
// its value), each other field
// is a value: "~" Null, "#123" an integer, "%1.5" a real, "!xy" a blob, anything else text.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/daycase/daycase_file_reader.h"
#include "platform/ado/connection.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"

namespace {

struct Table {
    const char* name;
    int columns;  // written from the row's fields, the rest Null
};
constexpr Table kTables[] = {
    {"Pacient_Fisa___SZ (CazID, CodSpital, CodSectie, NrSectie, NFO, DataDeschidereFisa, "
     "DataInchidereFisa, CNP, Nume, Prenume, IdLocalitate, Strada, NrStrada, DataNastere, Sex, "
     "IdNivelInstruire, IdOcupatie, IdTipCetatenie, IdCetatenie, IdStatutAsigurat, "
     "IdTipAsigurareCNAS, IdCAS, IdCategorieAsiguratCNAS, CodMedic, CodDP1, CodDP2, IdAccident, "
     "IdStareRecord, IdTipFinantare, SelectieExport, Finalizat)",
     31},
    {"Pacient_DiagnosticeSecundare___SZ (CazID, CodDiagnosticSecundar)", 2},
    {"Pacient_Vizite___SZ (CazID, DataVizita, Descriere)", 3},
    {"Pacient_AnalizeLaborator___SZ (CazID, DataVizita, CodAnaliza, Cantitate)", 4},
    {"Pacient_Proceduri___SZ (CazID, DataVizita, CodProcedura, Cantitate)", 4},
    {"Pacient_TipServicii___SZ (CazID, DataVizita, IdTipServiciu)", 3},
};

std::string Ddl() {
    std::ifstream in(TARVELIN_DAYCASE_INTERNAL_DDL);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

void Bind(sqlite3_stmt* st, int index, const std::string& field) {
    if (field == "~") {
        sqlite3_bind_null(st, index);
    } else if (!field.empty() && field[0] == '#') {
        sqlite3_bind_int64(st, index, std::strtoll(field.c_str() + 1, nullptr, 10));
    } else if (!field.empty() && field[0] == '%') {
        sqlite3_bind_double(st, index, automation::ParseDouble(std::string_view(field).substr(1)));
    } else if (!field.empty() && field[0] == '!') {
        sqlite3_bind_blob(st, index, field.data() + 1, static_cast<int>(field.size() - 1),
                          SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_text(st, index, field.data(), static_cast<int>(field.size()),
                          SQLITE_TRANSIENT);
    }
}

// Writes the file; false when SQLite itself refuses (no finding of the reader).
bool WriteFile(const std::string& path, const std::vector<std::string>& lines) {
    static const std::string ddl = Ddl();
    if (ddl.empty()) std::abort();  // the layout must be readable
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    // Unsynced and in one transaction: the file only has to last for this input.
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY; BEGIN", nullptr,
                           nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    for (size_t i = 1; ok && i < lines.size() && i < 200; ++i) {
        const std::vector<std::string> fields = Split(lines[i], '|');
        if (fields[0].empty()) continue;
        const size_t letter = std::string_view("SDVAPT").find(fields[0][0]);
        const Table& table = kTables[letter != std::string_view::npos
                                         ? letter
                                         : static_cast<unsigned char>(fields[0][0]) % 6];
        std::string marks;
        for (int c = 0; c < table.columns; ++c) marks += c ? ", ?" : "?";
        sqlite3_stmt* st = nullptr;
        const std::string sql =
            std::string("INSERT INTO ") + table.name + " VALUES (" + marks + ")";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
        for (int c = 0; c < table.columns; ++c)
            if (static_cast<size_t>(c + 1) < fields.size()) Bind(st, c + 1, fields[c + 1]);
        sqlite3_step(st);  // a refused row (the unique CazID) is left out
        sqlite3_finalize(st);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void Read(const std::string& path, const std::string& codSpital) {
    auto c = std::make_shared<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = path;
    c->Open(options);
    tarvelin::DaycaseFileReader reader(c, "Where a.CodSpital=?", {automation::Variant(codSpital)});
    int32_t sheets = 0;
    while (reader.NextSheet()) {
        ++sheets;
        for (std::string_view column : tarvelin::DaycaseFileReader::SheetColumns())
            (void)reader.SheetValue(column).IsNull();
        (void)reader.Diagnoses().size();
        for (const auto& visit : reader.Visits()) {
            if (visit.size() != 3) std::abort();
            if (visit[1].IsNull()) continue;
            try {
                const double day = visit[1].ToDouble();
                (void)reader.Analyses(day).size();
                (void)reader.Procedures(day).size();
                (void)reader.Services(day).size();
            } catch (const automation::AutomationError&) {
                // A visit date that is no date fails its sheet.
            }
        }
    }
    // The stream walks exactly the sheets it counted.
    if (sheets != reader.SheetCount()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("daycase-reader-fuzz-" + std::to_string(::getpid()) + ".db"))
                                        .string();
    const std::vector<std::string> lines =
        Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n');
    if (!WriteFile(path, lines)) return 0;
    try {
        Read(path, lines[0]);
    } catch (const automation::AutomationError&) {
        // The layer's answer to what the file holds.
    }
    return 0;
}
