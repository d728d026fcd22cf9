// Spital: one hospital of the national hospital list (a row of Lista_Spitale), an editable
// header without rows, known by its national code: `IdSpital` is the code read as a
// number. It also answers the combo lists of the national hospitals and national wards.
// Save never writes into another hospital's row: a new hospital always adds a row, and a
// code changed to the code of another stored hospital is refused as a duplicate.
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

class Spitale;

struct SpitalFields {
    int32_t IdSpital;
    std::string CodSpital;
    std::string DenSpital;
    int32_t IdJudet;
    std::string DenJudet;
    std::string StoredCode;  // the code of this object's stored row, "" while it has none
};

class Spital : public EditableHeader<Spital, SpitalFields, Spitale> {
  public:
    static constexpr std::string_view kClassId = "{D49926C2-32EF-4B85-892E-675491DF7023}";
    static constexpr std::string_view kInterfaceId = "{99CAF84B-646A-4900-A5DE-5F0471C552AD}";
    static constexpr std::string_view kEventInterfaceId = "{87FD6DC4-6179-46A1-979C-0CE9A5EFC2A8}";

    Spital() = default;
    static void Describe(FieldTable<SpitalFields>& t);

    int32_t IdSpital() const { return d_.IdSpital; }
    const std::string& CodSpital() const { return d_.CodSpital; }
    void CodSpital(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::CodSpital, value, bNotMakeDirty);
    }
    const std::string& DenSpital() const { return d_.DenSpital; }
    void DenSpital(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::DenSpital, value, bNotMakeDirty);
    }
    int32_t IdJudet() const { return d_.IdJudet; }
    void IdJudet(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdJudet, value, bNotMakeDirty);
    }
    // The county's name: a plain value, filled by LoadList and CopyMe.
    const std::string& DenJudet() const { return d_.DenJudet; }
    void DenJudet(const std::string& value) { Let(&Data::DenJudet, value); }

    // The hospital whose code reads as the number vlngIdSpital (the first one returned).
    bool Load(int32_t vlngIdSpital);
    // The hospitals whose county exists, selected by the caller's clause on the aliases a
    // and b (or every one for ""), keyed ":" and IdSpital; of two codes with the same
    // number only the first is kept.
    std::shared_ptr<Spitale> LoadList(const std::string& strWhere) const;
    // The national hospitals by county and code: IdSpital & "code - name".
    std::string GetListaComboSpital(const std::string& ColDelimeter = "&",
                                    const std::string& RowDelimeter = "|") const;
    // The national wards by code: code as a number & "name -- (Acuti|Cronici) -- code".
    std::string GetListaComboSectii(const std::string& ColDelimeter = "&",
                                    const std::string& RowDelimeter = "|") const;

  protected:
    // The row of the current code (bound, never spliced into the SQL).
    std::shared_ptr<ado::Recordset> OpenOwnRow() override;
    bool LocateOwnRow(ado::Recordset& rs) override;
    // Found by its code: a code changed to one no row carries adds a row of its own.
    bool StoredRowExpected() const override;
    void ReadBack(ado::Recordset& rs) override;
};

}  // namespace tarvelin
