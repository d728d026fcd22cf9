// UserS: the users that User::LoadList selected, keyed ":" and their IdUtilizator. The
// front end cannot create it. Shares its items; used on the thread that created it.
#pragma once

#include <string_view>

#include "business/list_collection.h"
#include "nomenclatures/user.h"

namespace tarvelin {

class UserS : public ListCollection<User> {
  public:
    static constexpr std::string_view kClassId = "{73E9DDD2-35B6-4CBA-9E68-62AD96F3291E}";
    static constexpr std::string_view kInterfaceId = "{7906B204-E06F-4FE7-8669-34F74B657D4D}";
};

}  // namespace tarvelin
