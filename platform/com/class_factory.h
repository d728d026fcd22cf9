// Creation of a class by its class identifier from the shared library that serves it,
// the way a COM client creates a class of another server. A serving library exports
// `TarvelinCreateInstance` (see below); the caller names the class identifier and the
// library file, which is looked up beside the calling library first, then on the
// loader's path. A library that cannot be loaded, or that does not serve the class,
// gives error 429 "ActiveX component can't create object".
// Loaded libraries stay loaded for the life of the process (objects they made may
// still be alive). Thread-safe.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/automation_error.h"
#include "platform/automation/variant.h"

namespace com {

// What a serving library exports, with C linkage:
//   extern "C" TARVELIN_EXPORT bool TarvelinCreateInstance(
//       const char* clsid, std::shared_ptr<automation::Object>* out);
// It sets *out and answers true when it serves the class.
using CreateInstanceFunction = bool (*)(const char* clsid, std::shared_ptr<automation::Object>* out);
inline constexpr const char* kCreateInstanceSymbol = "TarvelinCreateInstance";

// Creates the class `clsid` served by `libraryFile` (a file name such as "libbrenthal.so").
std::shared_ptr<automation::Object> CreateObject(std::string_view clsid, std::string_view libraryFile);

template <class T>
std::shared_ptr<T> CreateObjectAs(std::string_view clsid, std::string_view libraryFile) {
    auto object = std::dynamic_pointer_cast<T>(CreateObject(clsid, libraryFile));
    if (!object) automation::RaiseError(automation::errors::kCannotCreateObject);
    return object;
}

// The folder of the shared library (or executable) that holds this code.
std::string CallingModuleFolder();

}  // namespace com

#define TARVELIN_EXPORT __attribute__((visibility("default")))
