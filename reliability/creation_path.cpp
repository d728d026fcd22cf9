// Creation: each step creates a file in the folder "created": an application database on
// even steps, a workgroup file on odd ones. After a kill every file there is one that a
// step named, whole; nothing else (no temporary file, no journal) is left beside them.
#include <filesystem>

#include "reliability/path.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace reliability {

namespace {

namespace fs = std::filesystem;

std::string NameOf(int64_t n) {
    return n % 2 == 0 ? "app-" + std::to_string(n) + ".db" : "wg-" + std::to_string(n) + ".mdw";
}

void Prepare(const Workspace& ws) {
    fs::create_directory(ws.File("created"));
}

void Step(const Workspace& ws, int64_t n) {
    const std::string path = (fs::path(ws.File("created")) / NameOf(n)).string();
    if (n % 2 == 0) {
        schema::CreateApplicationDatabase(path);
    } else {
        schema::CreateWorkgroupFile(path, {{"pulvesto", "pulvesto"}});
    }
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    std::vector<std::string> problems;
    std::set<std::string> expected, allowed;
    for (int64_t n : progress.done) expected.insert(NameOf(n));
    for (int64_t n : progress.uncertain) allowed.insert(NameOf(n));
    for (const auto& entry : fs::directory_iterator(ws.File("created"))) {
        const std::string name = entry.path().filename().string();
        if (!expected.count(name) && !allowed.count(name)) {
            problems.push_back("created/" + name + " left behind");
            continue;
        }
        expected.erase(name);
        for (auto& p : DatabaseProblems(entry.path().string())) problems.push_back(p);
        auto c = std::make_shared<ado::Connection>();
        c->Open("Data Source=" + ado::QuoteConnectionStringValue(entry.path().string()));
        if (Rows(c, "SELECT Count(*) FROM sqlite_master")[0][0].ToLong() == 0)
            problems.push_back("created/" + name + " has no tables");
    }
    for (const auto& name : expected) problems.push_back("created/" + name + " absent");
    return problems;
}

}  // namespace

Path CreationPath() {
    return {"creation", Prepare, Step, Check};
}

}  // namespace reliability
