#include "demo_files.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace demo {

DemoFiles::Folder::Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvelin-demo-XXXXXX");
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

DemoFiles::Folder::~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

DemoFiles::DemoFiles()
    : database_((folder_.path / "aplicatie.db").string()),
      workgroup_((folder_.path / "sistem.mdw").string()) {
    schema::CreateApplicationDatabase(database_);
    schema::CreateWorkgroupFile(workgroup_);
}

}  // namespace demo
