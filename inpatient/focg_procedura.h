// FOCG_Procedura: one procedure of an observation sheet (a row of Pacient_Proceduri), a
// line of the sheet's procedures grid: the procedure (Lista_Proceduri) shown as
// "identifier|2011 code -- code -- name", how many times it was done (1 to 100), and the
// validity flag that the grouping import writes. A real change of the procedure resets
// the quantity to 1. A row may ask its sheet for a value (the patient's sex). Its
// collection is FOCG_Proceduri.
//
// Created by the front end, by the collection (LoadRelated, Add, the grid's new line) or by
// CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "business/coded_quantity_row.h"

namespace tarvelin {

struct FOCG_ProceduraFields {
    int32_t IdPacientProcedura = 0;
    int32_t IdPacientFisa = 0;
    int32_t IdProcedura = -1;
    std::string DenProcedura;
    int32_t Cantitate = 0;
    bool Invalid = false;
};

class FOCG_Procedura : public ProcedureRow<FOCG_Procedura, FOCG_ProceduraFields> {
  public:
    FOCG_Procedura() = default;
    static void Describe(FieldTable<FOCG_ProceduraFields>& t);

    // IdPacientProcedura, IdProcedura, DenProcedura and Cantitate: as both sheets'
    // procedure rows have them (business/coded_quantity_row.h).
    int32_t IdPacientFisa() const { return d_.IdPacientFisa; }
    void IdPacientFisa(int32_t value) { d_.IdPacientFisa = value; }
    bool Invalid() const { return d_.Invalid; }
    // A property of the sheet, asked through the collection (METHOD_INDEXES); Empty when
    // the row has no live collection or nobody answers.
    automation::Variant ObtainFromParent(int32_t message, const std::string& property) {
        return AskParent(message, property);
    }

  private:
    friend class FOCG_Proceduri;
    void SetIdPacientProcedura(int32_t value) { d_.IdPacientProcedura = value; }
    void SetInvalid(bool value) { d_.Invalid = value; }
};

}  // namespace tarvelin
