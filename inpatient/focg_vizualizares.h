// FOCGVizualizares: the view lines FOCGVizualizare::LoadList found, in the query's order,
// keyed ":" and their IdPacientFisa; the front end may add lines of its own. Not registered
// anywhere. Shares its items; used on the thread that created it.
#pragma once

#include "business/list_collection.h"
#include "inpatient/focg_vizualizare.h"

namespace tarvelin {

class FOCGVizualizares : public ListCollection<FOCGVizualizare> {};

}  // namespace tarvelin
