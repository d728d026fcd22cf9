// PatternTestAccess: the library-internal members of the pattern's classes that tests
// drive directly, to put an object in a state the front end cannot reach (a row silently
// clean, a protocol message a row would send). Tests only; the library's own classes
// reach these members as friends.
#pragma once

#include <cstdint>
#include <string>

#include "business/business_object.h"
#include "business/row_base.h"
#include "business/row_collection_base.h"

namespace tarvelin {

struct PatternTestAccess {
    static void MarkStored(BusinessObject& object) { object.MarkStored(); }
    static bool RowStored(const BusinessObject& object) { return object.Flags().RowStored(); }
    static void MarkDirty(BusinessObject& object, bool dirty, bool quiet = false) {
        object.MarkDirty(dirty, quiet);
    }
    static void ChildEvent(RowCollectionBase& rows, int32_t EventIndex, const std::string& Key) {
        rows.ChildEvent(EventIndex, Key);
    }
    static void DeleteAll(RowCollectionBase& rows) { rows.DeleteAll(); }
    static void UnDeleteAll(RowCollectionBase& rows) { rows.UnDeleteAll(); }
};

}  // namespace tarvelin
