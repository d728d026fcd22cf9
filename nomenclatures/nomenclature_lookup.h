// NomenclatureLookup: the common part of the read-only lookups (SituatieSpeciala, Judet,
// DiagnosticClasa, ...): an identifier and a name that the front end may use as a plain
// holder, and `Clear`. Each lookup class names the two values after its list and adds its
// combo-list operation (queries.h), which reads the whole list on this thread's shared
// connection and keeps nothing. The identifier is read-only: nothing in the library
// assigns it, so it reads 0; the name stores what it is given, with no check and no event.
//
// Creatable by the front end; used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/variant.h"

namespace tarvelin {

class NomenclatureLookup : public automation::Object {
  public:
    // Identifier 0, name empty.
    void Clear() {
        id_ = 0;
        den_.clear();
    }

  protected:
    NomenclatureLookup() = default;

    int32_t Id() const { return id_; }
    const std::string& Den() const { return den_; }
    void SetDen(const std::string& value) { den_ = value; }

  private:
    int32_t id_ = 0;
    std::string den_;
};

}  // namespace tarvelin
