/*
 * Describes one ward-stay row to the generic SheetRow machinery: its columns with their blanks and
 * rules, how it finds its own row and its parent sheet, and which grid controls edit which fields.
 * The ward is edited through one custom grid cell whose text packs the identifier and the label.
 * CustomCell builds that text and SetCustomCell parses it back, setting the identifier through its
 * Let-based setter and the label by plain stores. Only the ward and the two dates are logged.
 */
#include "inpatient/focg_transfer.h"

#include "business/sheet_dates.h"
#include "inpatient/focg_queries.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"

namespace tarvelin {

namespace {
using D = FOCG_TransferFields;

constexpr std::string_view kSectie = "Campul Sectie trebuie completat.";
constexpr std::string_view kInternare =
    "Campul Data Internare trebuie completat in intervalul 01/01/1900 - 31/12/2050.";
constexpr std::string_view kExternare =
    "Campul Data Externare trebuie completat in intervalul 01/01/1900 - 31/12/2050.";
constexpr std::string_view kOrdine =
    "Data Externarii trebuie sa fie cel putin egala cu Data Internarii.";

// From 01/01/1900 to 31/12/2050 at 00:00, the time of day counted.
bool OutOfRange(automation::OleDate d) {
    return sheet_dates::Outside(d.value, sheet_dates::kFirstRowDay);
}
bool OutOfOrder(const D& d) {
    // If either date is empty (0), there is no order to check, so a stay with only an entry date
    // passes. Equal dates also pass, for example entry 45000.5 with exit 45000.5.
    return d.DataInternare.value != 0 && d.DataExternare.value != 0 &&
           d.DataExternare.value < d.DataInternare.value;
}
}  // namespace

void FOCG_Transfer::Describe(FieldTable<D>& t) {
    t.className = "FOCG_Transfer";
    t.ownTable = "Pacient_Sectii";
    t.ownRowSql =
        "Select a.IdPacientSectie, a.IdPacientFisa, a.IdSectie, a.DataInternare, "
        "a.DataExternare FROM Pacient_Sectii a WHERE a.IdPacientSectie=?";
    t.sheetSql = focg_queries::kRowSheet;
    // Every column loads a Null as the blank: a stay the internal import stored without a
    // date, or whose ward is missing from the lists (its label then empty), still loads.
    t.Field("IdPacientSectie", &D::IdPacientSectie, FieldKind::ReadOnly).NullAsBlank().Stored();
    t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::StoreOnly).NullAsBlank().Stored();
    // -1 is the ward's blank, so a Null column loads as -1 and breaks the Sectie rule until a ward
    // is chosen.
    t.Field("IdSectie", &D::IdSectie)
        .Blank(-1)
        .NullAsBlank()
        .Stored()
        .Rule(kSectie, [](const D& d) { return d.IdSectie == -1; });
    t.Field("CodSectie", &D::CodSectie, FieldKind::StoreOnly).NullAsBlank();
    t.Field("DenSectie", &D::DenSectie, FieldKind::StoreOnly).NullAsBlank();
    t.Field("NumarSectie", &D::NumarSectie, FieldKind::StoreOnly).NullAsBlank();
    t.Field("DataInternare", &D::DataInternare)
        .NullAsBlank()
        .Stored()
        .Rule(kInternare, [](const D& d) { return OutOfRange(d.DataInternare); });
    t.Field("DataExternare", &D::DataExternare)
        .NullAsBlank()
        .Stored()
        .Rule(kExternare, [](const D& d) { return OutOfRange(d.DataExternare); });
    t.Rule(kOrdine, OutOfOrder).Reads({"DataInternare", "DataExternare"}).NotReset();
    t.Identifier("IdPacientSectie").Parent("IdPacientFisa").OwnRowMatches("IdPacientFisa");
    t.CustomControl("cmbSectie")
        .Control("ctlDataInternare", "DataInternare")
        .Control("ctlDataExternare", "DataExternare");
}

const std::vector<LoggedColumn>& FOCG_Transfer::LoggedColumns() const {
    static const std::vector<LoggedColumn> columns{{"IdSectie", "IdSectie"},
                                                   {"DataInternare", "DataInternare"},
                                                   {"DataExternare", "DataExternare"}};
    return columns;
}

automation::Variant FOCG_Transfer::CustomCell(const ControlDef&) const {
    // Ward 12 with code 1010, number 1 and name Interne gives "12|1010--1--Interne". An empty
    // label gives "12|--0--".
    return std::to_string(d_.IdSectie) + "|" + d_.CodSectie + "--" +
           std::to_string(d_.NumarSectie) + "--" + d_.DenSectie;
}

void FOCG_Transfer::SetCustomCell(const ControlDef&, const automation::Variant& value) {
    const std::vector<std::string> parts = automation::Split(value.ToString(), "|");
    if (parts.empty()) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    // The identifier is set before any later check can raise. A text without "|" or with a short
    // label therefore still leaves the new identifier in place while the label keeps its old
    // values.
    IdSectie(automation::CLng(parts[0]));
    if (parts.size() < 2) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    // A text like "12|" sets ward 12 and clears the label, so the cell then reads "12|--0--".
    if (parts[1].empty()) {
        d_.CodSectie.clear();
        d_.DenSectie.clear();
        d_.NumarSectie = 0;
        return;
    }
    const std::vector<std::string> pieces = automation::Split(parts[1], "--");
    // Pieces past the third are ignored. With fewer than three, the error leaves the code, number
    // and name unchanged.
    if (pieces.size() < 3) automation::RaiseError(automation::errors::kSubscriptOutOfRange);
    d_.CodSectie = pieces[0];
    d_.NumarSectie = automation::CLng(pieces[1]);
    d_.DenSectie = pieces[2];
}

}  // namespace tarvelin
