// SetareSursaArgs: the fifteen in-out answers of MyGrid's SetareSursa event, one member per
// argument under the argument's name. The binding raises the event once per field with one
// set of answers kept across the fields: only vNumeColoana is set afresh, so a handler that
// changes nothing else repeats the previous field's answers (the first field starts from the
// defaults below). vTotalAgregare is passed and never read back. A plain value; it lives
// on the stack of the binding, on the grid's thread.
#pragma once

#include <cstdint>
#include <string>

#include "controls/enums.h"
#include "platform/automation/variant.h"

namespace quillet {

struct SetareSursaArgs {
    std::string vNumeColoana;
    ControlTIP vTipControl = eControlPersonal;
    ControlPersonalTIP vControlPersonalTip = eText;
    uint8_t vNrZecimale = 0;
    bool vPermitSelectManual = false;
    ControlALINIERE vAliniere = eLeft;
    bool vEnableEdit = false;
    int16_t vLatime = 0;
    bool vMembruFormula = false;
    bool vFormula = false;
    std::string vDefinireFormula;
    AgregareTIP vAgregare = aCount;
    automation::Variant vTotalAgregare;
    std::string vSirCombo;
    std::string vColoaneRefresh;
};

}  // namespace quillet
