// The public enumerations of the business-object library that the row-to-collection
// protocol uses: the messages a child row sends to its row collection (ChildEvent) and
// the questions it asks its collection's owner (ChildMethod). Constants; any thread.
#pragma once

#include <cstdint>

namespace tarvelin {

enum EVENT_INDEXES : int32_t {
    ChildModified = 0,     // a row's dirty flag changed
    ChildChangeValue = 1,  // declared; never sent, ignored when received
};

enum METHOD_INDEXES : int32_t {
    ObtainPropertyValueFromParent = 0,  // a row asks its collection's owner for a value
};

}  // namespace tarvelin
