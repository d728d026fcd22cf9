#include "platform/ado/provider_error.h"

#include <sqlite3.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/ado/internal/compile_scope.h"
#include "platform/ado/quoted_text.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"
#include "platform/jet/read_only_guard.h"

namespace ado {

namespace {

// A name as SQLite SQL writes it: bare, "quoted", [bracketed] or `backticked`.
std::string ReadName(std::string_view sql, size_t& i) {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (i >= sql.size()) return {};
    char open = sql[i];
    char close = open == '"' ? '"' : open == '[' ? ']' : open == '`' ? '`' : 0;
    std::string out;
    if (close) {
        ReadQuotedText(sql, i, out);  // an unclosed name runs to the end
        return out;
    }
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                              static_cast<unsigned char>(sql[i]) >= 0x80))
        out += sql[i++];
    return out;
}

// The verb and the target table of an INSERT, UPDATE or DELETE.
struct Target {
    std::string verb, schema, table;
};

Target ReadTarget(std::string_view sql) {
    Target t;
    size_t i = 0;
    std::string word = automation::UCase(ReadName(sql, i));
    if (word == "WITH") return t;  // not worth following
    t.verb = word;
    auto next = [&] { return automation::UCase(ReadName(sql, i)); };
    std::string name;
    if (word == "DELETE") {
        if (next() != "FROM") return {};
        name = ReadName(sql, i);
    } else if (word == "INSERT" || word == "REPLACE") {
        std::string w = next();
        if (w == "OR") {
            next();
            w = next();
        }
        if (w != "INTO") return {};
        name = ReadName(sql, i);
    } else if (word == "UPDATE") {
        size_t save = i;
        std::string w = next();
        if (w == "OR") {
            next();
            save = i;
        }
        i = save;
        name = ReadName(sql, i);
    } else {
        return {};
    }
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (i < sql.size() && sql[i] == '.') {
        ++i;
        t.schema = name;
        t.table = ReadName(sql, i);
    } else {
        t.schema = "main";
        t.table = name;
    }
    return t;
}

std::vector<std::string> Query(sqlite3* db, const std::string& sql, int column) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, column);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return out;
}

// Tables of `schema` whose foreign keys refer to `parent`, in name order.
std::vector<std::string> ChildTables(sqlite3* db, const std::string& schema,
                                     const std::string& parent) {
    std::vector<std::string> children;
    std::string qs = QuoteIdentifier(schema);
    for (const std::string& table : Query(
             db, "SELECT name FROM " + qs + ".sqlite_master WHERE type='table' ORDER BY name", 0)) {
        for (const std::string& target :
             Query(db, "PRAGMA " + qs + ".foreign_key_list(" + QuoteIdentifier(table) + ")", 2)) {
            if (automation::EqualsText(target, parent)) {
                children.push_back(table);
                break;
            }
        }
    }
    return children;
}

std::string ForeignKeyText(sqlite3* db, std::string_view sql, const std::string& message) {
    Target t = ReadTarget(sql);
    if (t.table.empty()) return message;
    std::vector<std::string> children = ChildTables(db, t.schema, t.table);
    std::vector<std::string> parents =
        Query(db,
              "PRAGMA " + QuoteIdentifier(t.schema) + ".foreign_key_list(" +
                  QuoteIdentifier(t.table) + ")",
              2);
    bool refused = t.verb == "DELETE" || (t.verb == "UPDATE" && !children.empty());
    if (refused && !children.empty()) return CannotDeleteText(children.front());
    if (!parents.empty()) {
        return "You cannot add or change a record because a related record is required in table '" +
               parents.front() + "'.";
    }
    return message;
}

// "no such table: main.T" names T without its schema.
std::string WithoutSchema(std::string name) {
    size_t dot = name.find('.');
    if (dot != std::string::npos) name = name.substr(dot + 1);
    return name;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string CannotDeleteText(std::string_view table) {
    return "The record cannot be deleted or changed because table '" + std::string(table) +
           "' includes related records.";
}

std::string FileNotFoundText(std::string_view path) {
    return "Could not find file '" + std::string(path) + "'.";
}

std::string NotADatabaseText(std::string_view path) {
    return "Unrecognized database format '" + std::string(path) + "'.";
}

std::string AdoText(int32_t number) {
    switch (number) {
        case errors::kInvalidArgument:
            return "Arguments are of the wrong type, are out of acceptable range, or are in "
                   "conflict with one another.";
        case errors::kNoCurrentRecord:
            return "Either BOF or EOF is True, or the current record has been deleted. Requested "
                   "operation requires a current record.";
        case errors::kNotAllowed:
            return "Operation is not allowed in this context.";
        case errors::kNotSupported:
            return "Current Recordset does not support updating. This may be a limitation of the "
                   "provider, or of the selected locktype.";
        case errors::kItemNotFound:
            return "Item cannot be found in the collection corresponding to the requested name or "
                   "ordinal.";
        case errors::kObjectClosed:
            return "Operation is not allowed when the object is closed.";
        case errors::kObjectOpen:
            return "Operation is not allowed when the object is open.";
        case errors::kInvalidConnection:
            return "The connection cannot be used to perform this operation. It is either closed "
                   "or invalid in this context.";
        default:
            return automation::StandardDescription(number);
    }
}

void RaiseAdoError(int32_t number) {
    automation::RaiseError(number, AdoText(number));
}

std::string SqliteDescription(sqlite3* db, int rc, std::string_view sql) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (db && (rc & 0xff) == rc) {
        int extended = sqlite3_extended_errcode(db);
        if ((extended & 0xff) == rc) rc = extended;
    }
    switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return std::string(texts::kDuplicateValues);
        case SQLITE_CONSTRAINT_TRIGGER:
            return message;  // the schema's own text
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return db ? ForeignKeyText(db, sql, message) : message;
        case SQLITE_CONSTRAINT_NOTNULL: {
            std::string_view prefix = "NOT NULL constraint failed: ";
            if (StartsWith(message, prefix)) {
                return "The field '" + message.substr(prefix.size()) +
                       "' cannot contain a Null value because the Required property for this "
                       "field is set to True. Enter a value in this field.";
            }
            return message;
        }
        case SQLITE_CONSTRAINT_CHECK: {
            std::string_view prefix = "CHECK constraint failed: ";
            std::string rule =
                StartsWith(message, prefix) ? message.substr(prefix.size()) : std::string();
            return "One or more values are prohibited by the validation rule '" + rule +
                   "'. Enter a value that the expression for this field can accept.";
        }
        default:
            break;
    }
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "Could not update; currently locked.";
        case SQLITE_READONLY:
            return "Cannot update. Database or object is read-only.";
        case SQLITE_AUTH: {
            // A write to the copy of a Jet file, refused when it was prepared, or a
            // caller's file whose schema changed under a statement.
            std::string refusal = jet::ReadOnlyGuard::TakeRefusal();
            if (refusal.empty()) refusal = TakeCompileRefusal();
            if (!refusal.empty()) return refusal;
            break;
        }
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: {
            const char* path = db ? sqlite3_db_filename(db, "main") : nullptr;
            return NotADatabaseText(path ? path : "");
        }
        default:
            break;
    }
    std::string_view noTable = "no such table: ";
    if (StartsWith(message, noTable)) {
        return "The database engine cannot find the input table or query '" +
               WithoutSchema(message.substr(noTable.size())) +
               "'. Make sure it exists and that its name is spelled correctly.";
    }
    return message;
}

void RaiseSqliteError(sqlite3* db, int rc, std::string_view sql) {
    automation::RaiseError(automation::errors::kProviderError, SqliteDescription(db, rc, sql));
}

}  // namespace ado
