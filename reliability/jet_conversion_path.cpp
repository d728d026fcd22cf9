// Jet conversion: each step converts a genuine Jet file (the trading company's database
// of the tests) into a temporary copy and reads it through an IN clause, then lets the
// copy go. The copies live in the workspace's own folder of copies. After a kill, the
// next use of that folder removes every copy the killed process left: nothing stays.
// Without the genuine file the steps convert nothing.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ado/connection.h"
#include "platform/automation/automation_error.h"
#include "platform/jet/jet_copy.h"
#include "reliability/path.h"

namespace reliability {

namespace {

namespace fs = std::filesystem;

std::string GenuineFile() {
    const char* dir = std::getenv("TARVELIN_JET_DATA");
    const fs::path path = fs::path(dir && *dir ? dir : TARVELIN_JET_DATA_DIR) / "nwind.mdb";
    return fs::exists(path) ? path.string() : std::string();
}

// The copies go below the workspace, so that the check sees them.
std::string CopyFolder(const Workspace& ws) {
    ::setenv("TMPDIR", ws.File("tmp").c_str(), 1);
    fs::create_directories(ws.File("tmp"));
    return jet::JetCopy::Folder();
}

void Step(const Workspace& ws, int64_t) {
    CopyFolder(ws);
    const std::string file = GenuineFile();
    if (file.empty()) return;
    auto c = ws.Open();
    const auto rows = Rows(c, "SELECT Count(*) FROM [Order Details] IN '" + file + "'");
    if (rows[0][0].ToLong() != 2155)
        automation::RaiseError(automation::errors::kProviderError, "the copy lost order lines");
    c->Close();
}

std::vector<std::string> Check(const Workspace& ws, const Progress&) {
    // The folder CopyFolder answers in the child; the driver keeps its own TMPDIR.
    const std::string folder = ws.File("tmp/tarvelin-jet-" + std::to_string(::getuid()));
    std::vector<std::string> problems;
    if (!fs::exists(folder)) return problems;
    jet::JetCopy::RemoveStale(folder);
    for (const auto& entry : fs::directory_iterator(folder))
        problems.push_back(entry.path().filename().string() + " left in the folder of copies");
    return problems;
}

}  // namespace

Path JetConversionPath() {
    return {"jet_conversion", nullptr, Step, Check};
}

}  // namespace reliability
