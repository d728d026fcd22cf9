#include "nomenclatures/diagnostic.h"

#include "core/error_handler.h"
#include "core/queries.h"
#include "nomenclatures/diagnostic_s.h"

namespace tarvelin {

namespace {
constexpr std::string_view kListQuery =
    "SELECT b.IdDiagnostic, b.CodDiagnostic, b.DenDiagnostic, b.IdSubClasaDiagnostic, "
    "a.DenSubClasaDiagnostic FROM Lista_Diagnostice___SubClase AS a INNER JOIN "
    "Lista_Diagnostice AS b ON a.IdSubClasaDiagnostic = b.IdSubClasaDiagnostic ";

bool IsSet(const automation::Variant& flag) {
    return !flag.IsNull() && flag.ToLong() == -1;
}
}  // namespace

void Diagnostic::Read(ado::Recordset& rs, Diagnostic& d) {
    d.SetIdDiagnostic(automation::CLng(rs.Fields("IdDiagnostic").Value()));
    d.CodDiagnostic(automation::CStr(rs.Fields("CodDiagnostic").Value()));
    d.DenDiagnostic(automation::CStr(rs.Fields("DenDiagnostic").Value()));
    d.SetIdSubClasaDiagnostic(automation::CLng(rs.Fields("IdSubClasaDiagnostic").Value()));
    d.DenSubClasaDiagnostic(automation::CStr(rs.Fields("DenSubClasaDiagnostic").Value()));
}

void Diagnostic::Clear() {
    idDiagnostic_ = 0;
    codDiagnostic_.clear();
    denDiagnostic_.clear();
    idSubClasaDiagnostic_ = 0;
    denSubClasaDiagnostic_.clear();
}

bool Diagnostic::Load(int32_t vIdDiagnostic) {
    Clear();
    return WithHandler([&] {
        return ReadFirstRow(
            std::string(kListQuery) + "Where b.IdDiagnostic=" + std::to_string(vIdDiagnostic),
            [&](ado::Recordset& rs) { Read(rs, *this); });
    });
}

std::shared_ptr<DiagnosticS> Diagnostic::LoadList(const std::string& SQLWhereClause) const {
    return WithHandler([&] {
        return ReadList<DiagnosticS>(
            std::string(kListQuery) + SQLWhereClause + " Order By b.DenDiagnostic", Read,
            &Diagnostic::IdDiagnostic);
    });
}

std::string Diagnostic::GetListaComboDiagnostic(const std::string&, const std::string&) const {
    return ComboList(
        "Select a.IdDiagnostic, a.CodDiagnostic + ' -- ' + a.DenDiagnostic As DenDiagnostic FROM "
        "Lista_Diagnostice a Order By a.CodDiagnostic");
}

std::string Diagnostic::GetListaComboDiagnosticCod2(int32_t vIdDiagnosticCod1, const std::string&,
                                                    const std::string&) const {
    const std::string id = std::to_string(vIdDiagnosticCod1);
    enum { kNone, kPairs, kExternalCauses } list = kNone;
    auto rs = OpenReadOnly(
        "Select x.Dagger, x.Traumatism From Lista_Diagnostice x Where x.IdDiagnostic=" + id);
    if (!rs->Eof()) {
        if (IsSet(rs->Fields("Dagger").Value()))
            list = kPairs;
        else if (IsSet(rs->Fields("Traumatism").Value()))
            list = kExternalCauses;
    }
    rs->Close();
    switch (list) {
        case kPairs:
            return ComboList(
                "SELECT a.IdDiagnostic, a.CodDiagnostic + ' -- ' + a.DenDiagnostic As "
                "DenDiagnostic FROM Lista_Diagnostice a INNER JOIN (Lista_Diagnostice c INNER "
                "JOIN Lista_Diagnostice___Cod1Cod2 b ON c.CodDiagnostic = b.CodDiagnostic1) ON "
                "a.CodDiagnostic = b.CodDiagnostic2 Where c.IdDiagnostic=" +
                id + " Order By a.CodDiagnostic");
        case kExternalCauses:
            return ComboList(
                "Select a.IdDiagnostic, a.CodDiagnostic + ' -- ' + a.DenDiagnostic As "
                "DenDiagnostic FROM Lista_Diagnostice a Where a.CauzaExterna=-1 Order By "
                "a.CodDiagnostic");
        case kNone:
            break;
    }
    return {};
}

}  // namespace tarvelin
