#include "nomenclatures/user_acces.h"

#include <cstdio>

#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"

namespace tarvelin {

namespace {
using D = UserAccesFields;

// The stored moment as the row shows it.
automation::Variant LoginText(const automation::Variant& stored) {
    const automation::DateParts p = automation::ToParts(stored.ToDate());
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", p.day, p.month, p.year,
                  p.hour, p.minute, p.second);
    return std::string(text);
}

// The text read back as a day-first date and time, so that a loaded row written again
// keeps its moment. A row that never had a moment leaves the column to its default.
std::optional<automation::Variant> LoginMoment(const D& d) {
    if (d.DataLogin.empty()) return std::nullopt;
    automation::OleDate moment;
    if (!automation::ParseDateText(d.DataLogin, moment))
        automation::RaiseError(automation::errors::kTypeMismatch);
    return automation::Variant(moment);
}
}  // namespace

void UserAcces::Describe(FieldTable<D>& t) {
    t.className = "UserAcces";
    t.ownTable = "Lista_Utilizatori___Access";
    t.ownRowSql =
        "Select a.IdUtilizatorAccess, a.IdUtilizator, a.DataLogin FROM "
        "Lista_Utilizatori___Access a WHERE a.IdUtilizatorAccess=?";
    t.Field("IdUtilizatorAccess", &D::IdUtilizatorAccess, FieldKind::ReadOnly).Stored();
    t.Field("IdUtilizator", &D::IdUtilizator, FieldKind::StoreOnly).Stored();
    t.Field("DataLogin", &D::DataLogin, FieldKind::StoreOnly)
        .From("DataLogin", LoginText)
        .StoredAs("DataLogin", LoginMoment);
    t.Identifier("IdUtilizatorAccess").Parent("IdUtilizator");
    t.ReadOnlyControl("ctlDataLogin", "DataLogin");
}

}  // namespace tarvelin
