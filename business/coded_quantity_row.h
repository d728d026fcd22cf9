// CodedQuantityRow<Derived, D>: the typed layer of a sheet row that names one entry of a
// list (a procedure, a laboratory analysis) and how many times it was done: the entry's
// identifier (-1 for none, which breaks its rule) with its display text, shown in the
// grid as one "identifier|text" control, and a quantity from 1 to 100. A real change of
// the entry puts the quantity back to 1 without marking the row by itself. The row's
// history logs the entry's identifier; a duplicate entry is refused with the class's
// message followed by the display text (the list's, for a row made without one).
//
// The class states its members and texts once, in a static `Coding()`, adds the entry's
// three fields to its table with DescribeCoded(t) and calls SetCode from its setter.
//
// Rows are handed around as std::shared_ptr. Used on the thread that created them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "business/sheet_row.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace tarvelin {

template <class D>
struct Coding {
    int32_t D::*code;
    std::string D::*text;
    int32_t D::*quantity;
    std::string_view codeName;   // the property and its column ("IdProcedura")
    std::string_view textName;   // the display text's property ("DenProcedura")
    std::string_view codeRule;   // broken while no entry is named
    std::string_view duplicate;  // the refusal of a duplicate, before the display text
    std::string_view entrySql;   // the entry's display text in its list, by its identifier
};

// The coding of a procedure row (Lista_Proceduri), over D's IdProcedura, DenProcedura and
// Cantitate.
template <class D>
Coding<D> ProcedureCoding() {
    return {&D::IdProcedura,
            &D::DenProcedura,
            &D::Cantitate,
            "IdProcedura",
            "DenProcedura",
            "Campul Cod Procedura trebuie completat conform nomenclatorului de Proceduri.",
            "Nu este permisa salvarea procedurilor duplicate!\r\nProcedura duplicata: ",
            "SELECT a.CodProcedura2011 + ' -- ' + a.CodProcedura + ' -- ' + a.DenProcedura "
            "FROM Lista_Proceduri AS a WHERE a.IdProcedura=?"};
}

template <class Derived, class D>
class CodedQuantityRow : public SheetRow<Derived, D> {
  protected:
    CodedQuantityRow() = default;

    // The entry, its display text and the quantity, in this order, with their rules (the
    // grid's controls are the class's to add). A Null loads as the blank (the text of an
    // entry missing from its list is empty).
    static void DescribeCoded(FieldTable<D>& t) {
        const Coding<D>& c = Derived::Coding();
        t.Field(c.codeName, c.code)
            .Blank(-1)
            .NullAsBlank()
            .Stored()
            .Rule(c.codeRule, [](const D& d) { return d.*Derived::Coding().code == -1; });
        t.Field(c.textName, c.text, FieldKind::ReadOnly).NullAsBlank();
        t.Field("Cantitate", c.quantity)
            .NullAsBlank()
            .Stored()
            .Rule("Campul Cantitate trebuie sa aiba o valoare cuprinsa intre 1 si 100.",
                  [](const D& d) {
                      const int32_t q = d.*Derived::Coding().quantity;
                      return q < 1 || q > 100;
                  });
    }

    // The entry's let: a change (when bNotMakeDirty is false) sets the quantity to 1.
    void SetCode(int32_t value, bool bNotMakeDirty) {
        const Coding<D>& c = Derived::Coding();
        const bool changed = this->d_.*c.code != value;
        this->d_.*c.code = value;
        this->CheckRules(Derived::Particulars().IndexOf(c.code));
        if (changed && !bNotMakeDirty) {
            this->Let(c.quantity, 1, true);
            this->MarkDirty();
        }
    }

    const std::vector<LoggedColumn>& LoggedColumns() const override {
        static const std::vector<LoggedColumn> columns{
            {Derived::Coding().codeName, Derived::Coding().codeName}};
        return columns;
    }
    std::string SaveMessage(const std::string& description) const override {
        if (description.find("duplicate values") == std::string::npos) return description;
        const Coding<D>& c = Derived::Coding();
        return this->DuplicateMessage(c.duplicate, this->d_.*c.text, c.entrySql, this->d_.*c.code);
    }
    // The entry's control goes through SetCode (the quantity's reset).
    automation::Variant CustomCell(const ControlDef&) const override {
        const Coding<D>& c = Derived::Coding();
        return std::to_string(this->d_.*c.code) + "|" + this->d_.*c.text;
    }
    void SetCustomCell(const ControlDef&, const automation::Variant& value) override {
        const std::vector<std::string> parts = automation::Split(value.ToString(), "|");
        if (parts.empty()) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
        SetCode(automation::CLng(parts[0]), false);
        if (parts.size() < 2) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
        this->d_.*Derived::Coding().text = parts[1];
    }
};

// ProcedureRow<Derived, D>: a procedure row of either sheet (an inpatient sheet's, a
// day-case visit's), coded by ProcedureCoding, with the properties both have.
template <class Derived, class D>
class ProcedureRow : public CodedQuantityRow<Derived, D> {
  public:
    static const tarvelin::Coding<D>& Coding() {
        static const tarvelin::Coding<D> coding = ProcedureCoding<D>();
        return coding;
    }

    int32_t IdPacientProcedura() const { return this->d_.IdPacientProcedura; }
    int32_t IdProcedura() const { return this->d_.IdProcedura; }
    // A change (when bNotMakeDirty is false) sets the quantity to 1.
    void IdProcedura(int32_t value, bool bNotMakeDirty = false) {
        this->SetCode(value, bNotMakeDirty);
    }
    const std::string& DenProcedura() const { return this->d_.DenProcedura; }
    int32_t Cantitate() const { return this->d_.Cantitate; }
    void Cantitate(int32_t value, bool bNotMakeDirty = false) {
        this->Let(&D::Cantitate, value, bNotMakeDirty);
    }

  protected:
    ProcedureRow() = default;
};

}  // namespace tarvelin
