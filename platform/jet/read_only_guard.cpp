#include "platform/jet/read_only_guard.h"

#include <sqlite3.h>

#include "platform/automation/ascii_case.h"

namespace jet {

namespace {
thread_local std::string pendingRefusal;
}

std::string ReadOnlyJetText(const std::string& jetPath, const std::string& table) {
    return "Cannot update" + (table.empty() ? std::string() : " '" + table + "'") + ": '" +
           jetPath + "' is a read-only Jet file; it is read, never written.";
}

void ReadOnlyGuard::Protect(const std::string& schema, const std::string& jetPath) {
    protected_[automation::AsciiUpper(schema)] = jetPath;
}

void ReadOnlyGuard::Release(const std::string& schema) {
    protected_.erase(automation::AsciiUpper(schema));
}

std::string ReadOnlyGuard::TakeRefusal() {
    std::string text;
    text.swap(pendingRefusal);
    return text;
}

int ReadOnlyGuard::Authorize(int action, const char* a, const char* b, const char* schema) const {
    if (protected_.empty()) return SQLITE_OK;
    const char* table = a;
    switch (action) {
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_VIEW:
        case SQLITE_DROP_TRIGGER:
            break;
        case SQLITE_CREATE_INDEX:
        case SQLITE_DROP_INDEX:
            table = b;
            break;
        case SQLITE_ALTER_TABLE:
            schema = a;  // the schema comes first here
            table = b;
            break;
        default:
            return SQLITE_OK;
    }
    if (!schema) return SQLITE_OK;
    auto it = protected_.find(automation::AsciiUpper(schema));
    if (it == protected_.end()) return SQLITE_OK;
    pendingRefusal = ReadOnlyJetText(it->second, table ? table : "");
    return SQLITE_DENY;
}

}  // namespace jet
