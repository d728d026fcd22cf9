#include "nomenclatures/diagnostic.h"

#include "core/queries.h"
#include "nomenclatures/diagnostic_s.h"

namespace tarvelin {

namespace {
bool IsSet(const automation::Variant& flag) {
    return !flag.IsNull() && flag.ToLong() == -1;
}
}  // namespace

void Diagnostic::Describe(FieldTable<D>& t) {
    t.className = "Diagnostic";
    t.listSql =
        "SELECT b.IdDiagnostic, b.CodDiagnostic, b.DenDiagnostic, b.IdSubClasaDiagnostic, "
        "a.DenSubClasaDiagnostic FROM Lista_Diagnostice___SubClase AS a INNER JOIN "
        "Lista_Diagnostice AS b ON a.IdSubClasaDiagnostic = b.IdSubClasaDiagnostic ";
    t.listOrder = " Order By b.DenDiagnostic";
    t.loadWhere = "Where b.IdDiagnostic=?";
    t.Field("IdDiagnostic", &D::IdDiagnostic, FieldKind::ReadOnly);
    t.Field("CodDiagnostic", &D::CodDiagnostic, FieldKind::StoreOnly);
    t.Field("DenDiagnostic", &D::DenDiagnostic, FieldKind::StoreOnly);
    t.Field("IdSubClasaDiagnostic", &D::IdSubClasaDiagnostic, FieldKind::ReadOnly);
    t.Field("DenSubClasaDiagnostic", &D::DenSubClasaDiagnostic, FieldKind::StoreOnly);
    t.Identifier("IdDiagnostic");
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
