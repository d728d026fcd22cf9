// The files a demonstration works on: a fresh application database and a workgroup file
// holding the settings' default account, in a temporary folder that is removed with them
// when the object goes. Use on one thread.
#pragma once

#include <filesystem>
#include <string>

namespace demo {

class DemoFiles {
  public:
    DemoFiles();  // creates the folder, then both files; throws when it cannot

    const std::string& Database() const { return database_; }
    const std::string& Workgroup() const { return workgroup_; }

  private:
    // Removes the folder even when creating a file fails.
    struct Folder {
        Folder();
        ~Folder();
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        std::filesystem::path path;
    };

    Folder folder_;
    std::string database_;
    std::string workgroup_;
};

}  // namespace demo
