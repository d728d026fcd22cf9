// FSZ_Serviciu: one service given at a visit of a day-case sheet (a row of
// Pacient_TipServicii___SZ), a line of the visit's services grid: the service type
// (Lista_TipServicii) shown as "identifier|number -- name". Its collection is
// FSZ_Servicii; its history entries name the visit.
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

struct FSZ_ServiciuFields {
    int32_t IdPacientTipServiciu = 0;
    int32_t IdPacientVizita = 0;
    int32_t IdTipServiciu = -1;
    std::string DenTipServiciu;
};

class FSZ_Serviciu : public SheetRow<FSZ_Serviciu, FSZ_ServiciuFields> {
  public:
    FSZ_Serviciu() = default;
    static void Describe(FieldTable<FSZ_ServiciuFields>& t);

    int32_t IdPacientTipServiciu() const { return d_.IdPacientTipServiciu; }
    int32_t IdPacientVizita() const { return d_.IdPacientVizita; }
    void IdPacientVizita(int32_t value) { d_.IdPacientVizita = value; }
    int32_t IdTipServiciu() const { return d_.IdTipServiciu; }
    void IdTipServiciu(int32_t value, bool bNotMakeDirty = false) {
        Let(&Data::IdTipServiciu, value, bNotMakeDirty);
    }
    const std::string& DenTipServiciu() const { return d_.DenTipServiciu; }

  protected:
    const std::vector<LoggedColumn>& LoggedColumns() const override;
    bool LogsEveryWrite() const override { return false; }
    std::string SaveMessage(const std::string& description) const override;

  private:
    // The collection builds its rows with their stored identifiers.
    friend class FSZ_Servicii;
    void SetIdPacientTipServiciu(int32_t value) { d_.IdPacientTipServiciu = value; }
};

}  // namespace tarvelin
