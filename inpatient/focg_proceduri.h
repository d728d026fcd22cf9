// FOCG_Proceduri: the procedures of one observation sheet, the row collection that the
// sheet owns and that the front end binds to its procedures grid (ModelLinii). Rows are
// keyed ":1" to ":n" in the order of their stored identifiers; every stored row loads, one
// whose procedure is not in the national list with an empty name, and a Null column as
// the field's blank. A row's question to the sheet
// comes out as ObtainValues, which the sheet answers.
//
// The grid's columns (ModelLinii fields, in order) and their values, read and written alike:
//   1 ctlCodProcedura  "IdProcedura|code 2011 -- code -- name"
//                      ("1|K00101 -- K00101 -- Perfuzie")
//   2 ctlCantitate     the quantity (Long)
//   3 chkInvalid       Boolean, read only
//
// Created by its FOCG (the front end cannot create it); shared with the grid through
// std::shared_ptr. Registered in this thread's live-object registry while it lives. Used
// on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/enumeratori.h"
#include "business/row_collection.h"
#include "inpatient/focg_procedura.h"

namespace tarvelin {

class FOCG_Proceduri : public RowCollection<FOCG_Procedura> {
  public:
    FOCG_Proceduri() = default;

    // Raised by a row's question: the property's name and the answer, Empty until set.
    using RowCollectionBase::ObtainValues;

    // A new row from its fields, added under sKey (a key that is taken raises 457), or without one
    // under ":" and its position, as the grid keys its rows.
    std::shared_ptr<FOCG_Procedura> Add(int32_t vIdPacientProcedura, int32_t vIdPacientFisa,
                                        int32_t vIdProcedura, int32_t vCantitate, bool vInvalid,
                                        const std::string& sKey = "");

  protected:
    std::string RelatedSql() const override;
};

}  // namespace tarvelin
