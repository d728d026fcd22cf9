// Medic: one doctor of the installation (a row of Lista_Medici), an editable header
// without rows: name, stamp code (unique) and specialty. It also answers the doctors'
// combo list and whether a doctor may be deleted (no sheet names it). A doctor that
// sheets name cannot be deleted: the database refuses, and Save says so in its own words.
//
// Created by the front end, by LoadList or by CopyMe; held through std::shared_ptr. Used on
// the thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "business/editable_header.h"

namespace tarvelin {

class Medici;

struct MedicFields {
    int32_t IdMedic;
    std::string DenMedic;
    std::string CodParafa;
    int32_t IdSpecialitate;
    std::string DenSpecialitate;
};

class Medic : public EditableHeader<Medic, MedicFields, Medici> {
  public:
    static constexpr std::string_view kClassId = "{AE0B61CD-9707-4838-9A08-25CCC6007F7A}";
    static constexpr std::string_view kInterfaceId = "{2FAE66AF-1AD1-4507-8156-B5718055AF61}";
    static constexpr std::string_view kEventInterfaceId = "{F8EABD78-7A0D-4B26-9891-C47D397498B0}";

    Medic() = default;
    static void Describe(FieldTable<MedicFields>& t);

    int32_t IdMedic() const { return d_.IdMedic; }
    const std::string& DenMedic() const { return d_.DenMedic; }
    void DenMedic(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::DenMedic, value, bNotMakeDirty);
    }
    const std::string& CodParafa() const { return d_.CodParafa; }
    void CodParafa(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::CodParafa, value, bNotMakeDirty);
    }
    // -1: no specialty (stored as Null).
    int32_t IdSpecialitate() const { return d_.IdSpecialitate; }
    void IdSpecialitate(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdSpecialitate, value, bNotMakeDirty);
    }
    // Filled by LoadList and CopyMe only.
    const std::string& DenSpecialitate() const { return d_.DenSpecialitate; }

    bool Load(int32_t vlngIdMedic);
    // Every doctor, in the database's order.
    std::shared_ptr<Medici> LoadList() const;
    // The doctors by name: IdMedic & "name - stamp code".
    std::string GetListaComboMedic(const std::string& ColDelimeter = "&",
                                   const std::string& RowDelimeter = "|") const;
    // True when no sheet names the doctor; otherwise false with the reason in pEroare
    // (left as it was on true). Changes nothing.
    bool AllowDeleteMedic(int32_t pIdMedic, std::string& pEroare) const;
};

}  // namespace tarvelin
