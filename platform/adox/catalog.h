// Catalog: ADOX's view of a database over an open ado::Connection: its tables (with
// their indexes and column changes) and its stored queries. Jet's stored queries
// (ADOX Procedures) are action and parameter queries that SQLite views cannot hold, so
// they live in a table StoredQueries (Name, JetSql) and run through the translator.
// The catalog shares its connection; used on the connection's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adox/table.h"
#include "platform/automation/variant.h"

namespace ado {
class Connection;
}

namespace adox {

class Catalog {
  public:
    Catalog() = default;

    std::shared_ptr<ado::Connection> ActiveConnection() const { return connection_; }
    void ActiveConnection(std::shared_ptr<ado::Connection> connection);  // 3704 unless open

    std::vector<std::string> TableNames() const;  // user tables, without internal ones
    Table Tables(std::string_view name) const;    // 3265 when absent; names ignore case

    // Stored queries. Names ignore case.
    std::vector<std::string> ProcedureNames() const;
    std::string ProcedureText(std::string_view name) const;                // 3265 when absent
    void ProcedureText(std::string_view name, std::string_view jetSql);    // 3265 when absent
    void AppendProcedure(std::string_view name, std::string_view jetSql);  // duplicate refused
    void DeleteProcedure(std::string_view name);                           // 3265 when absent
    // Runs a stored query; answers the records affected.
    int32_t ExecuteProcedure(std::string_view name,
                             const std::vector<automation::Variant>& params = {});

  private:
    ado::Connection& Connection() const;  // 3704 unless set and open

    std::shared_ptr<ado::Connection> connection_;
};

}  // namespace adox
