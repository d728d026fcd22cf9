// FOCGs: the observation sheets that FOCG::LoadList selected, keyed ":" and their
// IdPacientFisa (a sheet the query returns twice is kept once, from its first row). The
// front end may create one and add sheets of its own. Shares its items; used on the
// thread that created it.
#pragma once

#include "business/list_collection.h"
#include "inpatient/focg.h"

namespace tarvelin {

class FOCGs : public ListCollection<FOCG> {};

}  // namespace tarvelin
