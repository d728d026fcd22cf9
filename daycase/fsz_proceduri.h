// FSZ_Proceduri: the procedures of one visit of a day-case sheet, the row collection that
// the visit owns and that the front end binds to the visit's procedures grid
// (ModelLinii). Rows are keyed ":1" to ":n" in the order of their stored identifiers;
// every stored row loads, one whose procedure is not in the national list with an empty
// name, and a Null column as the field's blank.
//
// The grid's columns (ModelLinii fields, in order) and their values, read and written alike:
//   1 ctlCodProcedura  "IdProcedura|code 2011 -- code -- name"
//                      ("1|K00101 -- K00101 -- Perfuzie")
//   2 ctlCantitate     the quantity (Long)
//
// Created by its FSZ_Vizita; shared with the grid through std::shared_ptr. Registered in
// this thread's live-object registry while it lives. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/row_collection.h"
#include "daycase/fsz_procedura.h"

namespace tarvelin {

class FSZ_Proceduri : public RowCollection<FSZ_Procedura> {
  public:
    FSZ_Proceduri() = default;

    // The owner's answer to a row's question: the property's name and the answer, Empty
    // until set (no row of this list asks today).
    using RowCollectionBase::ObtainValues;

    // A new row from its fields, added under sKey (a key that is taken raises 457), or without one
    // under ":" and its position, as the grid keys its rows.
    std::shared_ptr<FSZ_Procedura> Add(int32_t vIdPacientProcedura, int32_t vIdPacientVizita,
                                       int32_t vIdProcedura, int32_t vCantitate,
                                       const std::string& sKey = "");

  protected:
    std::string RelatedSql() const override;
};

}  // namespace tarvelin
