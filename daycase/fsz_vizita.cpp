/*
 * Wires a visit to its three child lists and describes its row to the owning-row machinery. The
 * constructor puts the procedures, analyses and services into slots. Load reads one stored visit
 * by identifier, and AfterReadRelated then loads each list by that identifier. History logs only
 * the date. A duplicate-values save error becomes a message giving the visit's year, month and
 * day.
 */
#include "daycase/fsz_vizita.h"

#include "business/sheet_dates.h"
#include "core/error_handler.h"
#include "core/queries.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_queries.h"
#include "daycase/fsz_servicii.h"
#include "platform/automation/ole_date.h"

namespace tarvelin {

namespace {
using D = FSZ_VizitaFields;

}  // namespace

// A procedure edit marks the visit alone; an analysis or service edit reaches the sheet.
FSZ_Vizita::FSZ_Vizita()
    : proceduri_(*this, "FSZ_Proceduri", {.passOn = false}),
      analize_(*this, "FSZ_Analize"),
      servicii_(*this, "FSZ_Servicii") {}

void FSZ_Vizita::Describe(FieldTable<D>& t) {
    t.className = "FSZ_Vizita";
    t.ownTable = "Pacient_Vizite___SZ";
    t.ownRowSql =
        "Select a.IdPacientVizita, a.IdPacientFisa, a.DataVizita, a.Descriere FROM "
        "Pacient_Vizite___SZ a WHERE a.IdPacientVizita=?";
    t.sheetSql = fsz_queries::kRowSheet;
    t.Field("IdPacientVizita", &D::IdPacientVizita, FieldKind::ReadOnly).NullAsBlank().Stored();
    t.Field("IdPacientFisa", &D::IdPacientFisa, FieldKind::StoreOnly).NullAsBlank().Stored();
    // 1 January 1900 to 31 December 2050 00:00, the time of day counting.
    t.Field("DataVizita", &D::DataVizita)
        .NullAsBlank()
        .Stored()
        .Rule("Campul Data vizita trebuie completat in intervalul 01/01/1900 - 31/12/2050.",
              [](const D& d) {
                  // Outside checks the date's serial against the range that starts at
                  // kFirstRowDay, and the time of day counts. So 31/12/2050 00:00 passes but
                  // 31/12/2050 12:00 breaks, as do 31/12/1899 and the zero date.
                  return sheet_dates::Outside(d.DataVizita.value, sheet_dates::kFirstRowDay);
              });
    // BlankAsNull makes an empty description save as Null, and NullAsBlank reads it back as an
    // empty string.
    t.Field("Descriere", &D::Descriere).Stored().BlankAsNull().NullAsBlank();
    t.Identifier("IdPacientVizita").Parent("IdPacientFisa").OwnRowMatches("IdPacientFisa");
    t.Control("ctlDataVizita", "DataVizita").Control("ctlDescriere", "Descriere");
}

std::shared_ptr<FSZ_Proceduri> FSZ_Vizita::FSZ_Proceduri() const {
    return proceduri_.Get();
}
void FSZ_Vizita::FSZ_Proceduri(std::shared_ptr<tarvelin::FSZ_Proceduri> value) {
    proceduri_.Set(std::move(value));
}
std::shared_ptr<FSZ_Analize> FSZ_Vizita::FSZ_Analize() const {
    return analize_.Get();
}
void FSZ_Vizita::FSZ_Analize(std::shared_ptr<tarvelin::FSZ_Analize> value) {
    analize_.Set(std::move(value));
}
std::shared_ptr<FSZ_Servicii> FSZ_Vizita::FSZ_Servicii() const {
    return servicii_.Get();
}
void FSZ_Vizita::FSZ_Servicii(std::shared_ptr<tarvelin::FSZ_Servicii> value) {
    servicii_.Set(std::move(value));
}

const std::vector<LoggedColumn>& FSZ_Vizita::LoggedColumns() const {
    static const std::vector<LoggedColumn> columns{{"DataVizita", "DataVizita"}};
    return columns;
}

std::string FSZ_Vizita::SaveMessage(const std::string& description) const {
    if (description.find("duplicate values") == std::string::npos) return description;
    // The parts are joined without padding: a visit on 5 March 2008 gives "Vizita: 2008|3|5".
    const automation::DateParts p = automation::ToParts(d_.DataVizita);
    return "Nu este permisa salvarea vizitelor duplicate!\r\nVizita: " + std::to_string(p.year) +
           "|" + std::to_string(p.month) + "|" + std::to_string(p.day);
}

bool FSZ_Vizita::Load(int32_t vlngIdPacientVizita, bool GetChildren) {
    return WithHandler([&] {
        // The undo state is taken before Clear, and only the successful path hands it to KeepUndo.
        HeldUndo held = HoldUndo();
        Clear();
        auto rs = OpenReadOnly(
            "SELECT a.IdPacientVizita, a.IdPacientFisa, a.DataVizita, a.Descriere FROM "
            "Pacient_Vizite___SZ a WHERE a.IdPacientVizita=?",
            {automation::Variant(vlngIdPacientVizita)});
        // With no such row the result is false, and the visit stays cleared: new, invalid, with
        // identifier 0 and an empty date.
        if (rs->Eof()) {
            rs->Close();
            return false;
        }
        ReadFields(*rs, LoadQuery::Load, false);
        rs->Close();
        // With GetChildren false, the lists keep what Clear left, so each of them has no rows.
        if (GetChildren) AfterReadRelated();
        // Rules are reset after reading. So a stored visit whose date the rule refuses (1850)
        // loads as valid, unlike the same row read through its list.
        ReSetBrokenRule(false);
        MarkStored();
        KeepUndo(std::move(held));  // the same visit loaded again
        return true;
    });
}

void FSZ_Vizita::AfterReadRelated() {
    Children().LoadRelated(d_.IdPacientVizita);
}

}  // namespace tarvelin
