// SpitalFiltrat1: one hospital of the installation (a row of Lista_Spitale___Filtrat), the
// editable header that the front end's hospital form binds to, owning the hospital's wards
// (SectiiFiltrat). A new hospital marked as the default one is refused while another
// hospital carries the mark; an update is not checked.
//
// Created by the front end, by LoadList or by CopyMe; held through std::shared_ptr. Used on
// the thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "business/child_slot.h"
#include "business/editable_header.h"
#include "nomenclatures/sectii_filtrat.h"

namespace tarvelin {

class SpitaleFiltrat1;

struct SpitalFiltrat1Fields {
    int32_t IdSpital;
    std::string CodSpital;
    std::string DenSpital;
    std::string CUI;
    int32_t IdJudet;
    int32_t NumarPaturi;
    bool IsPublic;
    bool Implicit;
};

class SpitalFiltrat1
    : public EditableHeader<SpitalFiltrat1, SpitalFiltrat1Fields, SpitaleFiltrat1> {
  public:
    static constexpr std::string_view kClassId = "{F21891F5-83A3-4D09-A6AC-F89AB263EA1C}";
    static constexpr std::string_view kInterfaceId = "{C3F17652-04BF-4DA1-968B-C666EDC2FA6D}";
    static constexpr std::string_view kEventInterfaceId = "{960BC48F-85E3-4C1E-995C-1A50D8FAEB2C}";

    SpitalFiltrat1() = default;
    static void Describe(FieldTable<SpitalFiltrat1Fields>& t);

    int32_t IdSpital() const { return d_.IdSpital; }
    const std::string& CodSpital() const { return d_.CodSpital; }
    void CodSpital(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::CodSpital, value, bNotMakeDirty);
    }
    const std::string& DenSpital() const { return d_.DenSpital; }
    void DenSpital(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::DenSpital, value, bNotMakeDirty);
    }
    const std::string& CUI() const { return d_.CUI; }
    void CUI(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::CUI, value, bNotMakeDirty);
    }
    int32_t IdJudet() const { return d_.IdJudet; }
    void IdJudet(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdJudet, value, bNotMakeDirty);
    }
    int32_t NumarPaturi() const { return d_.NumarPaturi; }
    void NumarPaturi(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::NumarPaturi, value, bNotMakeDirty);
    }
    bool IsPublic() const { return d_.IsPublic; }
    void IsPublic(bool value, bool bNotMakeDirty = false) {
        Let(&Data::IsPublic, value, bNotMakeDirty);
    }
    bool Implicit() const { return d_.Implicit; }
    void Implicit(bool value, bool bNotMakeDirty = false) {
        Let(&Data::Implicit, value, bNotMakeDirty);
    }
    // The hospital's wards; the set replaces them (the new collection drives the header's
    // dirty state from then on).
    std::shared_ptr<tarvelin::SectiiFiltrat> SectiiFiltrat() const;
    void SectiiFiltrat(std::shared_ptr<tarvelin::SectiiFiltrat> value);

    // False when no hospital has that identifier (the object then stays cleared).
    bool Load(int32_t vlngIdSpital, bool GetChildren = true);
    // The hospitals the caller's clause selects (its own WHERE or ORDER BY, appended as
    // it is), each keyed ":" and its IdSpital; their wards are not loaded.
    std::shared_ptr<SpitaleFiltrat1> LoadList(const std::string& SQLWhereClause = "") const;

    // ModelLinie: GetData answers Empty for every field.
    automation::Variant GetData(int32_t field) override;

  protected:
    void BeforeInsert() override;

  private:
    ChildSlot<tarvelin::SectiiFiltrat> sectii_{*this, "SectiiFiltrat"};
};

}  // namespace tarvelin
