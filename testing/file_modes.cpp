#include "testing/file_modes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace test_support {

unsigned PermissionsOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

ScopedUnprivileged::ScopedUnprivileged() {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0) return;
    // The group first, while the user may still change it.
    if (::setegid(kNobody) != 0) return;
    if (::seteuid(kNobody) != 0) {
        if (::setegid(0) != 0) std::abort();
        return;
    }
    dropped_ = true;
}

ScopedUnprivileged::~ScopedUnprivileged() {
    if (!dropped_) return;
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();  // the next tests need root back
}

bool ScopedUnprivileged::Binding(const std::string& probe) {
    const int fd = ::open(probe.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

}  // namespace test_support
