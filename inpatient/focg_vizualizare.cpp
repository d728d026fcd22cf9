/*
 * Builds the view list of observation sheets. LoadList joins the fixed query pieces, the caller's
 * WHERE text and the NFO ordering, then opens the result on the thread's shared connection.
 * ColumnPlaces resolves the position of every kColumns entry once. For each row, every entry's
 * reader then fills one field of a new line, and the line is added under ":" and its
 * IdPacientFisa. The readers are templates over member pointers of FOCGVizualizareFields, one per
 * kind of column. They read Null text as "", Null or out-of-range dates as the zero date, and Null
 * money as zero. The minute flag reaches every reader, but only StayDate acts on it.
 */
#include "inpatient/focg_vizualizare.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_bl.h"
#include "inpatient/focg_vizualizares.h"
#include "inpatient/minute_date_text.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/format.h"
#include "platform/automation/ole_date.h"

namespace tarvelin {

namespace {

// The query's pieces, as the front end's filters expect them (aliases a, b1, b2, c1, c2).
// The stay dates are read as stored, in both forms, and the minute form is made here: the
// query's Format would fail the whole list on one date out of range.
constexpr std::string_view kSelect =
    "SELECT a.IdPacientFisa, "
    "(Select x.DenTipFinantareSectie From Lista_TipFinantareSectie x Where "
    "x.IdTipFinantareSectie=b2.IdTipFinantareSectie) As DenTipFinantareSectie, a.CazID, a.NFO, "
    "a.DataInternare, "
    "c1.DenSectie & ' -- ' & b1.NumarSectie & ' -- ' & b1.CodSectie AS SectieInternare, ";
// The pieces rely on each other's trailing separators: kSelect ends with ", " and kNames ends with
// a blank before "FROM". They must be concatenated in exactly the order LoadList uses.
constexpr std::string_view kStays =
    " a.DataExternare, "
    "c2.DenSectie & ' -- ' & b2.NumarSectie & ' -- ' & b2.CodSectie AS SectieExternare, a.Nume, "
    "a.Prenume, a.CNP, a.DataNastere, a.Sex, a.GreutateInternare, ";
// The looked-up names.
constexpr std::string_view kNames =
    " (Select DenTipInternare From Lista_TipInternare x Where x.IdTipInternare=a.IdTipInternare) "
    "as DenTipInternare, "
    "(Select DenTipExternare From Lista_TipExternare x Where x.IdTipExternare=a.IdTipExternare) "
    "as DenTipExternare,  "
    "(Select DenStareExternare From Lista_StareExternare x Where "
    "x.IdStareExternare=a.IdStareExternare) as DenStareExternare, "
    "(Select x.DenMedic From Lista_Medici x Where x.IdMedic=a.IdMedicCurant) As DenMedicCurant,  "
    "(Select x.CodParafa From Lista_Medici x Where x.IdMedic=a.IdMedicCurant) As CodParafaCurant, "
    "(Select x.DenMedic From Lista_Medici x Where x.IdMedic=a.IdMedicOperator) As "
    "DenMedicOperator,  "
    "(Select x.CodParafa From Lista_Medici x Where x.IdMedic=a.IdMedicOperator) As "
    "CodParafaOperator,  "
    "(Select DenAccident From Lista_Accidente x Where x.IdAccident=a.IdAccident) as DenAccident,  "
    "(Select x.CodDiagnostic From Lista_Diagnostice x Where x.IdDiagnostic=a.IdDI) As CodDI,  "
    "(Select x.DenDiagnostic From Lista_Diagnostice x Where x.IdDiagnostic=a.IdDI) As DenDI, "
    "(Select x.CodDiagnostic From Lista_Diagnostice x Where x.IdDiagnostic=a.IdDP1) As CodDP1,  "
    "(Select x.DenDiagnostic From Lista_Diagnostice x Where x.IdDiagnostic=a.IdDP1) As DenDP1, "
    "(Select x.CodDiagnostic From Lista_Diagnostice x Where x.IdDiagnostic=a.IdDP2) As CodDP2,  "
    "(Select x.DenDiagnostic From Lista_Diagnostice x Where x.IdDiagnostic=a.IdDP2) As DenDP2, "
    "(Select x.CodProcedura From Lista_Proceduri x Where x.IdProcedura=a.IdICP) As CodICP,  "
    "(Select Cstr(x.DenProcedura) From Lista_Proceduri x Where x.IdProcedura=a.IdICP) As DenICP,  "
    "a.IdStareRecord, "
    "(Select DenStareRecord From Lista_StareRecord x Where x.IdStareRecord=a.IdStareRecord) As "
    "DenStareRecord, a.SelectieExport, a.Finalizat, "
    "(Select DenNivelInstruire From Lista_NivelInstruire x Where "
    "x.IdNivelInstruire=a.IdNivelInstruire) As DenNivelInstruire,  "
    "(Select DenOcupatie From Lista_Ocupatii x Where x.IdOcupatie=a.IdOcupatie) As DenOcupatie,  "
    "(Select DenTipCetatenie From Lista_TipCetatenie  x Where x.IdTipCetatenie=a.IdTipCetatenie) "
    "As DenTipCetatenie,  "
    "(Select DenCetatenie From Lista_Cetatenii x Where x.IdCetatenie=a.IdCetatenie) As "
    "DenCetatenie, "
    "(Select DenCriteriuInternare From Lista_CriteriiInternare x Where "
    "x.IdCriteriuInternare=a.IdCriteriuInternare) as DenCriteriuInternare, "
    "(Select DenStatutAsigurat From Lista_StatutAsigurare x Where "
    "x.IdStatutAsigurat=a.IdStatutAsigurat) as DenStatutAsigurat,  "
    "(Select DenTipAsigurareCNAS From Lista_TipAsigurareCNAS x Where "
    "x.IdTipAsigurareCNAS=a.IdTipAsigurareCNAS) as DenTipAsigurareCNAS,  "
    "(Select DenCAS From Lista_CAS x Where x.IdCAS=a.IdCAS) as DenCAS,  "
    "(Select DenCategorieAsiguratCNAS From Lista_CategorieAsiguratCNAS x Where "
    "x.IdCategorieAsiguratCNAS=a.IdCategorieAsiguratCNAS) as DenCategorieAsiguratCNAS,  "
    "(Select CodDRG From Lista_CoduriDRG x Where x.IdDRG=a.IdDRG) as CodDRG,  "
    "(Select DenDRG From Lista_CoduriDRG x Where x.IdDRG=a.IdDRG) as DenDRG,   "
    "(Select VR From Lista_CoduriDRG x Where x.IdDRG=a.IdDRG) as VR, a.RegulaIncalcata ";
// Every join is INNER, so a sheet is left out of the list in two cases. One is an entry or
// discharge ward id with no row in Lista_Sectii___Filtrat. The other is a ward code with no row in
// Lista_Sectii. This piece ends without a blank, so a non-empty filter must start with one.
constexpr std::string_view kFrom =
    "FROM Lista_Sectii AS c1 INNER JOIN (Lista_Sectii___Filtrat AS b1 INNER JOIN "
    "((Lista_Sectii___Filtrat AS b2 INNER JOIN Pacient_Fisa AS a ON b2.IdSectie = "
    "a.IdSectieExternare) INNER JOIN Lista_Sectii AS c2 ON b2.CodSectie = c2.CodSectie) ON "
    "b1.IdSectie = a.IdSectieInternare) ON c1.CodSectie = b1.CodSectie";
// The leading blank keeps ORDER apart from the last word of the filter, or from kFrom when the
// filter is empty.
constexpr std::string_view kOrder = " ORDER By a.NFO";

using D = FOCGVizualizareFields;
using automation::Variant;

// Null is tested before CStr is called, so a Null text column, such as a subquery that finds no
// row, becomes "".
std::string TextOrEmpty(const Variant& v) {
    return v.IsNull() ? std::string() : automation::CStr(v);
}
// A date no date holds (stored by hand) or none at all (a Null, as the take-over writes for
// a date out of range) reads as the zero date, as the loads read it, so that one stored
// date never fails the list.
automation::OleDate ListedDate(const Variant& v) {
    // The Null test comes before the range test, and both come before CDate, so CDate only ever
    // sees a date in range. The default OleDate is the zero date, which the tests print as
    // 30/12/1899 00:00:00.
    if (v.IsNull() || automation::IsDateOutOfRange(v)) return {};
    return automation::CDate(v);
}

// How a column of the query goes into its field, by the field's kind; `minuteText` asks for
// the stay dates' minute form.
using ColumnReader = void (*)(D&, const Variant&, bool minuteText);
// M is a pointer to a member of D, so each instantiation writes exactly one field. The third
// argument is ignored by every reader except StayDate.
template <auto M>
void Text(D& d, const Variant& v, bool) {
    d.*M = TextOrEmpty(v);
}
// A ward label, which the query's "&" never leaves Null.
template <auto M>
void Label(D& d, const Variant& v, bool) {
    d.*M = automation::CStr(v);
}
template <auto M>
void Number(D& d, const Variant& v, bool) {
    d.*M = automation::CLng(v);
}
template <auto M>
void YesNo(D& d, const Variant& v, bool) {
    d.*M = automation::CBool(v);
}
template <auto M>
void Date(D& d, const Variant& v, bool) {
    // Used only for the birth date, which ignores the minute flag and so always keeps its stored
    // time.
    d.*M = ListedDate(v);
}
// The minute form reads back the text Format gives, as it did when the query formatted it.
template <auto M>
void StayDate(D& d, const Variant& v, bool minuteText) {
    // If the flag is off, or the value is Null or out of range, the value goes through ListedDate,
    // so Format only sees dates in range. Otherwise the value is formatted without seconds and
    // parsed back. For example, 01/03/2011 10:15:59 becomes "01/03/2011 10:15" and reads as
    // 10:15:00.
    d.*M = !minuteText || v.IsNull() || automation::IsDateOutOfRange(v)
               ? ListedDate(v)
               : MinuteDateFromText(Variant(automation::Format(v, "dd/mm/yyyy hh:nn")));
}
template <auto M>
void Money(D& d, const Variant& v, bool) {
    // A Null value, as when the sheet has no DRG, reads as a zero Currency rather than failing.
    d.*M = v.IsNull() ? automation::Currency{} : automation::CCur(v);
}

// Pairs a result column name with the reader for its field. The order of kColumns fixes the order
// of the positions that ColumnPlaces returns.
struct ViewColumn {
    std::string_view name;
    ColumnReader read;
};

// The query's columns, by name, and the field each fills.
constexpr ViewColumn kColumns[] = {
    {"IdPacientFisa", Number<&D::IdPacientFisa>},
    {"DenTipFinantareSectie", Text<&D::DenTipFinantareSectie>},
    {"CazID", Text<&D::CazID>},
    {"NFO", Number<&D::NFO>},
    {"DataInternare", StayDate<&D::DataInternare>},
    {"SectieInternare", Label<&D::SectieInternare>},
    {"DataExternare", StayDate<&D::DataExternare>},
    {"SectieExternare", Label<&D::SectieExternare>},
    {"Nume", Text<&D::Nume>},
    {"Prenume", Text<&D::Prenume>},
    {"CNP", Text<&D::CNP>},
    {"DataNastere", Date<&D::DataNastere>},
    {"Sex", YesNo<&D::Sex>},
    {"GreutateInternare", Number<&D::GreutateInternare>},
    {"DenTipInternare", Text<&D::DenTipInternare>},
    {"DenTipExternare", Text<&D::DenTipExternare>},
    {"DenStareExternare", Text<&D::DenStareExternare>},
    {"DenMedicCurant", Text<&D::DenMedicCurant>},
    {"CodParafaCurant", Text<&D::CodParafaCurant>},
    {"DenMedicOperator", Text<&D::DenMedicOperator>},
    {"CodParafaOperator", Text<&D::CodParafaOperator>},
    {"DenAccident", Text<&D::DenAccident>},
    {"CodDI", Text<&D::CodDI>},
    {"DenDI", Text<&D::DenDI>},
    {"CodDP1", Text<&D::CodDP1>},
    {"DenDP1", Text<&D::DenDP1>},
    {"CodDP2", Text<&D::CodDP2>},
    {"DenDP2", Text<&D::DenDP2>},
    {"CodICP", Text<&D::CodICP>},
    {"DenICP", Text<&D::DenICP>},
    {"IdStareRecord", Number<&D::IdStareRecord>},
    {"DenStareRecord", Text<&D::DenStareRecord>},
    {"SelectieExport", YesNo<&D::SelectieExport>},
    {"Finalizat", YesNo<&D::Finalizat>},
    {"DenNivelInstruire", Text<&D::DenNivelInstruire>},
    {"DenOcupatie", Text<&D::DenOcupatie>},
    {"DenTipCetatenie", Text<&D::DenTipCetatenie>},
    {"DenCetatenie", Text<&D::DenCetatenie>},
    {"DenCriteriuInternare", Text<&D::DenCriteriuInternare>},
    {"DenStatutAsigurat", Text<&D::DenStatutAsigurat>},
    {"DenTipAsigurareCNAS", Text<&D::DenTipAsigurareCNAS>},
    {"DenCAS", Text<&D::DenCAS>},
    {"DenCategorieAsiguratCNAS", Text<&D::DenCategorieAsiguratCNAS>},
    {"CodDRG", Text<&D::CodDRG>},
    {"DenDRG", Text<&D::DenDRG>},
    {"VR", Money<&D::VR>},
    {"RegulaIncalcata", Text<&D::RegulaIncalcata>},
};

// Where each of kColumns is in the query's result, looked up once for all its rows; a
// column the query lacks raises 3265 naming it.
std::vector<int32_t> ColumnPlaces(const ado::Recordset& rs) {
    // places[i] belongs to kColumns[i], and LoadList relies on this parallel indexing. The lookup
    // is by name, so the query's column order does not matter.
    std::vector<int32_t> places;
    for (const ViewColumn& c : kColumns) {
        // A negative index means the query has no column of that name.
        places.push_back(rs.ColumnIndex(c.name));
        if (places.back() < 0)
            automation::RaiseError(
                ado::errors::kItemNotFound,
                "FOCGVizualizare.LoadList: the query has no column " + std::string(c.name));
    }
    return places;
}

}  // namespace

// Column positions are resolved before the first row is read, so a missing column raises even when
// the filter finds no sheet.
std::shared_ptr<FOCGVizualizares> FOCGVizualizare::LoadList(
    const std::string& SQLWhereClause, bool pCheckFOCGMultiplu,
    const std::string& /*pFisierExtern*/, const std::string& /*mstrMyFisierMdwAccess*/) const {
    std::string sql;
    sql += kSelect;
    sql += kStays;
    sql += kNames;
    sql += kFrom;
    // The filter is inserted verbatim between the joins and the ordering. An empty string gives
    // the unfiltered list.
    sql += SQLWhereClause;
    sql += kOrder;
    auto list = std::make_shared<FOCGVizualizares>();
    ado::Recordset rs;
    // Only SharedConnection() is used, so the two file-path arguments never influence what is
    // read.
    rs.Open(sql, SharedConnection());
    const std::vector<int32_t> places = ColumnPlaces(rs);
    while (!rs.Eof()) {
        auto line = std::make_shared<FOCGVizualizare>();
        for (size_t i = 0; i < places.size(); ++i)
            kColumns[i].read(line->d_, rs.Fields(places[i]).Value(), pCheckFOCGMultiplu);
        // The key is ":" followed by the sheet id; for example, id 7 gives ":7".
        list->AddExisting(line, std::string(":").append(std::to_string(line->d_.IdPacientFisa)));
        rs.MoveNext();
    }
    rs.Close();
    return list;
}

}  // namespace tarvelin
