#include "core/error_handler.h"

#include <exception>
#include <new>

#include "core/global_bl.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {
constexpr int32_t kOutOfMemory = 7;
constexpr int32_t kInternalError = 51;
}  // namespace

CaughtError CurrentError() {
    try {
        throw;
    } catch (const automation::AutomationError& e) {
        return {e.Number(), e.Description()};
    } catch (const std::bad_alloc&) {
        return {kOutOfMemory, "Out of memory"};
    } catch (const std::exception& e) {
        return {kInternalError, e.what()};
    } catch (...) {
        return {kInternalError, "Internal error"};
    }
}

void KeepAndRaise(int32_t number, std::string description) {
    SetLastError(number, std::move(description));
    RaiseError(LastErrorNumber(), LastErrorDescription());
}

}  // namespace tarvelin
