// What the benchmark programs share: a temporary folder, the thread's shared connection,
// a statement prepared once on a plain SQLite connection (the direct side's tool), and
// the alternation of a library run with its direct counterpart. A direct side that fails
// aborts the program: a baseline that did less than its work would flatter the library.
// Use on one thread.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>

#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/automation/settings.h"
#include "platform/com/thread_state.h"

namespace bench_support {

// A plain connection with the layer's functions.
inline sqlite3* OpenPlain(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    ado::jet_sql::RegisterFunctions(db);
    sqlite3_busy_timeout(db, 15000);
    return db;
}

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A temporary folder for a benchmark's files, removed with them at destruction. The
// path is empty when no folder could be made (the benchmark then fails on its files).
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvelin-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const char* name) const { return (path / name).string(); }
};

// Runs SQLite SQL (one or more statements) on a plain connection.
inline void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", message ? message : "sqlite error");
        sqlite3_free(message);
        std::abort();
    }
}

// `text` with every `mark` replaced by `value`.
inline std::string Replaced(std::string text, const std::string& mark, const std::string& value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), value);
    return text;
}

// This thread's shared connection on the application database `path` while the scope
// lives, checked against `workgroup` with the default account when one is named.
struct SharedConnectionScope {
    explicit SharedConnectionScope(const std::string& path, const std::string& workgroup = {}) {
        const auto& settings = automation::Settings::Get();
        ado::ConnectionOptions options;
        options.dataSource = path;
        options.workgroupFile = workgroup;
        if (!workgroup.empty()) {
            options.userId = settings.WorkgroupDefaultAccount();
            options.password = settings.WorkgroupDefaultPassword();
        }
        options.applicationDatabase = true;
        auto shared = std::make_shared<ado::Connection>();
        shared->Open(options);
        com::CurrentThreadState().SharedConnection = shared;
    }
    ~SharedConnectionScope() { com::CurrentThreadState().SharedConnection.reset(); }
    SharedConnectionScope(const SharedConnectionScope&) = delete;
    SharedConnectionScope& operator=(const SharedConnectionScope&) = delete;
};

// Reads a column as the type its value has, as code that knows its columns would.
inline void ReadColumn(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, column));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, column));
            break;
        case SQLITE_TEXT:
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, column));
            break;
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_column_blob(stmt, column));
            break;
        default:
            break;
    }
}

// A statement prepared once on a plain connection.
struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    Prepared(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), sql.c_str());
            std::abort();
        }
    }
    ~Prepared() { sqlite3_finalize(stmt); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    // Binds text (or NULL for a null pointer) to parameter `i`.
    void Text(int i, const unsigned char* t) {
        if (t)
            sqlite3_bind_text(stmt, i, reinterpret_cast<const char*>(t), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(stmt, i);
    }
    void Text(int i, const std::string& t) {
        sqlite3_bind_text(stmt, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    // Binds integers from 1, steps every row reading every column typed; the rows read.
    int Run(std::initializer_list<int64_t> params = {}) {
        sqlite3_reset(stmt);
        int i = 0;
        for (int64_t p : params) sqlite3_bind_int64(stmt, ++i, p);
        int rows = 0;
        int rc = SQLITE_ROW;
        const int columns = sqlite3_column_count(stmt);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) ReadColumn(stmt, c);
        }
        Check(rc);
        return rows;
    }
    // Steps to the end with the parameters bound so far; the first column of the first
    // row as an integer, or `none`. The bindings are cleared after.
    int64_t First(int64_t none = 0) {
        int64_t first = none;
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) first = sqlite3_column_int64(stmt, 0);
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
        }
        Check(rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return first;
    }

  private:
    void Check(int rc) const {
        if (rc == SQLITE_DONE) return;
        std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(sqlite3_db_handle(stmt)),
                     sqlite3_sql(stmt));
        std::abort();
    }
};

// Runs both forms once; which runs first alternates with the iteration, so that neither
// profits alone from the other's warm caches.
template <class Direct, class Layer>
void Alternate(benchmark::IterationCount iteration, Direct& runDirect, Layer& runLayer) {
    if (iteration % 2 == 0) {
        runDirect();
        runLayer();
    } else {
        runLayer();
        runDirect();
    }
}

// The same, adding each form's wall time to its total.
template <class Direct, class Layer>
void Alternate(benchmark::IterationCount iteration, Direct& runDirect, Layer& runLayer,
               Clock::duration& direct, Clock::duration& through) {
    auto timedDirect = [&] {
        const auto start = Clock::now();
        runDirect();
        direct += Clock::now() - start;
    };
    auto timedLayer = [&] {
        const auto start = Clock::now();
        runLayer();
        through += Clock::now() - start;
    };
    Alternate(iteration, timedDirect, timedLayer);
}

}  // namespace bench_support
