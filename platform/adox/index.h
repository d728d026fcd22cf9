// Index: the description of one index of a table, as ADOX gives it and as
// Table::AppendIndex takes it (name, columns in order, unique). A value type.
#pragma once

#include <string>
#include <vector>

namespace adox {

struct Index {
    std::string Name;
    std::vector<std::string> Columns;
    bool Unique = false;
};

}  // namespace adox
