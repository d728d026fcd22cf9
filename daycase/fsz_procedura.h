// FSZ_Procedura: one procedure done at a visit of a day-case sheet (a row of
// Pacient_Proceduri___SZ), a line of the visit's procedures grid: the procedure
// (Lista_Proceduri) shown as "identifier|2011 code -- code -- name" and how many times it
// was done (1 to 100). A real change of the procedure resets the quantity to 1. Its
// collection is FSZ_Proceduri; its history entries name the visit.
//
// Created by the front end, by the collection (LoadRelated, Add, the grid's new line) or by
// CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "business/coded_quantity_row.h"

namespace tarvelin {

struct FSZ_ProceduraFields {
    int32_t IdPacientProcedura = 0;
    int32_t IdPacientVizita = 0;
    int32_t IdProcedura = -1;
    std::string DenProcedura;
    int32_t Cantitate = 0;
};

class FSZ_Procedura : public ProcedureRow<FSZ_Procedura, FSZ_ProceduraFields> {
  public:
    FSZ_Procedura() = default;
    static void Describe(FieldTable<FSZ_ProceduraFields>& t);

    // IdPacientProcedura, IdProcedura, DenProcedura and Cantitate: as both sheets'
    // procedure rows have them (business/coded_quantity_row.h).
    int32_t IdPacientVizita() const { return d_.IdPacientVizita; }
    void IdPacientVizita(int32_t value) { d_.IdPacientVizita = value; }

  protected:
    bool LogsEveryWrite() const override { return false; }

  private:
    // The collection builds its rows with their stored identifiers.
    friend class FSZ_Proceduri;
    void SetIdPacientProcedura(int32_t value) { d_.IdPacientProcedura = value; }
};

}  // namespace tarvelin
