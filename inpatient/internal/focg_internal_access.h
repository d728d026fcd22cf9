// FocgInternalAccess: the setter of FOCG's validation state, a read-only field that only
// the library's own code sets (the list, the copy and the load set the read-only fields
// from the field table). Not installed; the sheet's thread only.
#pragma once

#include <cstdint>
#include <string>

#include "inpatient/focg.h"

namespace tarvelin {

struct FocgInternalAccess {
    static void SetIdStareValidare(FOCG& s, int32_t v, bool bNotMakeDirty = false) {
        s.SetIdStareValidare(v, bNotMakeDirty);
    }
};

}  // namespace tarvelin
