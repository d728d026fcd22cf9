#include "platform/ado/internal/pending_reads.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ado {

namespace {

struct Pending {
    sqlite3* db;
    void* reader;
    void (*store)(void*) noexcept;
};

std::mutex lock;
std::vector<Pending> pending;  // guarded by lock
std::atomic<size_t> count{0};  // pending.size(), read without the lock

// True for a statement that neither writes nor starts, ends or changes a transaction
// (SQLite counts those as read only) nor attaches or detaches a file.
bool OnlyReads(sqlite3_stmt* stmt) {
    if (!sqlite3_stmt_readonly(stmt)) return false;
    const char* sql = sqlite3_sql(stmt);
    if (!sql) return false;
    std::string_view text(sql);
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t j = i;
    while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
    std::string word;
    for (char c : text.substr(i, j - i))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::string_view verb :
         {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "ATTACH", "DETACH"})
        if (word == verb) return false;
    return true;
}

}  // namespace

void AddPendingRead(sqlite3* db, void* reader, void (*store)(void*) noexcept) {
    std::lock_guard<std::mutex> guard(lock);
    pending.push_back({db, reader, store});
    count.store(pending.size(), std::memory_order_relaxed);
}

void RemovePendingRead(void* reader) noexcept {
    if (count.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->reader == reader) {
            pending.erase(it);
            break;
        }
    }
    count.store(pending.size(), std::memory_order_relaxed);
}

void StorePendingReads(sqlite3* db) noexcept {
    if (count.load(std::memory_order_relaxed) == 0) return;
    std::vector<Pending> mine;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const Pending& p : pending)
            if (p.db == db) mine.push_back(p);
    }
    // Each store removes its reader; none runs under the lock.
    for (const Pending& p : mine) p.store(p.reader);
}

void StorePendingReadsBefore(sqlite3* db, sqlite3_stmt* stmt) noexcept {
    if (count.load(std::memory_order_relaxed) == 0) return;
    if (sqlite3_stmt_busy(stmt) || OnlyReads(stmt)) return;
    StorePendingReads(db);
}

}  // namespace ado
