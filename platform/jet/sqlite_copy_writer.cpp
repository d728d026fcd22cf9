#include "platform/jet/sqlite_copy_writer.h"

#include <sqlite3.h>

#include <array>
#include <string_view>

#include "platform/ado/internal/database_file.h"
#include "platform/automation/ascii_case.h"
#include "platform/automation/automation_error.h"

namespace jet {

namespace {

constexpr std::array<std::string_view, 6> kJoinColumns = {
    "CazID", "IdPacientFisa", "IdPacientVizita", "IdSectie", "IdMedic", "IdDRG"};

std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

[[noreturn]] void RaiseWriteError(sqlite3* db, std::string_view what) {
    automation::RaiseError(automation::errors::kProviderError,
                           "The copy of the Jet file could not be written (" + std::string(what) +
                               "): " + (db ? sqlite3_errmsg(db) : "out of memory") + ".");
}

}  // namespace

SqliteCopyWriter::SqliteCopyWriter(const std::string& path) {
    int rc =
        sqlite3_open_v2(ado::PlainOpenPath(path).c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        automation::RaiseError(automation::errors::kProviderError,
                               "The copy of the Jet file could not be created: " + message + ".");
    }
    // A copy that a crash leaves half-written is removed, never read: no journal needed.
    Exec("PRAGMA journal_mode=OFF");
    Exec("PRAGMA synchronous=OFF");
    Exec("BEGIN");
}

SqliteCopyWriter::~SqliteCopyWriter() {
    sqlite3_finalize(insert_);
    sqlite3_close_v2(db_);
}

void SqliteCopyWriter::Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseWriteError(db_, sql.substr(0, 60));
}

void SqliteCopyWriter::BeginTable(const std::string& name, const std::vector<ColumnInfo>& columns) {
    if (columns.empty()) RaiseWriteError(nullptr, "the table '" + name + "' has no columns");
    std::string create = "CREATE TABLE " + Quoted(name) + " (";
    std::string insert = "INSERT INTO " + Quoted(name) + " VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) {
            create += ", ";
            insert += ",";
        }
        create += Quoted(columns[i].name) + " " + columns[i].declaredType;
        insert += "?";
        for (std::string_view join : kJoinColumns) {
            if (automation::EqualsAsciiNoCase(columns[i].name, join)) {
                indexes_.push_back("CREATE INDEX " +
                                   Quoted("jet_ix_" + std::to_string(indexes_.size() + 1)) +
                                   " ON " + Quoted(name) + " (" + Quoted(columns[i].name) + ")");
            }
        }
    }
    Exec(create + ")");
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (sqlite3_prepare_v2(db_, (insert + ")").c_str(), -1, &insert_, nullptr) != SQLITE_OK)
        RaiseWriteError(db_, "the table '" + name + "'");
    table_ = name;
}

void SqliteCopyWriter::Row(const std::vector<CellValue>& values) {
    if (!insert_ || static_cast<int>(values.size()) != sqlite3_bind_parameter_count(insert_))
        RaiseWriteError(nullptr, "a row that does not fit its table");
    for (size_t i = 0; i < values.size(); ++i) {
        const CellValue& v = values[i];
        int index = static_cast<int>(i) + 1;
        switch (v.kind) {
            case CellValue::Kind::Null:
                sqlite3_bind_null(insert_, index);
                break;
            case CellValue::Kind::Integer:
                sqlite3_bind_int64(insert_, index, v.integer);
                break;
            case CellValue::Kind::Real:
                sqlite3_bind_double(insert_, index, v.real);
                break;
            case CellValue::Kind::Text:
                sqlite3_bind_text64(insert_, index, v.bytes.data(), v.bytes.size(), SQLITE_STATIC,
                                    SQLITE_UTF8);
                break;
            case CellValue::Kind::Blob:
                sqlite3_bind_blob64(insert_, index, v.bytes.data(), v.bytes.size(), SQLITE_STATIC);
                break;
        }
    }
    int rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) RaiseWriteError(db_, "a row of '" + table_ + "'");
}

void SqliteCopyWriter::EndTable() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
}

void SqliteCopyWriter::Finish() {
    for (const std::string& index : indexes_) Exec(index);
    Exec("COMMIT");
}

}  // namespace jet
