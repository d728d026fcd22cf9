#include "examples/demo_files.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/ado/workgroup.h"
#include "platform/automation/settings.h"
#include "schema/application_database.h"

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
    const auto& settings = automation::Settings::Get();
    schema::CreateApplicationDatabase(database_);
    ado::Workgroup::Create(
        workgroup_, {{settings.WorkgroupDefaultAccount(), settings.WorkgroupDefaultPassword()}});
}

}  // namespace demo
