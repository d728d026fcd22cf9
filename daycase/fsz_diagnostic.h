// FSZ_Diagnostic: one secondary diagnosis of a day-case sheet (a row of
// Pacient_DiagnosticeSecundare___SZ), a line of the sheet's diagnoses grid: the diagnosis
// (Lista_Diagnostice) shown as "identifier|code -- name". Only the diagnosis 0 breaks its
// rule (the grid's empty selection is "0|"; -1, the value after Clear, does not). Its
// collection is FSZ_Diagnostice.
//
// Created by the front end, by the collection (LoadRelated, Add, the grid's new line) or by
// CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "business/secondary_diagnosis_row.h"

namespace tarvelin {

struct FSZ_DiagnosticFields {
    int32_t IdPacientDiagnosticSecundar = 0;
    int32_t IdPacientFisa = 0;
    int32_t IdDiagnostic = -1;
    std::string DenDiagnostic;
};

class FSZ_Diagnostic : public SecondaryDiagnosisRow<FSZ_Diagnostic, FSZ_DiagnosticFields> {
  public:
    FSZ_Diagnostic() = default;
    static void Describe(FieldTable<FSZ_DiagnosticFields>& t);
    // IdPacientDiagnosticSecundar, IdPacientFisa, IdDiagnostic and DenDiagnostic: as both
    // sheets' diagnosis rows have them (business/secondary_diagnosis_row.h).

  protected:
    bool LogsEveryWrite() const override { return false; }

  private:
    // The collection builds its rows with their stored identifiers.
    friend class FSZ_Diagnostice;
    void SetIdPacientDiagnosticSecundar(int32_t value) { d_.IdPacientDiagnosticSecundar = value; }
};

}  // namespace tarvelin
