// Medici: the doctors that Medic::LoadList read, keyed ":" and their IdMedic. The front
// end cannot create it. Shares its items; used on the thread that created it.
#pragma once

#include <string_view>

#include "business/list_collection.h"
#include "nomenclatures/medic.h"

namespace tarvelin {

class Medici : public ListCollection<Medic> {
  public:
    static constexpr std::string_view kClassId = "{36455512-07E8-4453-A4BB-9ECDC7FA2183}";
    static constexpr std::string_view kInterfaceId = "{73F9A2CD-42EB-46F6-A61A-54B4EFD422A0}";
};

}  // namespace tarvelin
