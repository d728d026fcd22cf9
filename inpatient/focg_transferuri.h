// FOCG_Transferuri: the ward stays of one observation sheet, the row collection that the
// sheet owns and that the front end binds to its stays grid (ModelLinii). Rows are keyed
// ":1" to ":n" by entry date, then discharge date; every stored stay loads, one whose ward
// is no longer an installation ward, or whose ward code is missing from the national list,
// with an empty label, and a Null column (a date the internal import left empty) as the
// field's blank.
//
// The grid's columns (ModelLinii fields, in order) and their values, read and written alike:
//   1 cmbSectie         "IdSectie|code--number--name" of an installation ward
//   2 ctlDataInternare  a date
//   3 ctlDataExternare  a date
//
// Created by its FOCG (the front end cannot create it); shared with the grid through
// std::shared_ptr. Registered in this thread's live-object registry while it lives. Used
// on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/row_collection.h"
#include "inpatient/focg_transfer.h"

namespace tarvelin {

class FOCG_Transferuri : public RowCollection<FOCG_Transfer> {
  public:
    FOCG_Transferuri() = default;

    // A new stay from its fields, added under sKey (a key that is taken raises 457), or without one
    // under ":" and its position, as the grid keys its rows; the ward label stays empty.
    std::shared_ptr<FOCG_Transfer> Add(int32_t vIdPacientSectie, int32_t vIdPacientFisa,
                                       int32_t vIdSectie, automation::OleDate vDataInternare,
                                       automation::OleDate vDataExternare,
                                       const std::string& sKey = "");

  protected:
    std::string RelatedSql() const override;
};

}  // namespace tarvelin
