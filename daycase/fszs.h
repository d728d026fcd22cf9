// FSZs: the day-case sheets that FSZ::LoadList selected, keyed ":" and their
// IdPacientFisa. The front end may create one and add sheets of its own. Shares its items;
// used on the thread that created it.
#pragma once

#include "business/list_collection.h"
#include "daycase/fsz.h"

namespace tarvelin {

class FSZs : public ListCollection<FSZ> {};

}  // namespace tarvelin
