// SheetStamp: the case identifier of the sheet whose rows a collection holds, as the sheet
// was loaded or last saved. A row of a case sheet (and a row of one of its visits) keeps the
// stamp of the collection it was loaded or added in, also once the sheet object or the
// collection is gone, and a Save of the row on its own writes only while the sheet it
// writes under still carries that identifier: a key the database hands out again (after a
// rollback whose counters could not be written, another user's insert in between) may
// make the row's own key and its parent's another patient's, and the row must never write
// into them. A sheet's own Save is guarded by its case identifier already, and its rows
// with it.
//
// Immutable and shared between the rows of a sheet; any thread.
#pragma once

#include <string>

namespace tarvelin {

struct SheetStamp {
    std::string cazId;
};

}  // namespace tarvelin
