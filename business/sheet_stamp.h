// SheetStamp: the case identifier of the stored sheet a sheet object holds, shared by that
// sheet object and every row added to or loaded under it (and every row of one of its
// visits), from the sheet object's Clear or Load to the next: the rows in its collections
// and the row objects a front end keeps from before a save that reloaded them alike. The
// sheet object sets it when it is loaded and when a save of it settles, and empties it when
// a rollback puts it back as never stored; a Clear or a Load gives the sheet object a new
// one, so the rows of the sheet it held before keep theirs.
//
// A row saved on its own writes only while its stamp is set and the sheet it writes under
// still carries that identifier (business_object.h): a key the database hands out again
// (after a rollback whose counters could not be written, another user's insert in between)
// may make the row's own key and its parent's another patient's, and the row must never
// write into them. Otherwise it writes nothing: deleted, it answers True; else it is
// refused with "Randul nu poate fi salvat: documentul parinte nu este salvat in baza de
// date!" while its parent identifier is below 1, and with "Documentul nu mai exista in baza
// de date!" once it has one. A sheet's own Save is guarded by its case identifier already,
// and its rows with it. A row of a collection that no sheet object owns (a free-standing
// visit collection, a visit loaded on its own) has no stamp and is saved as before.
//
// Written only by its sheet object; used on that object's thread.
#pragma once

#include <string>

namespace tarvelin {

struct SheetStamp {
    std::string cazId;  // empty: the sheet object holds no stored sheet
};

}  // namespace tarvelin
