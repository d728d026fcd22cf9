// ExportGrupareFile: the grouping text file while it is written. The bytes go to a
// temporary file of the system's own name beside the target (see
// ado::NewDatabaseFile::TemporaryPathBeside), readable and writable by its owner only, and
// Commit syncs it and renames it over the target: readers see the old file or the whole
// new one, never a part, and the target ends with the owner-only bits. A file that is not
// committed is removed when the object ends; one that a killed process left behind is
// removed by the next writer in that folder (ado::NewDatabaseFile's sweep).
//
// Owns its descriptor and its temporary file. Use an object on one thread.
#pragma once

#include <string>
#include <string_view>

namespace tarvelin {

class ExportGrupareFile {
  public:
    // Creates the temporary file; raises 75 "Path/File access error" when the folder
    // refuses it.
    explicit ExportGrupareFile(std::string target);
    ~ExportGrupareFile();
    ExportGrupareFile(const ExportGrupareFile&) = delete;
    ExportGrupareFile& operator=(const ExportGrupareFile&) = delete;

    void Write(std::string_view bytes);
    // Makes the written bytes the target's content; raises 75 when that fails, leaving the
    // target as it was.
    void Commit();

  private:
    void Flush();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace tarvelin
