// SectieFiltrat: one ward of an installation hospital (a row of Lista_Sectii___Filtrat),
// a child row that the grid of the hospital's form edits: the national ward (its code as
// a number, `IdSectie`), the ward's number, financing type, default flag and stay type.
// Its collection is SectiiFiltrat; its header SpitalFiltrat1.
//
// Created by the front end, by SectiiFiltrat (LoadRelated, Add, the grid's new record) or
// by CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "business/editable_row.h"

namespace tarvelin {

struct SectieFiltratFields {
    int32_t IdSectieFiltrat;
    int32_t IdSpital;
    int32_t IdSectie;
    std::string CodSectie;
    std::string DenSectie;
    int32_t NumarSectie;
    int32_t IdTipFinantareSectie;
    std::string DenTipFinantareSectie;
    bool Implicit;
    int32_t IdTipSectie;
    std::string DenTipSectie;
};

class SectieFiltrat : public EditableRow<SectieFiltrat, SectieFiltratFields> {
  public:
    static constexpr std::string_view kClassId = "{5C939FE4-5E1C-4C7D-9F63-5F96A15D325A}";
    static constexpr std::string_view kInterfaceId = "{2CE334E9-3E31-4479-AF56-CC18DE9DF537}";
    static constexpr std::string_view kEventInterfaceId = "{66945A5D-2B4F-4FC7-9716-73AD2FA59188}";

    SectieFiltrat() = default;
    static void Describe(FieldTable<SectieFiltratFields>& t);

    // The text of a stay type (1, 2, 3); "" for any other value.
    static std::string TipSectieText(int32_t IdTipSectie);

    int32_t IdSectieFiltrat() const { return d_.IdSectieFiltrat; }
    int32_t IdSpital() const { return d_.IdSpital; }
    void IdSpital(int32_t value) { Let(&Data::IdSpital, value); }
    int32_t IdSectie() const { return d_.IdSectie; }
    void IdSectie(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdSectie, value, bNotMakeDirty);
    }
    const std::string& CodSectie() const { return d_.CodSectie; }
    void CodSectie(const std::string& value) { Let(&Data::CodSectie, value); }
    const std::string& DenSectie() const { return d_.DenSectie; }
    void DenSectie(const std::string& value) { Let(&Data::DenSectie, value); }
    int32_t NumarSectie() const { return d_.NumarSectie; }
    void NumarSectie(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::NumarSectie, value, bNotMakeDirty);
    }
    int32_t IdTipFinantareSectie() const { return d_.IdTipFinantareSectie; }
    void IdTipFinantareSectie(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdTipFinantareSectie, value, bNotMakeDirty);
    }
    const std::string& DenTipFinantareSectie() const { return d_.DenTipFinantareSectie; }
    bool Implicit() const { return d_.Implicit; }
    void Implicit(bool value, bool bNotMakeDirty = false) {
        Let(&Data::Implicit, value, bNotMakeDirty);
    }
    int32_t IdTipSectie() const { return d_.IdTipSectie; }
    void IdTipSectie(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdTipSectie, value, bNotMakeDirty);
    }
    const std::string& DenTipSectie() const { return d_.DenTipSectie; }

  private:
    // Library-internal: set by the collection's Add.
    friend class SectiiFiltrat;
    void SetIdSectieFiltrat(int32_t value) { Store(&Data::IdSectieFiltrat, value); }
    void SetDenTipFinantareSectie(const std::string& value) {
        Store(&Data::DenTipFinantareSectie, value);
    }
    void SetDenTipSectie(const std::string& value) { Store(&Data::DenTipSectie, value); }

  protected:
    void AfterReadRelated() override;
    // "cmbSectie": "IdSectie|DenSectie -- CodSectie"; written from a national ward
    // selection "IdSectie|name -- (Acuti) -- code".
    automation::Variant CustomCell(const ControlDef& control) const override;
    void SetCustomCell(const ControlDef& control, const automation::Variant& value) override;
};

}  // namespace tarvelin
