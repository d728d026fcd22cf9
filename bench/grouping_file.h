// The grouper's text file of a period (Export::ExecutaExportGrupare) through the library
// and the same work written directly for SQLite (the list query and the sheet's two
// queries prepared once, identifiers bound, each line written), for the benchmarks that
// compare them.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/support.h"
#include "exchange/inpatient/export.h"
#include "platform/automation/ole_date.h"

namespace bench_support {

// Through the library, on this thread's shared connection: the sheets discharged from the
// day `first` to the end of the day `last`.
inline void LibraryGroupingFile(const std::string& file, double first, double last) {
    tarvelin::Export e;
    e.Fisier(file);
    e.Data1(automation::OleDate{first});
    e.Data2(automation::OleDate{last});
    if (!e.ExecutaExportGrupare()) std::abort();
}

inline std::string ColumnText(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The codes a per-sheet statement answers for the sheet, joined by ",".
inline std::string JoinedCodes(sqlite3_stmt* st, int64_t id) {
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, id);
    std::string codes;
    for (bool first = true; sqlite3_step(st) == SQLITE_ROW; first = false)
        codes += (first ? "" : ",") + ColumnText(st, 0);
    return codes;
}

inline void DirectGroupingFile(const std::string& app, const std::string& file, double first,
                               double last) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    {
        Prepared list(
            db,
            "SELECT f.IdPacientFisa, f.CazID, f.NFO, d.CodDiagnostic, p.CodProcedura2011, "
            "f.DataNastere, f.DataInternare, f.DataExternare, f.GreutateInternare, "
            "f.IdTipExternare, f.Sex FROM Pacient_Fisa f JOIN Lista_Diagnostice d ON "
            "f.IdDP1 = d.IdDiagnostic LEFT JOIN Lista_Proceduri p ON p.IdProcedura = f.IdICP "
            "WHERE f.DataExternare >= ? AND f.DataExternare <= ? ORDER BY f.IdPacientFisa");
        Prepared ds(db,
                    "SELECT d.CodDiagnostic FROM Lista_Diagnostice d JOIN "
                    "Pacient_DiagnosticeSecundare s ON d.IdDiagnostic = s.IdDiagnosticSecundar "
                    "WHERE s.IdPacientFisa = ? ORDER BY s.IdPacientDiagnosticSecundar");
        Prepared ps(db,
                    "SELECT l.CodProcedura2011 FROM Lista_Proceduri l JOIN Pacient_Proceduri p "
                    "ON l.IdProcedura = p.IdProcedura WHERE p.IdPacientFisa = ? ORDER BY "
                    "p.IdPacientProcedura");
        sqlite3_bind_double(list.stmt, 1, first);
        sqlite3_bind_double(list.stmt, 2, last + 1439.0 / 1440);
        FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) std::abort();
        while (sqlite3_step(list.stmt) == SQLITE_ROW) {
            const int64_t id = sqlite3_column_int64(list.stmt, 0);
            std::string line = std::to_string(id) + "#" + ColumnText(list.stmt, 3) + "#" +
                               JoinedCodes(ds.stmt, id) + "#" + ColumnText(list.stmt, 4) + "#" +
                               JoinedCodes(ps.stmt, id);
            for (int column : {5, 6, 7, 8, 9, 10, 1, 2})
                line += "#" + ColumnText(list.stmt, column);
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
        }
        std::fclose(out);
    }
    sqlite3_close(db);
}

}  // namespace bench_support
