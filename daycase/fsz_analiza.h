// FSZ_Analiza: one laboratory analysis done at a visit of a day-case sheet (a row of
// Pacient_AnalizeLaborator___SZ), a line of the visit's analyses grid: the analysis
// (Lista_Analize) shown as "identifier|code -- name" and how many times it was done (1 to
// 100). A real change of the analysis resets the quantity to 1. Its collection is
// FSZ_Analize; its history entries name the visit.
//
// Created by the front end, by the collection (LoadRelated, Add, the grid's new line) or by
// CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "business/coded_quantity_row.h"

namespace tarvelin {

struct FSZ_AnalizaFields {
    int32_t IdPacientAnaliza = 0;
    int32_t IdPacientVizita = 0;
    int32_t IdAnaliza = -1;
    std::string DenAnaliza;
    int32_t Cantitate = 0;
};

class FSZ_Analiza : public CodedQuantityRow<FSZ_Analiza, FSZ_AnalizaFields> {
  public:
    FSZ_Analiza() = default;
    static void Describe(FieldTable<FSZ_AnalizaFields>& t);
    static const tarvelin::Coding<FSZ_AnalizaFields>& Coding();

    int32_t IdPacientAnaliza() const { return d_.IdPacientAnaliza; }
    int32_t IdPacientVizita() const { return d_.IdPacientVizita; }
    void IdPacientVizita(int32_t value) { d_.IdPacientVizita = value; }
    int32_t IdAnaliza() const { return d_.IdAnaliza; }
    // A change (when bNotMakeDirty is false) sets the quantity to 1.
    void IdAnaliza(int32_t value, bool bNotMakeDirty = false) { SetCode(value, bNotMakeDirty); }
    const std::string& DenAnaliza() const { return d_.DenAnaliza; }
    int32_t Cantitate() const { return d_.Cantitate; }
    void Cantitate(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::Cantitate, value, bNotMakeDirty);
    }

  protected:
    bool LogsEveryWrite() const override { return false; }

  private:
    // The collection builds its rows with their stored identifiers.
    friend class FSZ_Analize;
    void SetIdPacientAnaliza(int32_t value) { d_.IdPacientAnaliza = value; }
};

}  // namespace tarvelin
