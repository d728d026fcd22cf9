// SpitaleFiltrat1: the installation hospitals that SpitalFiltrat1::LoadList selected, keyed
// ":" and their IdSpital. The front end cannot create it. Shares its items; used on the
// thread that created it.
#pragma once

#include <string_view>

#include "business/list_collection.h"
#include "nomenclatures/spital_filtrat1.h"

namespace tarvelin {

class SpitaleFiltrat1 : public ListCollection<SpitalFiltrat1> {
  public:
    static constexpr std::string_view kClassId = "{EC2EF45F-F886-49FE-8C1E-50A78F8AD873}";
    static constexpr std::string_view kInterfaceId = "{69F34709-8E9C-4E5E-9CC3-9E926A49C3AC}";
};

}  // namespace tarvelin
