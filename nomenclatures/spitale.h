// Spitale: the national hospitals that Spital::LoadList selected, keyed ":" and their
// IdSpital. The front end cannot create it. Shares its items; used on the thread that
// created it.
#pragma once

#include <string_view>

#include "business/list_collection.h"
#include "nomenclatures/spital.h"

namespace tarvelin {

class Spitale : public ListCollection<Spital> {
  public:
    static constexpr std::string_view kClassId = "{8154E691-F47D-4085-9F3C-0FD34D4E90BB}";
    static constexpr std::string_view kInterfaceId = "{382CC4EB-C0D3-4587-8C3E-91E958B1DCB7}";
};

}  // namespace tarvelin
