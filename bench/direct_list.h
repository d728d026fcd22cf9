// The observation-sheet list (LoadList) as a user would write it directly for SQLite: the
// list query's rows read typed and kept, with each doctor's specialty looked up once.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "bench/support.h"

namespace bench_support {

// The rows of `list` (the list query, prepared) with the specialty that `specialty` (by
// the doctor's id) answers appended to each.
using Cell = std::variant<std::monostate, int64_t, double, std::string>;
using Row = std::vector<Cell>;

inline std::vector<Row> DirectList(Prepared& list, Prepared& specialty) {
    const int doctorColumn = [&] {
        for (int c = 0; c < sqlite3_column_count(list.stmt); ++c)
            if (std::string_view(sqlite3_column_name(list.stmt, c)) == "IdMedicCurant") return c;
        std::abort();
    }();
    std::unordered_map<int64_t, int64_t> specialties;
    std::vector<Row> rows;
    sqlite3_reset(list.stmt);
    const int columns = sqlite3_column_count(list.stmt);
    while (sqlite3_step(list.stmt) == SQLITE_ROW) {
        Row row;
        row.reserve(static_cast<size_t>(columns) + 1);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(list.stmt, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(sqlite3_column_int64(list.stmt, c));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(list.stmt, c));
                    break;
                case SQLITE_NULL:
                    row.emplace_back();
                    break;
                default:
                    row.emplace_back(std::string(
                        reinterpret_cast<const char*>(sqlite3_column_text(list.stmt, c))));
            }
        }
        const int64_t doctor = sqlite3_column_int64(list.stmt, doctorColumn);
        auto [at, added] = specialties.try_emplace(doctor, 0);
        if (added) {
            sqlite3_bind_int64(specialty.stmt, 1, doctor);
            at->second = specialty.First();
        }
        row.emplace_back(at->second);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace bench_support
