/*
 * Takes a snapshot of a SQLite database and a folder so that two snapshots can be compared line by
 * line. The constructor reads the schema and then every table through a read-only connection of
 * its own, one serialized string per row, kept in a multiset per table. It then lists every entry
 * below the folder. Since and RowsAdded only compare two snapshots already taken and never touch
 * the database again.
 */
#include "reliability/fingerprint.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace reliability {

namespace {

namespace fs = std::filesystem;

// A row as a 64-bit FNV-1a hash of its values' types and bytes, then the start of its
// text, so that a difference stays readable and a 100 KB value costs no more to compare.
std::string Serialize(sqlite3_stmt* st) {
    uint64_t hash = 14695981039346656037ull;
    // Each byte is mixed as in FNV-1a: xor first, then multiply by the prime.
    auto mix = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    std::string shown;
    for (int column = 0; column < sqlite3_column_count(st); ++column) {
        const int type = sqlite3_column_type(st, column);
        const auto* bytes = static_cast<const unsigned char*>(
            type == SQLITE_BLOB ? sqlite3_column_blob(st, column)
                                : sqlite3_column_text(st, column));
        const int size = sqlite3_column_bytes(st, column);
        // The type is mixed in too, so the integer 1 and the text '1' hash apart even though both
        // read as "1".
        mix(static_cast<unsigned char>(type));
        for (int i = 0; i < size && bytes; ++i) mix(bytes[i]);
        // This end marker keeps ('ab','c') apart from ('a','bc').
        mix(0xff);
        // Values are shown only while under 120 characters, each cut to 40 bytes plus " | ", so
        // the readable part stays below about 165 characters.
        if (shown.size() < 120) {
            shown += type == SQLITE_NULL
                         ? "Null"
                         : std::string(reinterpret_cast<const char*>(bytes), std::min(size, 40));
            shown += " | ";
        }
    }
    char head[20];
    std::snprintf(head, sizeof head, "%016llx ", static_cast<unsigned long long>(hash));
    // The full row still counts: two rows are equal only if both the hash and the shown prefix
    // match.
    return head + shown;
}

}  // namespace

Fingerprint::Fingerprint(const std::string& database, const fs::path& folder) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The open can hand back a handle even when it fails, and that handle must still be
        // closed.
        sqlite3_close_v2(db);
        throw std::runtime_error("cannot open " + database);
    }
    auto read = [&](const std::string& table, const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
        // The entry is made before stepping, so a table with no rows still appears in the map.
        auto& rows = rows_[table];
        while (sqlite3_step(st) == SQLITE_ROW) {
            rows.insert(Serialize(st));
        }
        sqlite3_finalize(st);
    };
    // The schema goes under the key "sqlite_master", so a changed definition shows as a row change
    // there.
    read("sqlite_master", "SELECT type, name, tbl_name, sql FROM sqlite_master");
    std::vector<std::string> tables;
    {
        sqlite3_stmt* st = nullptr;
        // Without the ESCAPE clause an unescaped `_` would match any character and could drop user
        // tables whose names only resemble "sqlite_".
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                           "LIKE 'sqlite\\_%' ESCAPE '\\'",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    for (const auto& table : tables) read(table, "SELECT * FROM \"" + table + "\"");
    sqlite3_close_v2(db);

    const std::string name = fs::path(database).filename().string();
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string file = fs::relative(entry.path(), folder).string();
        // A name here is relative to the folder, so the -wal and -shm files are skipped only when
        // the database sits directly in the folder.
        if (file == name + "-wal" || file == name + "-shm") continue;
        // Directories are listed too.
        files_.insert(file);
    }
}

std::vector<std::string> Fingerprint::Since(const Fingerprint& before,
                                            std::set<std::string>* changedTables) const {
    std::vector<std::string> lines;
    auto diff = [&](const std::string& what, const auto& now, const auto& then) {
        std::vector<std::string> added, removed;
        // set_difference keeps multiplicity: a row held twice now and once before gives one "+"
        // line.
        std::set_difference(now.begin(), now.end(), then.begin(), then.end(),
                            std::back_inserter(added));
        std::set_difference(then.begin(), then.end(), now.begin(), now.end(),
                            std::back_inserter(removed));
        for (const auto& a : added) lines.push_back(what + ": +" + a.substr(0, 200));
        for (const auto& r : removed) lines.push_back(what + ": -" + r.substr(0, 200));
        // File changes add the name "file" to `changedTables`.
        if (changedTables && (!added.empty() || !removed.empty())) changedTables->insert(what);
    };
    std::set<std::string> tables;
    for (const auto& [t, r] : rows_) tables.insert(t);
    for (const auto& [t, r] : before.rows_) tables.insert(t);
    // A table found in only one snapshot is compared with this empty multiset.
    static const std::multiset<std::string> kNone;
    for (const auto& table : tables) {
        auto now = rows_.find(table);
        auto then = before.rows_.find(table);
        diff(table, now == rows_.end() ? kNone : now->second,
             then == before.rows_.end() ? kNone : then->second);
    }
    diff("file", files_, before.files_);
    return lines;
}

size_t Fingerprint::RowsAdded(const Fingerprint& before, const std::string& table) const {
    auto now = rows_.find(table);
    auto then = before.rows_.find(table);
    size_t n = now == rows_.end() ? 0 : now->second.size();
    size_t m = then == before.rows_.end() ? 0 : then->second.size();
    // This counts rows, not contents. With 5 rows now against 3 before it answers 2, and 3 against
    // 5 answers 0. A row replaced by another also answers 0.
    return n > m ? n - m : 0;
}

}  // namespace reliability
