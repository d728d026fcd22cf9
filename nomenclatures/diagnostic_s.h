// DiagnosticS: the diagnoses that Diagnostic::LoadList selected, keyed ":" and their
// identifier. The front end cannot create it. Shares its items; used on the thread that
// created it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "business/list_collection.h"
#include "nomenclatures/diagnostic.h"

namespace tarvelin {

class DiagnosticS : public ListCollection<Diagnostic> {
  public:
    static constexpr std::string_view kClassId = "{33BDA548-AF0F-4176-8DB4-201255D10CC5}";
    static constexpr std::string_view kInterfaceId = "{69269523-5E5E-4CE7-830E-EB2F23D42E2D}";

    // ":" and the item's identifier: the key LoadList stores it under.
    std::string Key(const std::shared_ptr<Diagnostic>& vDiagnostic) const {
        return ":" + std::to_string(vDiagnostic ? vDiagnostic->IdDiagnostic() : 0);
    }
};

}  // namespace tarvelin
