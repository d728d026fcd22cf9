#include "inpatient/focg_vizualizare.h"

#include <string_view>

#include "core/global_bl.h"
#include "inpatient/focg_vizualizares.h"
#include "inpatient/minute_date_text.h"
#include "platform/ado/recordset.h"
#include "platform/automation/format.h"
#include "platform/automation/ole_date.h"

namespace tarvelin {

namespace {

// The query's pieces, as the front end's filters expect them (aliases a, b1, b2, c1, c2).
// The stay dates are read as stored, in both forms, and the minute form is made here: the
// query's Format would fail the whole list on one date out of range.
constexpr std::string_view kSelect =
    "SELECT a.IdPacientFisa, (Select x.DenTipFinantareSectie From Lista_TipFinantareS"
    "ectie x Where x.IdTipFinantareSectie=b2.IdTipFinantareSectie) As DenTipFinantare"
    "Sectie, a.CazID, a.NFO, a.DataInternare, c1.DenSectie & ' -- ' & b1.NumarSectie "
    "& ' -- ' & b1.CodSectie AS SectieInternare, ";
constexpr std::string_view kStays =
    " a.DataExternare, c2.DenSectie & ' -- ' & b2.NumarSectie & ' -- ' & b2.CodSectie"
    " AS SectieExternare, a.Nume, a.Prenume, a.CNP, a.DataNastere, a.Sex, a.GreutateI"
    "nternare, ";
// The looked-up names.
constexpr std::string_view kNames =
    " (Select DenTipInternare From Lista_TipInternare x Where x.IdTipInternare=a.IdTi"
    "pInternare) as DenTipInternare, (Select DenTipExternare From Lista_TipExternare "
    "x Where x.IdTipExternare=a.IdTipExternare) as DenTipExternare,  (Select DenStare"
    "Externare From Lista_StareExternare x Where x.IdStareExternare=a.IdStareExternar"
    "e) as DenStareExternare, (Select x.DenMedic From Lista_Medici x Where x.IdMedic="
    "a.IdMedicCurant) As DenMedicCurant,  (Select x.CodParafa From Lista_Medici x Whe"
    "re x.IdMedic=a.IdMedicCurant) As CodParafaCurant, (Select x.DenMedic From Lista_"
    "Medici x Where x.IdMedic=a.IdMedicOperator) As DenMedicOperator,  (Select x.CodP"
    "arafa From Lista_Medici x Where x.IdMedic=a.IdMedicOperator) As CodParafaOperato"
    "r,  (Select DenAccident From Lista_Accidente x Where x.IdAccident=a.IdAccident) "
    "as DenAccident,  (Select x.CodDiagnostic From Lista_Diagnostice x Where x.IdDiag"
    "nostic=a.IdDI) As CodDI,  (Select x.DenDiagnostic From Lista_Diagnostice x Where"
    " x.IdDiagnostic=a.IdDI) As DenDI, (Select x.CodDiagnostic From Lista_Diagnostice"
    " x Where x.IdDiagnostic=a.IdDP1) As CodDP1,  (Select x.DenDiagnostic From Lista_"
    "Diagnostice x Where x.IdDiagnostic=a.IdDP1) As DenDP1, (Select x.CodDiagnostic F"
    "rom Lista_Diagnostice x Where x.IdDiagnostic=a.IdDP2) As CodDP2,  (Select x.DenD"
    "iagnostic From Lista_Diagnostice x Where x.IdDiagnostic=a.IdDP2) As DenDP2, (Sel"
    "ect x.CodProcedura From Lista_Proceduri x Where x.IdProcedura=a.IdICP) As CodICP"
    ",  (Select Cstr(x.DenProcedura) From Lista_Proceduri x Where x.IdProcedura=a.IdI"
    "CP) As DenICP,  a.IdStareRecord, (Select DenStareRecord From Lista_StareRecord x"
    " Where x.IdStareRecord=a.IdStareRecord) As DenStareRecord, a.SelectieExport, a.F"
    "inalizat, (Select DenNivelInstruire From Lista_NivelInstruire x Where x.IdNivelI"
    "nstruire=a.IdNivelInstruire) As DenNivelInstruire,  (Select DenOcupatie From Lis"
    "ta_Ocupatii x Where x.IdOcupatie=a.IdOcupatie) As DenOcupatie,  (Select DenTipCe"
    "tatenie From Lista_TipCetatenie  x Where x.IdTipCetatenie=a.IdTipCetatenie) As D"
    "enTipCetatenie,  (Select DenCetatenie From Lista_Cetatenii x Where x.IdCetatenie"
    "=a.IdCetatenie) As DenCetatenie, (Select DenCriteriuInternare From Lista_Criteri"
    "iInternare x Where x.IdCriteriuInternare=a.IdCriteriuInternare) as DenCriteriuIn"
    "ternare, (Select DenStatutAsigurat From Lista_StatutAsigurare x Where x.IdStatut"
    "Asigurat=a.IdStatutAsigurat) as DenStatutAsigurat,  (Select DenTipAsigurareCNAS "
    "From Lista_TipAsigurareCNAS x Where x.IdTipAsigurareCNAS=a.IdTipAsigurareCNAS) a"
    "s DenTipAsigurareCNAS,  (Select DenCAS From Lista_CAS x Where x.IdCAS=a.IdCAS) a"
    "s DenCAS,  (Select DenCategorieAsiguratCNAS From Lista_CategorieAsiguratCNAS x W"
    "here x.IdCategorieAsiguratCNAS=a.IdCategorieAsiguratCNAS) as DenCategorieAsigura"
    "tCNAS,  (Select CodDRG From Lista_CoduriDRG x Where x.IdDRG=a.IdDRG) as CodDRG, "
    " (Select DenDRG From Lista_CoduriDRG x Where x.IdDRG=a.IdDRG) as DenDRG,   (Sele"
    "ct VR From Lista_CoduriDRG x Where x.IdDRG=a.IdDRG) as VR, a.RegulaIncalcata ";
constexpr std::string_view kFrom =
    "FROM Lista_Sectii AS c1 INNER JOIN (Lista_Sectii___Filtrat AS b1 INNER JOIN ((Li"
    "sta_Sectii___Filtrat AS b2 INNER JOIN Pacient_Fisa AS a ON b2.IdSectie = a.IdSec"
    "tieExternare) INNER JOIN Lista_Sectii AS c2 ON b2.CodSectie = c2.CodSectie) ON b"
    "1.IdSectie = a.IdSectieInternare) ON c1.CodSectie = b1.CodSectie";
constexpr std::string_view kOrder = " ORDER By a.NFO";

std::string TextOrEmpty(const automation::Variant& v) {
    return v.IsNull() ? std::string() : automation::CStr(v);
}
automation::Currency CurrencyOrZero(const automation::Variant& v) {
    return v.IsNull() ? automation::Currency{} : automation::CCur(v);
}
// A date no date holds (stored by hand) or none at all (a Null, as the take-over writes for
// a date out of range) reads as the zero date, as the loads read it, so that one stored
// date never fails the list.
automation::OleDate ListedDate(const automation::Variant& v) {
    if (v.IsNull() || automation::IsDateOutOfRange(v)) return {};
    return automation::CDate(v);
}
// The minute form reads back the text Format gives, as it did when the query formatted it.
automation::OleDate StayDate(const automation::Variant& v, bool minuteText) {
    if (!minuteText || v.IsNull() || automation::IsDateOutOfRange(v)) return ListedDate(v);
    return MinuteDateFromText(automation::Variant(automation::Format(v, "dd/mm/yyyy hh:nn")));
}

// The line of the current record, by the columns' order in the query.
void ReadLine(ado::Recordset& rs, bool minuteText, FOCGVizualizareFields& d) {
    d.IdPacientFisa = automation::CLng(rs.Fields(0).Value());
    d.DenTipFinantareSectie = TextOrEmpty(rs.Fields(1).Value());
    d.CazID = TextOrEmpty(rs.Fields(2).Value());
    d.NFO = automation::CLng(rs.Fields(3).Value());
    d.DataInternare = StayDate(rs.Fields(4).Value(), minuteText);
    d.SectieInternare = automation::CStr(rs.Fields(5).Value());
    d.DataExternare = StayDate(rs.Fields(6).Value(), minuteText);
    d.SectieExternare = automation::CStr(rs.Fields(7).Value());
    d.Nume = TextOrEmpty(rs.Fields(8).Value());
    d.Prenume = TextOrEmpty(rs.Fields(9).Value());
    d.CNP = TextOrEmpty(rs.Fields(10).Value());
    d.DataNastere = ListedDate(rs.Fields(11).Value());
    d.Sex = automation::CBool(rs.Fields(12).Value());
    d.GreutateInternare = automation::CLng(rs.Fields(13).Value());
    d.DenTipInternare = TextOrEmpty(rs.Fields(14).Value());
    d.DenTipExternare = TextOrEmpty(rs.Fields(15).Value());
    d.DenStareExternare = TextOrEmpty(rs.Fields(16).Value());
    d.DenMedicCurant = TextOrEmpty(rs.Fields(17).Value());
    d.CodParafaCurant = TextOrEmpty(rs.Fields(18).Value());
    d.DenMedicOperator = TextOrEmpty(rs.Fields(19).Value());
    d.CodParafaOperator = TextOrEmpty(rs.Fields(20).Value());
    d.DenAccident = TextOrEmpty(rs.Fields(21).Value());
    d.CodDI = TextOrEmpty(rs.Fields(22).Value());
    d.DenDI = TextOrEmpty(rs.Fields(23).Value());
    d.CodDP1 = TextOrEmpty(rs.Fields(24).Value());
    d.DenDP1 = TextOrEmpty(rs.Fields(25).Value());
    d.CodDP2 = TextOrEmpty(rs.Fields(26).Value());
    d.DenDP2 = TextOrEmpty(rs.Fields(27).Value());
    d.CodICP = TextOrEmpty(rs.Fields(28).Value());
    d.DenICP = TextOrEmpty(rs.Fields(29).Value());
    d.IdStareRecord = automation::CLng(rs.Fields(30).Value());
    d.DenStareRecord = TextOrEmpty(rs.Fields(31).Value());
    d.SelectieExport = automation::CBool(rs.Fields(32).Value());
    d.Finalizat = automation::CBool(rs.Fields(33).Value());
    d.DenNivelInstruire = TextOrEmpty(rs.Fields(34).Value());
    d.DenOcupatie = TextOrEmpty(rs.Fields(35).Value());
    d.DenTipCetatenie = TextOrEmpty(rs.Fields(36).Value());
    d.DenCetatenie = TextOrEmpty(rs.Fields(37).Value());
    d.DenCriteriuInternare = TextOrEmpty(rs.Fields(38).Value());
    d.DenStatutAsigurat = TextOrEmpty(rs.Fields(39).Value());
    d.DenTipAsigurareCNAS = TextOrEmpty(rs.Fields(40).Value());
    d.DenCAS = TextOrEmpty(rs.Fields(41).Value());
    d.DenCategorieAsiguratCNAS = TextOrEmpty(rs.Fields(42).Value());
    d.CodDRG = TextOrEmpty(rs.Fields(43).Value());
    d.DenDRG = TextOrEmpty(rs.Fields(44).Value());
    d.VR = CurrencyOrZero(rs.Fields(45).Value());
    d.RegulaIncalcata = TextOrEmpty(rs.Fields(46).Value());
}

}  // namespace

std::shared_ptr<FOCGVizualizares> FOCGVizualizare::LoadList(
    const std::string& SQLWhereClause, bool pCheckFOCGMultiplu,
    const std::string& /*pFisierExtern*/, const std::string& /*mstrMyFisierMdwAccess*/) const {
    std::string sql;
    sql += kSelect;
    sql += kStays;
    sql += kNames;
    sql += kFrom;
    sql += SQLWhereClause;
    sql += kOrder;
    auto list = std::make_shared<FOCGVizualizares>();
    ado::Recordset rs;
    rs.Open(sql, SharedConnection());
    while (!rs.Eof()) {
        auto line = std::make_shared<FOCGVizualizare>();
        ReadLine(rs, pCheckFOCGMultiplu, line->d_);
        list->AddExisting(line, std::string(":").append(std::to_string(line->d_.IdPacientFisa)));
        rs.MoveNext();
    }
    rs.Close();
    return list;
}

}  // namespace tarvelin
