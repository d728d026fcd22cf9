// Permission bits in tests: what a file has, a umask held for a scope, and a scope in
// which they bind even when the tests run as root. The umask and the effective user are
// the process's: use ScopedUmask and ScopedUnprivileged on a test's own thread only.
#pragma once

#include <sys/stat.h>

#include <string>

namespace test_support {

// The permission bits of the file at `path` (0 when it is missing).
unsigned PermissionsOf(const std::string& path);

// Sets the process's umask, and gives the previous one back at the end of the scope.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous_;
};

// For the scope, the process's effective user and group are the unprivileged "nobody"
// (65534) when it runs as root, whose reads no permission bit stops; back at the end.
// Files the scope opens must be reachable by that account (a folder of mode 0711). A
// test whose process stays privileged (Binding false) skips what it cannot show.
class ScopedUnprivileged {
  public:
    ScopedUnprivileged();
    ~ScopedUnprivileged();
    ScopedUnprivileged(const ScopedUnprivileged&) = delete;
    ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;

    // Whether a file of mode 0 owned by root, such as `probe`, cannot be read now.
    static bool Binding(const std::string& probe);

  private:
    bool dropped_ = false;
};

}  // namespace test_support
