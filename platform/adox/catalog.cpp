#include "platform/adox/catalog.h"

#include <sqlite3.h>

#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"

namespace adox {

namespace {

using automation::Variant;

constexpr std::string_view kStoredQueries = "StoredQueries";

bool HasStoredQueries(sqlite3* db) {
    return !ado::FirstColumnTexts(
                db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ?",
                {Variant(kStoredQueries)})
                .empty();
}

}  // namespace

void Catalog::ActiveConnection(std::shared_ptr<ado::Connection> connection) {
    if (!connection || connection->State() != ado::adStateOpen)
        ado::RaiseAdoError(ado::errors::kInvalidConnection);
    connection_ = std::move(connection);
}

ado::Connection& Catalog::Connection() const {
    if (!connection_) ado::RaiseAdoError(ado::errors::kInvalidConnection);
    connection_->RequireOpen();
    return *connection_;
}

std::vector<std::string> Catalog::TableNames() const {
    return ado::FirstColumnTexts(
        Connection().Handle(),
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
        "'sqlite\\_%' ESCAPE '\\' AND name <> ? ORDER BY name",
        {Variant(kStoredQueries)});
}

Table Catalog::Tables(std::string_view name) const {
    std::vector<std::string> found = ado::FirstColumnTexts(
        Connection().Handle(),
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE "
        "NOCASE",
        {Variant(std::string(name))});
    if (found.empty()) ado::RaiseAdoError(ado::errors::kItemNotFound);
    return Table(connection_, found.front());
}

std::vector<std::string> Catalog::ProcedureNames() const {
    ado::Connection& c = Connection();
    if (!HasStoredQueries(c.Handle())) return {};
    return ado::FirstColumnTexts(c.Handle(), "SELECT Name FROM main.StoredQueries ORDER BY Name");
}

std::string Catalog::ProcedureText(std::string_view name) const {
    ado::Connection& c = Connection();
    if (!HasStoredQueries(c.Handle())) ado::RaiseAdoError(ado::errors::kItemNotFound);
    std::vector<std::string> text =
        ado::FirstColumnTexts(c.Handle(), "SELECT JetSql FROM main.StoredQueries WHERE Name = ?",
                              {Variant(std::string(name))});
    if (text.empty()) ado::RaiseAdoError(ado::errors::kItemNotFound);
    return text.front();
}

void Catalog::ProcedureText(std::string_view name, std::string_view jetSql) {
    ado::Connection& c = Connection();
    if (!HasStoredQueries(c.Handle())) ado::RaiseAdoError(ado::errors::kItemNotFound);
    ado::jet_sql::Translate(jetSql);  // a text that cannot run is refused before it is stored
    if (c.ExecuteNative("UPDATE main.StoredQueries SET JetSql = ? WHERE Name = ?",
                        {Variant(std::string(jetSql)), Variant(std::string(name))}) == 0)
        ado::RaiseAdoError(ado::errors::kItemNotFound);
}

void Catalog::AppendProcedure(std::string_view name, std::string_view jetSql) {
    ado::Connection& c = Connection();
    if (name.empty()) ado::RaiseAdoError(ado::errors::kInvalidArgument);
    ado::jet_sql::Translate(jetSql);
    c.ExecuteNative(
        "CREATE TABLE IF NOT EXISTS main.StoredQueries (Name TEXT(64) COLLATE NOCASE PRIMARY KEY "
        "NOT NULL, JetSql LONGTEXT NOT NULL)");
    if (!ado::FirstColumnTexts(c.Handle(), "SELECT Name FROM main.StoredQueries WHERE Name = ?",
                               {Variant(std::string(name))})
             .empty()) {
        automation::RaiseError(automation::errors::kProviderError,
                               "Object '" + std::string(name) + "' already exists.");
    }
    c.ExecuteNative("INSERT INTO main.StoredQueries (Name, JetSql) VALUES (?, ?)",
                    {Variant(std::string(name)), Variant(std::string(jetSql))});
}

void Catalog::DeleteProcedure(std::string_view name) {
    ado::Connection& c = Connection();
    if (!HasStoredQueries(c.Handle()) ||
        c.ExecuteNative("DELETE FROM main.StoredQueries WHERE Name = ?",
                        {Variant(std::string(name))}) == 0)
        ado::RaiseAdoError(ado::errors::kItemNotFound);
}

int32_t Catalog::ExecuteProcedure(std::string_view name, const std::vector<Variant>& params) {
    std::string text = ProcedureText(name);
    return Connection().Execute(text, params);
}

}  // namespace adox
