// SecondaryDiagnosisRow<Derived, D>: the typed layer of a sheet's secondary-diagnosis row:
// the diagnosis (IdDiagnostic, stored as IdDiagnosticSecundar) with its display text,
// shown in the grid as one "identifier|text" selection. Only 0 breaks its rule (the grid's
// empty selection); every value is stored as it is, the blanks -1 and 0 included. The
// row's history logs the diagnosis; a duplicate is refused naming its display text
// (the list's, for a row made without one).
//
// The class adds the diagnosis fields to its table with DescribeDiagnosis(t); its record D
// holds IdPacientDiagnosticSecundar, IdPacientFisa, IdDiagnostic and DenDiagnostic, whose
// properties this layer gives both sheets' rows.
//
// Rows are handed around as std::shared_ptr. Used on the thread that created them.
#pragma once

#include <string>
#include <vector>

#include "business/sheet_row.h"

namespace tarvelin {

template <class Derived, class D>
class SecondaryDiagnosisRow : public SheetRow<Derived, D> {
  public:
    int32_t IdPacientDiagnosticSecundar() const { return this->d_.IdPacientDiagnosticSecundar; }
    int32_t IdPacientFisa() const { return this->d_.IdPacientFisa; }
    void IdPacientFisa(int32_t value) { this->d_.IdPacientFisa = value; }
    int32_t IdDiagnostic() const { return this->d_.IdDiagnostic; }
    void IdDiagnostic(int32_t value, bool bNotMakeDirty = false) {
        this->Let(&D::IdDiagnostic, value, bNotMakeDirty);
    }
    const std::string& DenDiagnostic() const { return this->d_.DenDiagnostic; }

  protected:
    SecondaryDiagnosisRow() = default;

    // The diagnosis and its display text, in this order; a Null loads as the blank (the
    // text of a diagnosis missing from the list is empty).
    static void DescribeDiagnosis(FieldTable<D>& t) {
        t.Field("IdDiagnostic", &D::IdDiagnostic)
            .Blank(-1)
            .NullAsBlank()
            .Stored("IdDiagnosticSecundar")
            .Rule(
                "Campul Cod Diagnostic trebuie completat conform nomenclatorului de "
                "diagnostice.",
                [](const D& d) { return d.IdDiagnostic == 0; });
        t.Field("DenDiagnostic", &D::DenDiagnostic, FieldKind::ReadOnly).NullAsBlank();
    }

    const std::vector<LoggedColumn>& LoggedColumns() const override {
        static const std::vector<LoggedColumn> columns{{"IdDiagnosticSecundar", "IdDiagnostic"}};
        return columns;
    }
    std::string SaveMessage(const std::string& description) const override {
        if (description.find("duplicate values") == std::string::npos) return description;
        return this->DuplicateMessage(
            "Nu este permisa salvarea diagnosticelor secundare duplicate!\r\nDiagnosticul "
            "secundar: ",
            this->d_.DenDiagnostic,
            "SELECT b.CodDiagnostic + ' -- ' + b.DenDiagnostic FROM Lista_Diagnostice b WHERE "
            "b.IdDiagnostic=?",
            this->d_.IdDiagnostic);
    }
};

}  // namespace tarvelin
