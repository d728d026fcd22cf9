#include "core/caller_file.h"

#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "platform/ado/outside_file.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

bool IsApplicationDatabase(const std::string& path) {
    const auto application = SharedConnection();
    if (application->State() != ado::adStateOpen) return false;
    return ado::SameFile(path, application->Property("Data Source Name"));
}

void CheckCallerFile(const std::string& path) {
    namespace aerr = automation::errors;
    if (IsApplicationDatabase(path))
        automation::RaiseError(aerr::kBusiness, std::string(kFileIsApplicationDatabase));
    if (ado::DefinesTriggerOrView(path))
        automation::RaiseError(aerr::kBusiness, std::string(kFileDefinesCode));
}

}  // namespace tarvelin
