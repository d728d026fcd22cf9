// FSZSearchS: the lines of the day-case sheet search list and the grid's view of them
// (business/search_list.h). Grid columns, in order: 1 `chkSelectieExport`: Boolean (the
// only editable one); 2 `ctlCazID`: text; 3 `ctlNFO`: Long; 4 `ctlDataDeschidereFisa`,
// 5 `ctlDataInchidereFisa`: "dd/mm/yyyy hh:nn"; 6 `ctlSectie`: "name -- number -- code".
// The grid's Delete and UnDelete change nothing: no sheet is deleted through this list.
//
// Shares its lines; used on the thread that created it.
#pragma once

#include "business/search_list.h"
#include "daycase/fsz_search.h"

namespace tarvelin {

class FSZSearchS : public SearchList<FSZSearch> {};

}  // namespace tarvelin
