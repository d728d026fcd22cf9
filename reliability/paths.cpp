// The registry of paths: a path that lands adds one line here (and its file).
#include "reliability/path.h"

namespace reliability {

const std::vector<Path>& Paths() {
    static const std::vector<Path> paths = {
        HospitalsPath(),     CreationPath(), SummariesPath(), SheetsPath(),   TakeOverPath(),
        JetConversionPath(), DaycasePath(),  GroupingPath(),  ExchangePath(), DaycaseExchangePath(),
    };
    return paths;
}

const Path* FindPath(const std::string& name) {
    for (const Path& path : Paths())
        if (path.name == name) return &path;
    return nullptr;
}

}  // namespace reliability
