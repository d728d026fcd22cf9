// FSZ_Vizite: the visits of one day-case sheet, the row collection that the sheet owns and
// that the front end binds to its visits grid (ModelLinii). Visits are keyed ":1" to ":n"
// in the order of their stored identifiers, each loaded with its procedures, analyses and
// services; a Null column (a date left empty) loads as the field's blank.
//
// The grid's columns (ModelLinii fields, in order) and their values, read and written alike:
//   1 ctlDataVizita  a date
//   2 ctlDescriere   text
//
// Created by its FSZ; shared with the grid through std::shared_ptr. Registered in this
// thread's live-object registry while it lives. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "business/row_collection.h"
#include "daycase/fsz_vizita.h"

namespace tarvelin {

class FSZ_Vizite : public RowCollection<FSZ_Vizita> {
  public:
    FSZ_Vizite() = default;

    // A new visit from its fields, added under sKey (a key that is taken raises 457), or without
    // one under ":" and its position, as the grid keys its rows.
    std::shared_ptr<FSZ_Vizita> Add(int32_t vIdPacientVizita, int32_t vIdPacientFisa,
                                    automation::OleDate vDataVizita, const std::string& vDescriere,
                                    const std::string& sKey = "");

  protected:
    std::string RelatedSql() const override;
};

}  // namespace tarvelin
