// Permission bits in tests: what a file has, and a umask held for a scope.
// The umask is the process's: use ScopedUmask on a test's own thread only.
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

}  // namespace test_support
