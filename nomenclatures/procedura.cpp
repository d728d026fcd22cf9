/*
 * Describes Procedura to the read-only record base. The list query joins each procedure to its
 * block, Load adds a Where on the identifier, and the order is by 2011 code. The combo list comes
 * from one concatenating query.
 */
#include "nomenclatures/procedura.h"

#include "core/queries.h"
#include "nomenclatures/procedura_s.h"

namespace tarvelin {

void Procedura::Describe(FieldTable<D>& t) {
    t.className = "Procedura";
    t.listSql =
        "SELECT b.IdProcedura, b.CodProcedura2011, b.CodProcedura, b.DenProcedura, b.IdBloc "
        "As CodBloc, a.DenBloc FROM Lista_Proceduri___Blocuri AS a INNER JOIN Lista_Proceduri "
        "AS b ON a.IdBloc = b.IdBloc ";
    t.listOrder = " Order By b.CodProcedura2011";
    t.loadWhere = "Where b.IdProcedura=?";
    // The identifier and the block are only read, while the other fields are stored by their lets.
    // IdProcedura names the record's identifier.
    t.Field("IdProcedura", &D::IdProcedura, FieldKind::ReadOnly);
    t.Field("CodProcedura2011", &D::CodProcedura2011, FieldKind::StoreOnly);
    t.Field("CodProcedura", &D::CodProcedura, FieldKind::StoreOnly);
    t.Field("DenProcedura", &D::DenProcedura, FieldKind::StoreOnly);
    t.Field("CodBloc", &D::CodBloc, FieldKind::ReadOnly);
    t.Field("DenBloc", &D::DenBloc, FieldKind::StoreOnly);
    t.Identifier("IdProcedura");
}

// The delimiters are ignored. Joined with "+", the name is Null as a whole when any part is Null.
std::string Procedura::GetListaComboProcedura(const std::string&, const std::string&) const {
    return ComboList(
        "SELECT a.IdProcedura, a.CodProcedura2011 + ' -- ' + a.CodProcedura + ' -- ' + "
        "a.DenProcedura As DenProcedura FROM Lista_Proceduri a Order By a.CodProcedura2011");
}

}  // namespace tarvelin
