/*
 * Makes special files for tests through POSIX calls, and raises an automation provider error
 * naming the kind of file, the path and the system's message when a step fails.
 */
#include "testing/special_files.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/automation/automation_error.h"

namespace test_support {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error = errno) {
    automation::RaiseError(automation::errors::kProviderError,
                           what + " cannot be made at " + path + ": " + std::strerror(error));
}

}  // namespace

void MakeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) Fail("A FIFO", path);
}

void MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating null, so a path of exactly sizeof sun_path
    // bytes is refused; memcpy copies that null too.
    if (path.size() >= sizeof address.sun_path) Fail("A socket (the path is too long)", path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) Fail("A socket", path);
    // errno is kept before close, which may overwrite it; the bound file stays after close.
    const int error =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0) Fail("A socket", path, error);
}

void PointLink(const std::string& link, const std::string& target) {
    namespace fs = std::filesystem;
    // rename swaps the link in one step, so a reader sees the old target or the new one; a
    // leftover .next link is removed first.
    const std::string next = link + ".next";
    fs::remove(next);
    fs::create_symlink(target, next);
    fs::rename(next, link);
}

}  // namespace test_support
