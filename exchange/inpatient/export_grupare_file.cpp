#include "exchange/inpatient/export_grupare_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/ado/new_database_file.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

constexpr int32_t kPathFileAccessError = 75;
constexpr size_t kFlushAt = 64 * 1024;

// The description names the system's reason, not the path: the caller knows the file.
[[noreturn]] void Fail(int error) {
    automation::RaiseError(kPathFileAccessError,
                           std::string("Path/File access error (") + std::strerror(error) + ")");
}

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

ExportGrupareFile::ExportGrupareFile(std::string target) : target_(std::move(target)) {
    if (target_.empty()) Fail(ENOENT);
    ado::NewDatabaseFile::RemoveStaleTemporaryFiles(FolderOf(target_));
    temp_ = ado::NewDatabaseFile::TemporaryPathBeside(target_);
    fd_ = ::open(temp_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, ado::kOwnerOnlyMode);
    if (fd_ < 0) Fail(errno);
    // Birth dates and diagnoses: no access for others, whatever the umask, and the file
    // that replaces the target carries these bits.
    if (::fchmod(fd_, ado::kOwnerOnlyMode) != 0) {
        const int error = errno;
        ::close(fd_);
        ::unlink(temp_.c_str());
        Fail(error);
    }
}

ExportGrupareFile::~ExportGrupareFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ExportGrupareFile::Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
}

void ExportGrupareFile::Flush() {
    const char* data = buffer_.data();
    size_t size = buffer_.size();
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    buffer_.clear();
}

void ExportGrupareFile::Commit() {
    Flush();
    if (::fsync(fd_) != 0) Fail(errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) Fail(errno);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
    temp_.clear();
    // The new name is durable once its folder is synced.
    const std::string folder = FolderOf(target_);
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace tarvelin
