// The layers of the source tree: every `#include "folder/..."` of a library source points
// at its own layer or a lower one. Test sources and fixtures (testing/ builds the fixture
// databases from the schema) may include any layer; no library source includes them.
// The database engine is the platform layer's alone: no library source above it includes
// <sqlite3.h>. Tests, fixtures, benchmarks, fuzzers and the kill paths of reliability/ look
// at the engine directly and may.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder's layer: it may include its own layer and those listed as below it.
struct Layer {
    int rank;
    bool platformOnly;  // sits beside the business layers, on the platform alone
};

const std::map<std::string, Layer>& Layers() {
    static const std::map<std::string, Layer> layers{
        {"platform", {0, false}},      {"cipher", {1, false}},    {"schema", {1, false}},
        {"testing", {100, false}},     {"core", {2, false}},      {"business", {3, false}},
        {"nomenclatures", {4, false}}, {"inpatient", {5, false}}, {"daycase", {5, false}},
        {"exchange", {7, false}},      {"reports", {8, false}},   {"controls", {1, true}},
        {"examples", {100, false}},    {"bench", {100, false}},   {"reliability", {100, false}},
    };
    return layers;
}

std::optional<Layer> LayerOf(const std::string& folder) {
    const auto it = Layers().find(folder);
    if (it == Layers().end()) return std::nullopt;
    return it->second;
}

// Whether a source of layer `from` may include a header of layer `to`.
bool MayInclude(const std::string& from, const std::string& to) {
    if (from == to) return true;
    const auto a = LayerOf(from);
    const auto b = LayerOf(to);
    if (!a || !b) return true;  // a folder outside the table is not checked
    if (a->platformOnly) return to == "platform";
    if (b->platformOnly) return a->rank >= 100;
    return b->rank < a->rank;
}

// Test sources and their fixtures stand outside the layers.
bool IsTestSource(const std::string& name) {
    static const std::regex test(R"(.*(_test|_tests|_fixture|_test_util|_fuzzer)\.(h|cpp)$)");
    return std::regex_match(name, test);
}

std::string TopFolder(const std::string& relative) {
    return relative.substr(0, relative.find('/'));
}

// Whether a library source of `folder` may include the engine's header: the platform and
// the folders that stand outside the libraries (tests, benchmarks, tools).
bool MayUseTheEngine(const std::string& folder) {
    const auto layer = LayerOf(folder);
    return !layer || folder == "platform" || layer->rank >= 100;
}

// Every violation in one file, each as "file:line includes header (layer on layer)".
std::vector<std::string> Violations(const fs::path& root, const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex engine(R"(^\s*#\s*include\s*<sqlite3\.h>)");
    const std::string relative = fs::relative(file, root).generic_string();
    const std::string from = TopFolder(relative);
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (std::regex_search(line, engine) && !MayUseTheEngine(from))
            found.push_back(relative + ":" + std::to_string(number) +
                            " includes <sqlite3.h> (only platform may use the engine)");
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string header = m[1];
        if (header.find('/') == std::string::npos) continue;
        const std::string to = TopFolder(header);
        if (!MayInclude(from, to))
            found.push_back(relative + ":" + std::to_string(number) + " includes " + header + " (" +
                            from + " may not include " + to + ")");
    }
    return found;
}

std::vector<std::string> TreeViolations(const fs::path& root) {
    std::vector<std::string> all;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            // Build trees and hidden folders (version control, editors) hold no sources.
            if (name.starts_with(".") || name.starts_with("build")) it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if ((ext != ".h" && ext != ".cpp") || IsTestSource(name)) continue;
        for (auto& v : Violations(root, it->path())) all.push_back(std::move(v));
    }
    return all;
}

TEST(IncludeLayers, TheSourceTreeIncludesOnlyDownwards) {
    const std::vector<std::string> violations = TreeViolations(TARVELIN_SOURCE_DIR);
    std::string report;
    for (const auto& v : violations) report += "\n  " + v;
    EXPECT_TRUE(violations.empty()) << "includes against the layers:" << report;
}

TEST(IncludeLayers, TheRuleTable) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"core", "platform", true},           {"core", "cipher", true},
        {"core", "business", false},          {"business", "core", true},
        {"business", "nomenclatures", false}, {"nomenclatures", "business", true},
        {"platform", "core", false},          {"controls", "platform", true},
        {"controls", "core", false},          {"core", "controls", false},
        {"examples", "controls", true},       {"bench", "nomenclatures", true},
        {"reports", "inpatient", true},       {"inpatient", "reports", false},
        {"cipher", "schema", false},          {"core", "testing", false},
        {"testing", "nomenclatures", true},   {"deliverables", "core", true},
        {"daycase", "inpatient", false},      {"inpatient", "daycase", false},
        {"daycase", "business", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// A wrong-direction include in a scratch tree is reported with its file and line; the same
// include from a test source, or from a layer's internal/ folder downwards, is not.
TEST(IncludeLayers, AWrongDirectionIncludeIsNamed) {
    const fs::path root =
        fs::temp_directory_path() / ("include_layers_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "core");
    fs::create_directories(root / "platform/ado/internal");
    fs::create_directories(root / "build/core");
    std::ofstream(root / "core/bad.cpp") << "#include <string>\n\n#include \"business/x.h\"\n";
    std::ofstream(root / "core/bad_test.cpp") << "#include \"business/x.h\"\n";
    std::ofstream(root / "build/core/gen.cpp") << "#include \"business/x.h\"\n";
    std::ofstream(root / "platform/ado/internal/parser.h")
        << "#include \"platform/ado/internal/ast.h\"\n";
    const std::vector<std::string> violations = TreeViolations(root);
    fs::remove_all(root);
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0],
              "core/bad.cpp:3 includes business/x.h (core may not include business)");
}

// The engine's header in a library source above the platform is named; in the platform,
// a test, a benchmark or the kill paths it is not.
TEST(IncludeLayers, OnlyThePlatformIncludesTheEngine) {
    const fs::path root =
        fs::temp_directory_path() / ("include_engine_" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* folder : {"exchange/common", "platform/ado", "bench", "reliability"})
        fs::create_directories(root / folder);
    const char* kEngine = "#include <string>\n#include <sqlite3.h>\n";
    for (const char* file :
         {"exchange/common/raw.cpp", "exchange/common/raw_test.cpp", "platform/ado/connection.cpp",
          "bench/raw_bench.cpp", "reliability/workspace.cpp"})
        std::ofstream(root / file) << kEngine;
    const std::vector<std::string> violations = TreeViolations(root);
    fs::remove_all(root);
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0],
              "exchange/common/raw.cpp:2 includes <sqlite3.h> (only platform may use the engine)");
}

}  // namespace
