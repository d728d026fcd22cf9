// FOCG_Transfer: one ward stay of an observation sheet (a row of Pacient_Sectii), a line
// of the sheet's stays grid: the installation ward, shown as
// "identifier|code--number--name", and the days the patient entered and left it. The
// ward label is read with the row and never stored. Its collection is FOCG_Transferuri.
//
// Created by the front end, by the collection (LoadRelated, Add, the grid's new line) or by
// CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "business/sheet_row.h"

namespace tarvelin {

struct FOCG_TransferFields {
    int32_t IdPacientSectie = 0;
    int32_t IdPacientFisa = 0;
    int32_t IdSectie = -1;
    std::string CodSectie;
    std::string DenSectie;
    int32_t NumarSectie = 0;
    automation::OleDate DataInternare;
    automation::OleDate DataExternare;
};

class FOCG_Transfer : public SheetRow<FOCG_Transfer, FOCG_TransferFields> {
  public:
    FOCG_Transfer() = default;
    static void Describe(FieldTable<FOCG_TransferFields>& t);

    int32_t IdPacientSectie() const { return d_.IdPacientSectie; }
    int32_t IdPacientFisa() const { return d_.IdPacientFisa; }
    void IdPacientFisa(int32_t value) { d_.IdPacientFisa = value; }
    int32_t IdSectie() const { return d_.IdSectie; }
    void IdSectie(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdSectie, value, bNotMakeDirty);
    }
    // The ward label: plain stores, no rule, no dirty marking.
    const std::string& CodSectie() const { return d_.CodSectie; }
    void CodSectie(const std::string& value) { d_.CodSectie = value; }
    const std::string& DenSectie() const { return d_.DenSectie; }
    void DenSectie(const std::string& value) { d_.DenSectie = value; }
    int32_t NumarSectie() const { return d_.NumarSectie; }
    void NumarSectie(int32_t value) { d_.NumarSectie = value; }
    automation::OleDate DataInternare() const { return d_.DataInternare; }
    void DataInternare(automation::OleDate value, bool bNotMakeDirty = false) {
        Let(&Data::DataInternare, value, bNotMakeDirty);
    }
    automation::OleDate DataExternare() const { return d_.DataExternare; }
    void DataExternare(automation::OleDate value, bool bNotMakeDirty = false) {
        Let(&Data::DataExternare, value, bNotMakeDirty);
    }

  protected:
    const std::vector<LoggedColumn>& LoggedColumns() const override;
    automation::Variant CustomCell(const ControlDef& control) const override;
    // "identifier|" clears the label; "identifier|code--number--name" sets it (9 when a
    // piece is missing, 13 when the number is none; the steps before stay done).
    void SetCustomCell(const ControlDef& control, const automation::Variant& value) override;

  private:
    friend class FOCG_Transferuri;
    // Set only by the library's own classes.
    void SetIdPacientSectie(int32_t value) { d_.IdPacientSectie = value; }
};

}  // namespace tarvelin
