// The check both case sheets make before they write their own row: the first main
// diagnosis may not be an external cause, and a trauma as the first needs an external
// cause as the second (-1: none). A diagnosis that Lista_Diagnostice lacks is neither.
//
// Reads Lista_Diagnostice (bound identifiers) on the calling thread's shared connection.
#pragma once

#include <cstdint>

namespace tarvelin {

// Raises kBusiness with the sheets' texts when the pair is refused.
void CheckMainDiagnoses(int32_t IdDP1, int32_t IdDP2);

}  // namespace tarvelin
