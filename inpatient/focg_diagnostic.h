// FOCG_Diagnostic: one secondary diagnosis of an observation sheet (a row of
// Pacient_DiagnosticeSecundare), a line of the sheet's diagnoses grid: the diagnosis
// (Lista_Diagnostice) shown as "identifier|code -- name", and the validity flag that the
// grouping import writes. Only the diagnosis 0 breaks its rule (-1 and 0 both mean none).
// Its collection is FOCG_Diagnostice.
//
// Created by the front end, by the collection (LoadRelated, Add, the grid's new line) or by
// CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "business/secondary_diagnosis_row.h"

namespace tarvelin {

struct FOCG_DiagnosticFields {
    int32_t IdPacientDiagnosticSecundar = 0;
    int32_t IdPacientFisa = 0;
    int32_t IdDiagnostic = -1;
    std::string DenDiagnostic;
    bool Invalid = false;
};

class FOCG_Diagnostic : public SecondaryDiagnosisRow<FOCG_Diagnostic, FOCG_DiagnosticFields> {
  public:
    FOCG_Diagnostic() = default;
    static void Describe(FieldTable<FOCG_DiagnosticFields>& t);

    // IdPacientDiagnosticSecundar, IdPacientFisa, IdDiagnostic and DenDiagnostic: as both
    // sheets' diagnosis rows have them (business/secondary_diagnosis_row.h).
    bool Invalid() const { return d_.Invalid; }

  private:
    friend class FOCG_Diagnostice;
    void SetIdPacientDiagnosticSecundar(int32_t value) { d_.IdPacientDiagnosticSecundar = value; }
    void SetInvalid(bool value) { d_.Invalid = value; }
};

}  // namespace tarvelin
