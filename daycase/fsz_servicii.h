// FSZ_Servicii: the services of one visit of a day-case sheet, the row collection that
// the visit owns and that the front end binds to the visit's services grid (ModelLinii).
// Rows are keyed ":1" to ":n" in the order of their stored identifiers; every stored row
// loads, one whose type is not in Lista_TipServicii with an empty name, and a Null column
// as the field's blank.
//
// The grid's columns (ModelLinii fields, in order) and their values, read and written alike:
//   1 ctlCodTipServiciu  "IdTipServiciu|IdTipServiciu -- name" ("4|4 -- Chimioterapie")
//
// Created by its FSZ_Vizita; shared with the grid through std::shared_ptr. Registered in
// this thread's live-object registry while it lives. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/row_collection.h"
#include "daycase/fsz_serviciu.h"

namespace tarvelin {

class FSZ_Servicii : public RowCollection<FSZ_Serviciu> {
  public:
    FSZ_Servicii() = default;

    // The owner's answer to a row's question: the property's name and the answer, Empty
    // until set (no row of this list asks today).
    using RowCollectionBase::ObtainValues;

    // A new row from its fields, added under sKey (a key that is taken raises 457), or without one
    // under ":" and its position, as the grid keys its rows.
    std::shared_ptr<FSZ_Serviciu> Add(int32_t vIdPacientTipServiciu, int32_t vIdPacientVizita,
                                      int32_t vIdTipServiciu, const std::string& sKey = "");

  protected:
    std::string RelatedSql() const override;
};

}  // namespace tarvelin
