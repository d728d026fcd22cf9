// FOCG_Diagnostice: the secondary diagnoses of one observation sheet, the row collection
// that the sheet owns and that the front end binds to its diagnoses grid (ModelLinii).
// Rows are keyed ":1" to ":n" in the order of their stored identifiers; every stored row
// loads, one whose diagnosis is not in the national list with an empty name, and a Null
// column as the field's blank.
//
// The grid's columns (ModelLinii fields, in order) and their values, read and written alike:
//   1 ctlCodDiagnosticSecundar  "IdDiagnostic|code -- name" ("2|E11.9 -- Diabet zaharat")
//   2 chkInvalid                Boolean, read only
//
// Created by its FOCG (the front end cannot create it); shared with the grid through
// std::shared_ptr. Registered in this thread's live-object registry while it lives. Used
// on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/row_collection.h"
#include "inpatient/focg_diagnostic.h"

namespace tarvelin {

class FOCG_Diagnostice : public RowCollection<FOCG_Diagnostic> {
  public:
    FOCG_Diagnostice() = default;

    // A new row from its fields, added under sKey (a key that is taken raises 457), or without one
    // under ":" and its position, as the grid keys its rows.
    std::shared_ptr<FOCG_Diagnostic> Add(int32_t vIdPacientDiagnosticSecundar,
                                         int32_t vIdPacientFisa, int32_t vIdDiagnostic,
                                         bool vInvalid, const std::string& sKey = "");

  protected:
    std::string RelatedSql() const override;
};

}  // namespace tarvelin
