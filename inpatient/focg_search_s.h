// FOCGSearchS: the lines of the observation-sheet search list and the grid's view of them
// (business/search_list.h). Grid columns, in order: 1 `chkSelectieExport`: Boolean
// (the only editable one); 2 `ctlCazID`: text; 3 `ctlNFO`: Long; 4 `ctlDataInternare`,
// 6 `ctlDataExternare`: "dd/mm/yyyy hh:nn"; 5 `ctlSectieInternare`,
// 7 `ctlSectieExternare`: "name -- number -- code". A list read from an exchange file is
// read-only.
//
// Shares its lines; used on the thread that created it.
#pragma once

#include "business/search_list.h"
#include "inpatient/focg_search.h"

namespace tarvelin {

class FOCGSearchS : public SearchList<FOCGSearch> {};

}  // namespace tarvelin
