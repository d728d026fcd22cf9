// Table: one table of a Catalog: its columns, its indexes (looking up an absent one
// fails, as ADOX's Indexes("name") does), and the column changes of Jet DDL. A handle
// that shares the catalog's connection; every call reads the live schema. Used on the
// connection's thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adox/index.h"

namespace ado {
class Connection;
}

namespace adox {

class Table {
  public:
    const std::string& Name() const { return name_; }
    std::vector<std::string> Columns() const;

    std::vector<Index> Indexes() const;          // the named indexes (not automatic ones)
    Index Indexes(std::string_view name) const;  // 3265 when the table has no such index
    bool HasIndex(std::string_view name) const;
    void AppendIndex(const Index& index);  // CREATE [UNIQUE] INDEX

    // A Jet column type text, optionally with Null / Not Null and Default (jet_types.h).
    void AddColumn(std::string_view column, std::string_view jetType);
    void AlterColumn(std::string_view column, std::string_view jetType);  // rebuilds the table

  private:
    friend class Catalog;
    Table(std::shared_ptr<ado::Connection> connection, std::string name)
        : connection_(std::move(connection)), name_(std::move(name)) {}

    std::shared_ptr<ado::Connection> connection_;
    std::string name_;  // as the schema spells it
};

}  // namespace adox
