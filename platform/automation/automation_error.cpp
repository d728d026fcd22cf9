#include "platform/automation/automation_error.h"

namespace automation {

AutomationError::AutomationError(int32_t number, std::string description, std::string source)
    : std::runtime_error(description),
      number_(number),
      description_(std::move(description)),
      source_(std::move(source)) {}

std::string StandardDescription(int32_t number) {
    switch (number) {
        case errors::kInvalidProcedureCall:
            return "Invalid procedure call or argument";
        case errors::kOverflow:
            return "Overflow";
        case errors::kSubscriptOutOfRange:
            return "Subscript out of range";
        case errors::kTypeMismatch:
            return "Type mismatch";
        case errors::kInvalidUseOfNull:
            return "Invalid use of Null";
        case errors::kCannotCreateObject:
            return "ActiveX component can't create object";
        case errors::kMemberNotFound:
            return "Object doesn't support this property or method";
        case errors::kDuplicateKey:
            return "This key is already associated with an element of this collection";
        case errors::kAdoObjectClosed:
            return "Operation is not allowed when the object is closed.";
        case errors::kAdoObjectOpen:
            return "Operation is not allowed when the object is open.";
        default:
            return "Application-defined or object-defined error";
    }
}

void RaiseError(int32_t number, const std::string& description, const std::string& source) {
    throw AutomationError(number, description.empty() ? StandardDescription(number) : description,
                          source);
}

}  // namespace automation
