/*
 * Converts a Jet file into a temporary SQLite copy in a per-user private folder and removes it
 * again when the owning JetCopy is destroyed. Create runs Folder, then RemoveStale, records the
 * source's Stamp, reserves a unique name with an exclusive open, wraps it in a JetCopy and only
 * then calls ConvertJetFile. Because the JetCopy exists before the conversion, a throw from the
 * conversion drops the last reference and the destructor unlinks the file. IsCurrent later
 * compares a fresh Stamp of the source with the one taken before the conversion.
 */
#include "platform/jet/jet_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/automation/automation_error.h"
#include "platform/jet/jet_converter.h"

namespace jet {

namespace {

using automation::RaiseError;
namespace aerr = automation::errors;

// Create builds each name from these, and OwnerOf recognises copies only by them, so the two must
// stay in step.
constexpr std::string_view kPrefix = "jet-";
constexpr std::string_view kSuffix = ".sqlite";

// Shared by every thread of the process and atomic, so copies made at the same time on several
// threads still get distinct numbers.
std::atomic<uint64_t> counter{0};

[[noreturn]] void RaiseFolderError(const std::string& folder, std::string_view why) {
    RaiseError(aerr::kProviderError,
               "The folder of temporary Jet copies '" + folder + "' " + std::string(why) + ".");
}

// The process id in a copy's name, or 0 when the name is not a copy's.
pid_t OwnerOf(std::string_view name) {
    // Example: "jet-1234-7.sqlite" gives 1234; "jet--1.sqlite" gives 0 because no digit follows
    // the prefix, and "jet-12x-1.sqlite" gives 0 because the digits end at 'x' rather than at '-'.
    if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
    if (name.size() < kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return 0;
    name.remove_prefix(kPrefix.size());
    pid_t pid = 0;
    size_t i = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && i < 10; ++i)
        pid = pid * 10 + (name[i] - '0');
    if (i == 0 || i >= name.size() || name[i] != '-') return 0;
    return pid;
}

}  // namespace

std::string JetCopy::Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string folder = base + "/tarvelin-jet-" + std::to_string(::getuid());
    // EEXIST is accepted so that an existing folder is reused; the checks below decide whether it
    // may be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        RaiseFolderError(folder, "cannot be made: " + std::string(std::strerror(errno)));
    }
    struct stat st {};
    // lstat rather than stat, so a link at the folder's name is seen as a link and refused by the
    // directory check instead of being followed.
    if (::lstat(folder.c_str(), &st) != 0) RaiseFolderError(folder, "cannot be read");
    if (!S_ISDIR(st.st_mode)) RaiseFolderError(folder, "is not a folder");
    if (st.st_uid != ::getuid()) RaiseFolderError(folder, "belongs to another user");
    // Any group or other permission bit, as in 0755, is cleared back to 0700; a folder that is
    // already private is not touched.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        RaiseFolderError(folder, "cannot be made private");
    return folder;
}

void JetCopy::RemoveStale(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        pid_t owner = OwnerOf(entry->d_name);
        // Entries that are not copies (owner 0) and this process's own copies are never removed.
        if (owner <= 0 || owner == self) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours)
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

JetCopy::Stamp JetCopy::StampOf(const std::string& path) {
    Stamp s;
    struct stat st {};
    // When stat fails every field stays 0, so such a stamp equals any other stamp taken of a
    // missing file.
    if (::stat(path.c_str(), &st) == 0) {
        s.device = static_cast<uint64_t>(st.st_dev);
        s.inode = static_cast<uint64_t>(st.st_ino);
        s.size = static_cast<uint64_t>(st.st_size);
        // Seconds and nanoseconds are folded into one count: 2 s plus 5 ns gives 2000000005.
        s.changedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return s;
}

std::shared_ptr<JetCopy> JetCopy::Create(const std::string& jetPath, const ReadOptions& options) {
    const std::string folder = Folder();
    RemoveStale(folder);
    // Taken before the conversion, so a source changed while it is being converted no longer
    // matches and IsCurrent then reports false.
    Stamp stamp = StampOf(jetPath);
    std::string path;
    int fd = -1;
    // With O_EXCL the open fails with EEXIST if the name is taken; the loop then tries the next
    // counter value. Any other error, or EEXIST after more than 100 retries, raises at once.
    for (int attempt = 0; fd < 0; ++attempt) {
        path = folder + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-" +
               std::to_string(++counter) + std::string(kSuffix);
        // O_NOFOLLOW refuses a link planted at the name, and mode 0600 keeps the file readable by
        // its owner only.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) {
            RaiseFolderError(folder,
                             "holds no room for a copy: " + std::string(std::strerror(errno)));
        }
    }
    ::close(fd);
    // From here on the copy is owned: any failure removes it.
    auto copy = std::make_shared<JetCopy>(Key{}, path, jetPath, stamp, options.tables);
    // If the conversion throws, the only reference to copy is released while the exception
    // propagates, and the destructor unlinks the half-written file.
    ConvertJetFile(jetPath, path, options);
    return copy;
}

JetCopy::JetCopy(Key, std::string path, std::string sourcePath, Stamp stamp,
                 std::vector<std::string> tables)
    : path_(std::move(path)),
      sourcePath_(std::move(sourcePath)),
      stamp_(stamp),
      tables_(std::move(tables)) {}

// Unlink failures are ignored, so a file that is already gone causes no error.
JetCopy::~JetCopy() {
    ::unlink(path_.c_str());
    // An SQLite reader may have left its journal beside the copy.
    ::unlink((path_ + "-journal").c_str());
}

bool JetCopy::IsCurrent() const {
    return StampOf(sourcePath_) == stamp_;
}

}  // namespace jet
