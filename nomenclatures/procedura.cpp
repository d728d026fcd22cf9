#include "nomenclatures/procedura.h"

#include "core/error_handler.h"
#include "core/queries.h"
#include "nomenclatures/procedura_s.h"

namespace tarvelin {

namespace {
constexpr std::string_view kListQuery =
    "SELECT b.IdProcedura, b.CodProcedura2011, b.CodProcedura, b.DenProcedura, b.IdBloc As "
    "CodBloc, a.DenBloc FROM Lista_Proceduri___Blocuri AS a INNER JOIN Lista_Proceduri AS b ON "
    "a.IdBloc = b.IdBloc ";
}  // namespace

void Procedura::Read(ado::Recordset& rs, Procedura& p) {
    p.SetIdProcedura(automation::CLng(rs.Fields("IdProcedura").Value()));
    p.CodProcedura2011(automation::CStr(rs.Fields("CodProcedura2011").Value()));
    p.CodProcedura(automation::CStr(rs.Fields("CodProcedura").Value()));
    p.DenProcedura(automation::CStr(rs.Fields("DenProcedura").Value()));
    p.SetCodBloc(automation::CLng(rs.Fields("CodBloc").Value()));
    p.DenBloc(automation::CStr(rs.Fields("DenBloc").Value()));
}

void Procedura::Clear() {
    idProcedura_ = 0;
    codProcedura2011_.clear();
    codProcedura_.clear();
    denProcedura_.clear();
    codBloc_ = 0;
    denBloc_.clear();
}

bool Procedura::Load(int32_t vIdProcedura) {
    Clear();
    return WithHandler([&] {
        return ReadFirstRow(
            std::string(kListQuery) + "Where b.IdProcedura=" + std::to_string(vIdProcedura),
            [&](ado::Recordset& rs) { Read(rs, *this); });
    });
}

std::shared_ptr<ProceduraS> Procedura::LoadList(const std::string& SQLWhereClause) const {
    return WithHandler([&] {
        return ReadList<ProceduraS>(
            std::string(kListQuery) + SQLWhereClause + " Order By b.CodProcedura2011", Read,
            &Procedura::IdProcedura);
    });
}

std::string Procedura::GetListaComboProcedura(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdProcedura, a.CodProcedura2011 + ' -- ' + a.CodProcedura + ' -- ' + "
        "a.DenProcedura As DenProcedura FROM Lista_Proceduri a Order By a.CodProcedura2011");
}

}  // namespace tarvelin
