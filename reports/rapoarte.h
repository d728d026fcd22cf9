// Rapoarte: the report definitions that Raport::LoadList read, keyed ":" and their
// IdRaport. The front end cannot create it. Shares its items; used on the thread that
// created it.
#pragma once

#include <memory>
#include <string>

#include "business/list_collection.h"
#include "reports/raport.h"

namespace tarvelin {

class Rapoarte : public ListCollection<Raport> {
  public:
    // The key LoadList gives the definition: ":" and its IdRaport.
    std::string Key(const std::shared_ptr<Raport>& vRaport) const {
        return ":" + std::to_string(vRaport->IdRaport());
    }
};

}  // namespace tarvelin
