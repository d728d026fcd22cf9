// ColumnDef: how one column of the grid shows and edits its field, as the front end
// described it when the grid was bound, plus the column's running total. Owned by the
// grid's controller; a value type.
#pragma once

#include <cstdint>
#include <string>

#include "controls/enums.h"
#include "platform/automation/variant.h"

namespace quillet {

struct ColumnDef {
    std::string NumeColoana;
    ControlTIP TipControl = eControlPersonal;
    ControlPersonalTIP ControlPersonalTip = eText;
    uint8_t NrZecimale = 0;
    bool PermitSelectManual = false;
    ControlALINIERE Aliniere = eLeft;
    bool EnableEdit = false;
    int16_t Latime = 0;
    bool MembruFormula = false;
    bool Formula = false;
    std::string DefinireFormula;
    AgregareTIP Agregare = aNimic;
    automation::Variant TotalAgregare;
    std::string SirCombo;
    int16_t ComboIndex = 0;
    std::string ColoaneRefresh;
};

}  // namespace quillet
