#include "core/caller_file.h"

#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

bool IsApplicationDatabase(const std::string& path) {
    const auto application = SharedConnection();
    if (application->State() != ado::adStateOpen) return false;
    return ado::SameFile(path, application->Property("Data Source Name"));
}

void CheckCallerFile(const std::string& path,
                     std::initializer_list<std::reference_wrapper<ado::Connection>> readers) {
    namespace aerr = automation::errors;
    // Before anything opens it: opening a FIFO waits for a writer that never comes.
    if (ado::IsSpecialFile(path))
        automation::RaiseError(aerr::kBusiness, std::string(kFileNotRegular));
    if (IsApplicationDatabase(path))
        automation::RaiseError(aerr::kBusiness, std::string(kFileIsApplicationDatabase));
    // The first answer comes here, in the run's own stage; the readers check again what
    // they read under the name.
    const std::string code = ado::CodeInFile(path);
    if (!code.empty()) automation::RaiseError(aerr::kBusiness, code);
    for (ado::Connection& reader : readers) reader.GuardCallerFile(path);
}

}  // namespace tarvelin
