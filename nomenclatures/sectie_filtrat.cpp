#include "nomenclatures/sectie_filtrat.h"

#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = SectieFiltratFields;
}

void SectieFiltrat::Describe(FieldTable<D>& t) {
    t.className = "SectieFiltrat";
    t.ownTable = "Lista_Sectii___Filtrat";
    t.ownRowSql =
        "Select a.IdSectie, a.IdSpital, a.CodSectie, a.NumarSectie, a.IdTipFinantareSectie, "
        "a.Implicit, a.IdTipSectie FROM Lista_Sectii___Filtrat a WHERE a.IdSectie=?";
    t.saveMessages = {
        {"duplicate values", "Exista sectii duplicat - cod si numar in tabelul de sectii!"},
        {"cannot be deleted",
         "Exista foi de observatie pe o sectie din tabelul de sectii - operatia de stergere "
         "nu se poate executa!"},
    };
    t.Field("IdSectieFiltrat", &D::IdSectieFiltrat, FieldKind::ReadOnly).Stored("IdSectie");
    t.Field("IdSpital", &D::IdSpital, FieldKind::StoreOnly).Stored();
    // The national code is stored as the plain decimal text of the number.
    t.Field("IdSectie", &D::IdSectie)
        .Blank(-1)
        .StoredAs("CodSectie",
                  [](const D& d) -> std::optional<automation::Variant> {
                      return automation::Variant(std::to_string(d.IdSectie));
                  })
        .Rule("Campul Sectie trebuie completat.", [](const D& d) { return d.IdSectie == -1; });
    t.Field("CodSectie", &D::CodSectie, FieldKind::StoreOnly);
    t.Field("DenSectie", &D::DenSectie, FieldKind::StoreOnly);
    // Only -1 breaks the rule, not the blank 0.
    t.Field("NumarSectie", &D::NumarSectie)
        .Stored()
        .Rule("Campul Numar Sectie trebuie completat.",
              [](const D& d) { return d.NumarSectie == -1; });
    t.Field("IdTipFinantareSectie", &D::IdTipFinantareSectie)
        .Blank(-1)
        .Stored()
        .BlankAsNull()
        .NullAsBlank();
    t.Field("DenTipFinantareSectie", &D::DenTipFinantareSectie, FieldKind::ReadOnly).NullAsBlank();
    t.Field("Implicit", &D::Implicit).Stored();
    // Stored as it is, -1 included.
    t.Field("IdTipSectie", &D::IdTipSectie)
        .Blank(-1)
        .Stored()
        .NullAsBlank()
        .Rule("Campul Tip Sectie trebuie completat.",
              [](const D& d) { return d.IdTipSectie == -1; });
    t.Field("DenTipSectie", &D::DenTipSectie, FieldKind::ReadOnly).NotLoaded();
    t.Identifier("IdSectieFiltrat").Parent("IdSpital");
    t.CustomControl("cmbSectie")
        .Control("ctlNumarSectie", "NumarSectie")
        .Selection("cmbTipFinantareSectie", "IdTipFinantareSectie", "DenTipFinantareSectie")
        .Control("chkImplicit", "Implicit")
        .Selection("cmbTipSectie", "IdTipSectie", "DenTipSectie");
}

std::string SectieFiltrat::TipSectieText(int32_t IdTipSectie) {
    switch (IdTipSectie) {
        case 1:
            return "Spitalizare CONTINUA";
        case 2:
            return "Spitalizare ZI";
        case 3:
            return "Spitalizare CONTINUA + ZI";
        default:
            return {};
    }
}

void SectieFiltrat::AfterReadRelated() {
    d_.DenTipSectie = TipSectieText(d_.IdTipSectie);
}

automation::Variant SectieFiltrat::CustomCell(const ControlDef&) const {
    return std::to_string(d_.IdSectie) + "|" + d_.DenSectie + " -- " + d_.CodSectie;
}

void SectieFiltrat::SetCustomCell(const ControlDef&, const automation::Variant& value) {
    const std::vector<std::string> parts = automation::Split(value.ToString(), "|");
    if (parts.empty()) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    IdSectie(automation::CLng(parts[0]));
    if (parts.size() < 2) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    if (parts[1].empty()) {
        CodSectie("");
        DenSectie("");
        return;
    }
    // The national list's text: name -- (Acuti|Cronici) -- code; the third piece is the code.
    const std::vector<std::string> pieces = automation::Split(parts[1], "--");
    if (pieces.size() < 3) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    CodSectie(pieces[2]);
    DenSectie(parts[1]);
}

}  // namespace tarvelin
