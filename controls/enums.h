// The controls' enumerations, with the values the front end and the persisted forms use:
// the value types of the typed value editor ControlPersonal (TipData; a value outside 0 to
// 3 is kept as it is and edits nothing), the grid's column model and its display settings.
// Registered with Qt's meta-object system, so that the controls' properties of these types
// read and write through QObject::property as their names or numbers. Plain values: any
// thread.
#pragma once

#include <cstdint>

#include <QObject>

namespace quillet {
Q_NAMESPACE

enum class TipData : int32_t { Text = 0, Data = 1, Selectie = 2, Numar = 3 };

// Kind of editor of a column, and how its cells are shown.
enum ControlTIP : int32_t {
    eControlPersonal = 0,
    eComboBx = 1,
    eCheckBx = 2,
    eCont = 3,
    eDbCombo = 4,
};

// Value type of an eControlPersonal column.
enum ControlPersonalTIP : int32_t {
    eText = 0,
    eData = 1,
    eSelect = 2,
    eNumar = 3,
    eNimic = 4,
};

enum ControlALINIERE : int32_t {
    eLeft = 0,
    eRight = 1,
    eCenter = 2,
};

// What the totals row shows for a column.
enum AgregareTIP : int32_t {
    aCount = 0,
    aSuma = 1,
    aNimic = 2,
};

// The sign of a change of a total.
enum TipSemn : int32_t {
    Minus = 0,
    Plus = 1,
};

// Display settings handed to the grid as they come.
enum TypeValueHighLight : int32_t {
    flexHighlightNever = 0,
    flexHighlightAlways = 1,
    flexHighlightWithFocus = 2,
};

enum TypeValueFocusRect : int32_t {
    flexFocusNone = 0,
    flexFocusLight = 1,
    flexFocusHeavy = 2,
};

enum TypeValueGridLines : int32_t {
    flexGridNone = 0,
    flexGridFlat = 1,
    flexGridInset = 2,
    flexGridRaised = 3,
    flexGridDashes = 4,
    flexGridDots = 5,
};

enum TypeValueTextStyle : int32_t {
    flexTextFlat = 0,
    flexTextRaised = 1,
    flexTextInset = 2,
    flexTextRaisedLight = 3,
    flexTextInsetLight = 4,
};

Q_ENUM_NS(TipData)
Q_ENUM_NS(ControlTIP)
Q_ENUM_NS(ControlPersonalTIP)
Q_ENUM_NS(ControlALINIERE)
Q_ENUM_NS(AgregareTIP)
Q_ENUM_NS(TipSemn)
Q_ENUM_NS(TypeValueHighLight)
Q_ENUM_NS(TypeValueFocusRect)
Q_ENUM_NS(TypeValueGridLines)
Q_ENUM_NS(TypeValueTextStyle)

}  // namespace quillet
