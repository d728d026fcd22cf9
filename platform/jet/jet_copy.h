// JetCopy: a genuine Jet file converted into a temporary SQLite file (jet_converter.h),
// which the data layer opens or attaches read only in place of the Jet file.
//
// The copy holds the file's data, personal data included, so it lives in a folder of its
// own that only the owner can enter ("tarvelin-jet-<uid>" in $TMPDIR or /tmp, mode 0700,
// refused when it belongs to someone else or is a link), is readable by its owner only, and
// its name carries the process id ("jet-<pid>-<n>.sqlite"). The copy is removed when the
// JetCopy is destroyed (its owner closes or is destroyed); copies left behind by processes
// that no longer run are removed at the next Create.
//
// Thread-safe: Create may run on any thread; one JetCopy is used on its owner's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/jet/jet_reader.h"

namespace jet {

class JetCopy {
  public:
    // Converts `jetPath` into a new copy; raises AutomationError (kProviderError) when the
    // file cannot be read or the copy written (nothing is left behind then).
    static std::shared_ptr<JetCopy> Create(const std::string& jetPath,
                                           const ReadOptions& options = {});
    ~JetCopy();  // removes the copy
    JetCopy(const JetCopy&) = delete;
    JetCopy& operator=(const JetCopy&) = delete;

    const std::string& Path() const { return path_; }  // the SQLite copy
    // The tables copied as the options named them (empty: every table).
    const std::vector<std::string>& Tables() const { return tables_; }
    // Whether the Jet file is still the one copied (same file, size and change time).
    bool IsCurrent() const;

    // The private folder of the copies (made when missing); raises when it is unsafe.
    static std::string Folder();
    // Removes the copies of processes that no longer run.
    static void RemoveStale(const std::string& folder);

  private:
    struct Key {};  // only Create makes copies

  public:
    struct Stamp {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    JetCopy(Key, std::string path, std::string sourcePath, Stamp stamp,
            std::vector<std::string> tables);

  private:
    static Stamp StampOf(const std::string& path);

    std::string path_, sourcePath_;
    Stamp stamp_;
    std::vector<std::string> tables_;
};

}  // namespace jet
