// SectiiFiltrat: the wards of one installation hospital, the row collection that a
// SpitalFiltrat1 owns and that the front end binds to its wards grid (ModelLinii). Rows
// are keyed ":1" to ":n" in the order of their stored identifiers.
//
// The grid's columns (ModelLinii fields, in order) and their values, read and written alike:
//   1 cmbSectie              "IdSectie|name -- (Acuti) -- code" ("(Cronici)" for a chronic
//                            ward), the form of Spital::GetListaComboSectii's items
//   2 ctlNumarSectie         the ward's number (Long)
//   3 cmbTipFinantareSectie  "IdTipFinantareSectie|name"
//   4 chkImplicit            Boolean
//   5 cmbTipSectie           "IdTipSectie|name": 1 "Spitalizare CONTINUA", 2 "Spitalizare ZI",
//                            3 "Spitalizare CONTINUA + ZI" (SectieFiltrat::TipSectieText)
//
// Created by its SpitalFiltrat1 (the front end cannot create it); shared with the grid
// through std::shared_ptr. Registered in this thread's live-object registry while it
// lives. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "business/row_collection.h"
#include "nomenclatures/sectie_filtrat.h"

namespace tarvelin {

class SectiiFiltrat : public RowCollection<SectieFiltrat> {
  public:
    static constexpr std::string_view kClassId = "{935DEB36-4D28-4032-A477-5EBF3097C0C1}";
    static constexpr std::string_view kInterfaceId = "{AFCC82A2-13A1-49B7-A0E1-F91D321302E8}";
    static constexpr std::string_view kEventInterfaceId = "{4117D6DB-ACFA-42F1-815F-B2748733E210}";

    SectiiFiltrat() = default;

    // A new ward from its fields, added under sKey (a key that is taken raises 457), or without one
    // under ":" and its position, as the grid keys its rows.
    std::shared_ptr<SectieFiltrat> Add(int32_t vIdSectieFiltrat, int32_t vIdSpital,
                                       int32_t vIdSectie, const std::string& vCodSectie,
                                       const std::string& vDenSectie, int32_t vNumarSectie,
                                       int32_t vIdTipFinantareSectie,
                                       const std::string& vDenTipFinantareSectie, bool vImplicit,
                                       int32_t vIdTipSectie, const std::string& vDenTipSectie,
                                       const std::string& sKey = "");

  protected:
    std::string RelatedSql() const override;
};

}  // namespace tarvelin
