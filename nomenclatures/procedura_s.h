// ProceduraS: the procedures that Procedura::LoadList selected, keyed ":" and their
// identifier. The front end cannot create it. Shares its items; used on the thread that
// created it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "business/list_collection.h"
#include "nomenclatures/procedura.h"

namespace tarvelin {

class ProceduraS : public ListCollection<Procedura> {
  public:
    static constexpr std::string_view kClassId = "{FC29F54C-D4E8-42BC-AA49-FCA4E65591F9}";
    static constexpr std::string_view kInterfaceId = "{5C10C41E-6685-42CE-979C-028F7B1E85C9}";

    // ":" and the item's identifier: the key LoadList stores it under.
    std::string Key(const std::shared_ptr<Procedura>& vProcedura) const {
        return ":" + std::to_string(vProcedura ? vProcedura->IdProcedura() : 0);
    }
};

}  // namespace tarvelin
