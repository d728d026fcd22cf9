// FullDisk: a disk that fills up on demand, for tests of what a write that fails for lack
// of space leaves behind. While a FullDisk object lives, every write that SQLite makes to a
// file (database, journal, write-ahead log) answers SQLITE_FULL, as a full disk does;
// reads, locks and the shared memory of the write-ahead log go on as before.
//
// It works through a VFS of its own wrapping the default one, installed as the default by
// Install: only connections opened after Install go through it. Tests only; one thread
// fills and frees the disk at a time.
#pragma once

namespace test_support {

class FullDisk {
  public:
    // Makes the wrapping VFS the default one (once per process).
    static void Install();

    FullDisk();   // the disk is full from now on
    ~FullDisk();  // and has room again
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace test_support
