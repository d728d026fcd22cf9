#include "platform/adox/table.h"

#include <sqlite3.h>

#include "platform/ado/connection.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/statement.h"
#include "platform/ado/table_editor.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace adox {

namespace {

using ado::QuoteIdentifier;

std::string Text(sqlite3_stmt* stmt, int column) {
    const unsigned char* p = sqlite3_column_text(stmt, column);
    return p ? reinterpret_cast<const char*>(p) : "";
}

}  // namespace

std::vector<std::string> Table::Columns() const {
    connection_->RequireOpen();
    ado::Statement st(connection_->Handle(),
                      "PRAGMA main.table_info(" + QuoteIdentifier(name_) + ")");
    std::vector<std::string> out;
    while (st.Step()) out.push_back(Text(st.Handle(), 1));
    return out;
}

std::vector<Index> Table::Indexes() const {
    connection_->RequireOpen();
    std::vector<Index> out;
    {
        ado::Statement st(connection_->Handle(),
                          "PRAGMA main.index_list(" + QuoteIdentifier(name_) + ")");
        while (st.Step()) {
            Index index;
            index.Name = Text(st.Handle(), 1);
            index.Unique = sqlite3_column_int(st.Handle(), 2) != 0;
            if (index.Name.rfind("sqlite_autoindex_", 0) == 0) continue;
            out.push_back(std::move(index));
        }
    }
    for (Index& index : out) {
        ado::Statement st(connection_->Handle(),
                          "PRAGMA main.index_info(" + QuoteIdentifier(index.Name) + ")");
        while (st.Step()) index.Columns.push_back(Text(st.Handle(), 2));
    }
    return out;
}

Index Table::Indexes(std::string_view name) const {
    for (Index& index : Indexes()) {
        if (automation::EqualsText(index.Name, name)) return index;
    }
    ado::RaiseAdoError(ado::errors::kItemNotFound);
}

bool Table::HasIndex(std::string_view name) const {
    for (const Index& index : Indexes()) {
        if (automation::EqualsText(index.Name, name)) return true;
    }
    return false;
}

void Table::AppendIndex(const Index& index) {
    connection_->RequireOpen();
    if (index.Name.empty() || index.Columns.empty())
        ado::RaiseAdoError(ado::errors::kInvalidArgument);
    std::string sql = std::string("CREATE ") + (index.Unique ? "UNIQUE " : "") + "INDEX main." +
                      QuoteIdentifier(index.Name) + " ON " + QuoteIdentifier(name_) + " (";
    for (size_t i = 0; i < index.Columns.size(); ++i) {
        sql += (i ? ", " : "") + QuoteIdentifier(index.Columns[i]);
    }
    connection_->ExecuteNative(sql + ")");
}

void Table::AddColumn(std::string_view column, std::string_view jetType) {
    ado::TableEditor(*connection_).AddColumn(name_, column, jetType);
}

void Table::AlterColumn(std::string_view column, std::string_view jetType) {
    ado::TableEditor(*connection_).AlterColumn(name_, column, jetType);
}

}  // namespace adox
