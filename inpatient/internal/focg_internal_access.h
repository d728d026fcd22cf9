// FocgInternalAccess: the setters of FOCG's read-only fields (identifier, case identifier,
// code validity, specialty, validation state, ward names), which only the library's own
// dispatch sets: the list, the copy and the load go through here. Not installed; the
// sheet's thread only.
#pragma once

#include <cstdint>
#include <string>

#include "inpatient/focg.h"

namespace tarvelin {

struct FocgInternalAccess {
    static void SetIdPacientFisa(FOCG& s, int32_t v) { s.SetIdPacientFisa(v); }
    static void SetCazID(FOCG& s, const std::string& v) { s.SetCazID(v); }
    static void SetCNPValid(FOCG& s, bool v) { s.SetCNPValid(v); }
    static void SetCNPMamaValid(FOCG& s, bool v) { s.SetCNPMamaValid(v); }
    static void SetIdSpecialitate(FOCG& s, int32_t v) { s.SetIdSpecialitate(v); }
    static void SetIdStareValidare(FOCG& s, int32_t v, bool bNotMakeDirty = false) {
        s.SetIdStareValidare(v, bNotMakeDirty);
    }
    static void SetSectieInternare(FOCG& s, const std::string& v) { s.SetSectieInternare(v); }
    static void SetSectieExternare(FOCG& s, const std::string& v) { s.SetSectieExternare(v); }
};

}  // namespace tarvelin
