// Temporary copies of Jet files: private folder and file, the process id in the name,
// removal with the owner, and removal of the copies of dead processes.
#include "platform/jet/jet_copy.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/automation/automation_error.h"
#include "platform/jet/genuine_files_test.h"
#include "testing/test_database.h"

namespace jet {
namespace {

namespace fs = std::filesystem;

// ModeOf is given in the fixture so that the tests below can check folder and file permissions.
class JetCopyTest : public jet_test::CopyFolderTest {
  protected:
    // lstat reports a link itself rather than its target; if lstat fails, the zeroed stat gives
    // mode 0. Only the permission bits are kept.
    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 0777;
    }
};

// The copy lives inside the inner block, so the final check runs after its destructor has removed
// the file.
TEST_F(JetCopyTest, ACopyIsPrivateNamedByTheProcessAndRemovedWithItsOwner) {
    REQUIRE_GENUINE_FILE(file, "DateTestDatabase.mdb");
    std::string path;
    {
        auto copy = JetCopy::Create(file);
        path = copy->Path();
        EXPECT_EQ(JetCopy::Folder(), fs::path(path).parent_path().string());
        EXPECT_EQ(0700u, ModeOf(JetCopy::Folder()));
        EXPECT_EQ(0600u, ModeOf(path));
        // find returns 0 only when the name begins with "jet-<pid>-", so the check ties the copy
        // to this process.
        EXPECT_EQ(
            0u, fs::path(path).filename().string().find("jet-" + std::to_string(::getpid()) + "-"));
        EXPECT_TRUE(copy->IsCurrent());
    }
    EXPECT_FALSE(fs::exists(path));
}

// A text file is no Jet database, so the conversion raises after the copy's name was reserved; an
// empty folder afterwards shows that the destructor removed that file.
TEST_F(JetCopyTest, AFailedConversionLeavesNothingBehind) {
    const std::string text = tmp_.File("text.mdb");
    std::ofstream(text) << "no database";
    EXPECT_THROW(JetCopy::Create(text), automation::AutomationError);
    EXPECT_TRUE(fs::is_empty(JetCopy::Folder()));
}

TEST_F(JetCopyTest, CopiesOfDeadProcessesAreRemovedAtTheNextUse) {
    REQUIRE_GENUINE_FILE(file, "DateTestDatabase.mdb");
    // The child exits at once and is reaped, so its pid belongs to no running process and
    // kill(pid, 0) reports ESRCH for it.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string folder = JetCopy::Folder();
    const std::string stale = folder + "/jet-" + std::to_string(dead) + "-1.sqlite";
    // The parent of the test process is still running, so its copy must survive even though it is
    // not this process's own.
    const std::string live = folder + "/jet-" + std::to_string(::getppid()) + "-1.sqlite";
    // A name without the copy prefix and suffix is ignored by OwnerOf and must be left alone.
    const std::string other = folder + "/notes.txt";
    for (const std::string& f : {stale, live, other}) std::ofstream(f) << "x";
    auto copy = JetCopy::Create(file);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}

// SIGKILL stops the child without running any destructor, so its copy stays on disk until a later
// Create finds that its owner is dead.
TEST_F(JetCopyTest, AProcessKilledDuringAConversionLeavesNoCopyAfterTheNextUse) {
    REQUIRE_GENUINE_FILE(file, "nwind.mdb");
    const std::string folder = JetCopy::Folder();
    pid_t child = ::fork();
    if (child == 0) {
        std::shared_ptr<JetCopy> copy;
        try {
            // The child keeps its copy alive and then waits in pause until it is killed.
            copy = JetCopy::Create(file);
        } catch (...) {
        }
        ::pause();
        ::_exit(0);
    }
    const std::string prefix = "jet-" + std::to_string(child) + "-";
    auto childCopies = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder))
            n += e.path().filename().string().rfind(prefix, 0) == 0;
        return n;
    };
    // Killed as soon as its copy exists: while the copy is being written.
    for (int i = 0; i < 5000 && childCopies() == 0; ++i) ::usleep(200);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child was reaped before this check, so its pid no longer runs and the next Create counts
    // it as stale.
    EXPECT_EQ(1, childCopies());
    auto copy = JetCopy::Create(file);
    EXPECT_EQ(0, childCopies());
}

TEST_F(JetCopyTest, AFolderThatIsALinkIsRefused) {
    // A directory link is placed at the name Folder uses; lstat sees a link instead of a
    // directory, so Folder raises.
    fs::create_directory(tmp_.File("elsewhere"));
    fs::create_directory_symlink(tmp_.File("elsewhere"),
                                 tmp_.File("tarvelin-jet-" + std::to_string(::getuid())));
    EXPECT_THROW(JetCopy::Folder(), automation::AutomationError);
}

TEST_F(JetCopyTest, AChangedSourceIsNoLongerCurrent) {
    REQUIRE_GENUINE_FILE(file, "DateTestDatabase.mdb");
    const std::string source = tmp_.File("source.mdb");
    // The copied source is made writable so that the test can append to it below.
    fs::copy_file(file, source);
    fs::permissions(source, fs::perms::owner_write,
                    fs::perm_options::add);  // the data is read only
    auto copy = JetCopy::Create(source);
    EXPECT_TRUE(copy->IsCurrent());
    // Appending changes the size and the change time, so the new stamp differs from the stored
    // one.
    std::ofstream(source, std::ios::app) << "more";
    EXPECT_FALSE(copy->IsCurrent());
}

}  // namespace
}  // namespace jet
