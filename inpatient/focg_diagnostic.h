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

    int32_t IdPacientDiagnosticSecundar() const { return d_.IdPacientDiagnosticSecundar; }
    int32_t IdPacientFisa() const { return d_.IdPacientFisa; }
    void IdPacientFisa(int32_t value) { d_.IdPacientFisa = value; }
    int32_t IdDiagnostic() const { return d_.IdDiagnostic; }
    void IdDiagnostic(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdDiagnostic, value, bNotMakeDirty);
    }
    const std::string& DenDiagnostic() const { return d_.DenDiagnostic; }
    bool Invalid() const { return d_.Invalid; }

  protected:
    std::string_view Tabela() const override { return "Pacient_DiagnosticeSecundare"; }

  private:
    friend class FOCG_Diagnostice;
    // Set only by the library's own classes.
    void SetIdPacientDiagnosticSecundar(int32_t value) { d_.IdPacientDiagnosticSecundar = value; }
    void SetDenDiagnostic(const std::string& value) { d_.DenDiagnostic = value; }
    void SetInvalid(bool value) { d_.Invalid = value; }
};

}  // namespace tarvelin
