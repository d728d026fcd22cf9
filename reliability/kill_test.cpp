// Kill tests: for every registered path, a child process runs the path's steps and is
// killed (SIGKILL) at random moments, during its start or amid its saves. After each kill
// the application database passes its integrity and foreign-key checks, the path's check
// finds every acknowledged step whole and the one in flight whole or absent, and no
// temporary file or unrolled journal is left anywhere in the folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "platform/ado/new_database_file.h"
#include "reliability/child_process.h"
#include "reliability/harness_settings.h"
#include "reliability/path.h"
#include "testing/test_database.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Whether a rollback journal still holds a transaction to roll back: its header starts
// with the journal's magic number.
bool HotJournal(const fs::path& path) {
    static constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    return in.read(head, 8) && std::memcmp(head, kMagic, 8) == 0;
}

// Temporary files, and journals not rolled back. A journal whose header a kill left
// unwritten is no leftover: it holds nothing, and the next write of its file reuses it.
// A hot journal is rolled back by the next open, which the path's check has made.
std::vector<std::string> LeftoverFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(ado::NewDatabaseFile::kTemporaryPrefix) ||
            (name.ends_with("-journal") && HotJournal(entry.path())))
            found.push_back(fs::relative(entry.path(), folder).string() + " left behind");
    }
    return found;
}

// Follows the child's lines into the progress; answers an error line, if any.
std::string Follow(const std::string& line, Progress& progress, int64_t& inFlight) {
    if (line.rfind("begin ", 0) == 0) {
        inFlight = std::stoll(line.substr(6));
        progress.next = inFlight + 1;
    } else if (line.rfind("done ", 0) == 0) {
        progress.done.insert(std::stoll(line.substr(5)));
        inFlight = -1;
    } else if (line.rfind("error", 0) == 0) {
        return line;
    }
    return {};
}

class KillTest : public ::testing::TestWithParam<std::string> {};

TEST_P(KillTest, EveryKillLeavesOnlyWholeSteps) {
    const Path& path = *FindPath(GetParam());
    const unsigned seed = Seed();
    std::mt19937 random(seed);
    const long kills = EnvironmentNumber("TARVELIN_KILLS", 30);
    // A path whose steps outlast the window gets a longer one, round by round, until a
    // step has come whole before a kill.
    long windowUs = EnvironmentNumber("TARVELIN_KILL_WINDOW_MS", 100) * 1000;
    SCOPED_TRACE("TARVELIN_SEED=" + std::to_string(seed));

    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    if (path.prepare) path.prepare(ws);
    Progress progress;
    for (long k = 0; k < kills; ++k) {
        ChildProcess child({ChildProgram(), "steps", path.name, folder.Path().string(),
                            std::to_string(progress.next)});
        int64_t inFlight = -1;
        std::string error;
        auto follow = [&](const std::string& line) {
            if (error.empty()) error = Follow(line, progress, inFlight);
        };
        // One kill in eight lands while the child starts and logs in.
        Clock::time_point deadline = Clock::now() + std::chrono::microseconds(random() % 30000);
        if (random() % 8 != 0) {
            for (auto line = child.ReadLine(Clock::now() + std::chrono::seconds(60));
                 line && *line != "ready";
                 line = child.ReadLine(Clock::now() + std::chrono::seconds(60)))
                follow(*line);
            // One in four waits for the next acknowledged step first, so that kills after
            // whole steps happen however long a step takes on a loaded machine.
            if (random() % 4 == 0) {
                const size_t before = progress.done.size();
                for (auto line = child.ReadLine(Clock::now() + std::chrono::seconds(60));
                     line && error.empty();
                     line = child.ReadLine(Clock::now() + std::chrono::seconds(60))) {
                    follow(*line);
                    if (progress.done.size() > before) break;
                }
            }
            deadline = Clock::now() + std::chrono::microseconds(random() % windowUs);
        }
        while (auto line = child.ReadLine(deadline)) follow(*line);
        child.Kill();
        for (const auto& line : child.ReadRest()) follow(line);
        const int status = child.Wait();
        if (inFlight >= 0 && progress.done.empty() && windowUs < 10'000'000) windowUs *= 2;
        ASSERT_EQ(error, "") << "kill " << k;
        ASSERT_EQ(status, 128 + SIGKILL) << "the child ended by itself at kill " << k;
        if (inFlight >= 0) progress.uncertain.insert(inFlight);

        std::vector<std::string> problems = DatabaseProblems(ws.Database());
        for (auto& p : path.check(ws, progress)) problems.push_back(p);
        for (auto& p : LeftoverFiles(folder.Path())) problems.push_back(p);
        std::string all;
        for (const auto& p : problems) all += "\n  " + p;
        ASSERT_TRUE(problems.empty()) << "after kill " << k << ":" << all;
    }
    std::cout << path.name << ": " << kills << " kills, " << progress.done.size()
              << " steps acknowledged, " << progress.uncertain.size() << " in flight\n";
    EXPECT_FALSE(progress.done.empty()) << "no kill came after a step";
}

std::vector<std::string> PathNames() {
    std::vector<std::string> names;
    for (const Path& path : Paths()) names.push_back(path.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Paths, KillTest, ::testing::ValuesIn(PathNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace reliability
