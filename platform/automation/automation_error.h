// AutomationError: the one way a failure leaves any library of the system. It carries
// the 32-bit error number the caller tests, the description the front end shows and,
// for the controls, the source ("Class-Member"). Basic run-time errors keep their small
// numbers (13 type mismatch, 6 overflow, ...); business errors use 0x8004xxxx.
// Thread-safe: a value type.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace automation {

// Error numbers the system raises or tests for.
namespace errors {
inline constexpr int32_t kBusiness = static_cast<int32_t>(0x80040001u);  // general business error
inline constexpr int32_t kLogin2 = static_cast<int32_t>(0x80040002u);
inline constexpr int32_t kLogin3 = static_cast<int32_t>(0x80040003u);
inline constexpr int32_t kLogin4 = static_cast<int32_t>(0x80040004u);
inline constexpr int32_t kInvalidProcedureCall = 5;
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kInvalidUseOfNull = 94;
// A control array already holds an element at that index.
inline constexpr int32_t kObjectAlreadyLoaded = 360;
inline constexpr int32_t kInvalidPropertyValue = 380;
inline constexpr int32_t kCannotCreateObject = 429;
inline constexpr int32_t kMemberNotFound = 438;
inline constexpr int32_t kDuplicateKey = 457;
// ADO: the operation is not allowed when the object is closed / open.
inline constexpr int32_t kAdoObjectClosed = 3704;
inline constexpr int32_t kAdoObjectOpen = 3705;
// Provider failure (E_FAIL), the number database errors carry.
inline constexpr int32_t kProviderError = static_cast<int32_t>(0x80004005u);
}  // namespace errors

class AutomationError : public std::runtime_error {
  public:
    AutomationError(int32_t number, std::string description, std::string source = {});

    int32_t Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }
    const std::string& Source() const noexcept { return source_; }

  private:
    int32_t number_;
    std::string description_;
    std::string source_;
};

// The standard Basic text of a run-time error number ("Type mismatch" for 13), or
// "Application-defined or object-defined error" for numbers it does not know.
std::string StandardDescription(int32_t number);

// Throws AutomationError(number, description); an empty description takes the standard
// text of the number.
[[noreturn]] void RaiseError(int32_t number, const std::string& description = {},
                             const std::string& source = {});

}  // namespace automation
