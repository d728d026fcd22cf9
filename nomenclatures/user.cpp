/*
 * Maps a User onto Lista_Utilizatori and handles its password around that mapping. Describe
 * registers the fields, the two rules, the controls and the duplicate-name message, while Load,
 * LoadList and ReSetBrokenRule are thin calls into inherited helpers. The stored password is read
 * only as the HasStoredPassword flag. Parola and its grid cell read "" after every read. WriteRow
 * puts a new hash into the row after the base class has written the other fields.
 */
#include "nomenclatures/user.h"

#include "core/password_hash.h"
#include "nomenclatures/user_s.h"
#include "platform/ado/recordset.h"

namespace tarvelin {

namespace {
using D = UserFields;

constexpr std::string_view kOwnRow =
    "SELECT a.IdUtilizator, a.DenUtilizator, a.Parola FROM Lista_Utilizatori a WHERE  "
    "a.IdUtilizator=?";

// True only when the stored column is neither null nor empty text; this lets the password rule
// hold for a stored user whose Parola reads empty.
automation::Variant Present(const automation::Variant& stored) {
    return !stored.IsNull() && !stored.ToString().empty();
}
// A stored password is never read back into the object.
automation::Variant NotReadBack(const automation::Variant&) {
    return std::string();
}
}  // namespace

void User::Describe(FieldTable<D>& t) {
    t.className = "User";
    t.ownTable = "Lista_Utilizatori";
    t.ownRowSql = kOwnRow;
    t.saveMessages = {
        {"duplicate values",
         "Utilizatorul cu acest nume a fost introdus anterior in baza de date. Incarcati "
         "acest utilizator si editati informatiile despre el sau renuntati la operatia de "
         "salvare in baza de date!"},
    };
    t.Field("IdUtilizator", &D::IdUtilizator, FieldKind::ReadOnly).Stored();
    t.Field("DenUtilizator", &D::DenUtilizator)
        .Stored()
        .Rule("Nume Utilizator trebuie completat.",
              [](const D& d) { return d.DenUtilizator.empty(); });
    t.Field("HasStoredPassword", &D::HasStoredPassword, FieldKind::Internal)
        .From("Parola", Present);
    t.Field("Parola", &D::Parola)
        .From("Parola", NotReadBack)
        .Rule("Parola utilizator trebuie completata cu un sir de maxim 10 caractere!",
              [](const D& d) {
                  // Example: a loaded user (Parola "", HasStoredPassword true) passes, a new user
                  // with "" breaks the rule, and "12345678901" (11 characters) breaks it either
                  // way.
                  return (d.Parola.empty() && !d.HasStoredPassword) ||
                         automation::Len(d.Parola) > 10;
              });
    t.Identifier("IdUtilizator");
    t.Control("ctlDenUtilizator", "DenUtilizator").CustomControl("ctlParola");
}

std::shared_ptr<tarvelin::UserAccesS> User::UserAccesS() const {
    return logins_.Get();
}

void User::UserAccesS(std::shared_ptr<tarvelin::UserAccesS> value) {
    logins_.Set(std::move(value));
}

void User::ReSetBrokenRule(bool BrokenAll) {
    ResetFieldRules(BrokenAll);
}

bool User::Load(int32_t vlngIdUtilizator, bool GetChildren) {
    return LoadByIdentifier(vlngIdUtilizator, GetChildren);
}

std::shared_ptr<UserS> User::LoadList(const std::string& SQLWhereClause) const {
    return LoadListFrom(
        "SELECT a.IdUtilizator, a.DenUtilizator, a.Parola FROM Lista_Utilizatori a " +
        SQLWhereClause);
}

automation::Variant User::GetDataByName(const std::string& name) {
    // Answered before the base class, so the password column never leaves by name.
    if (name == "Parola") return std::string();
    return HeaderBase::GetDataByName(name);
}

void User::WriteRow(ado::Recordset& rs, bool inserting) {
    FieldRecord::WriteRow(rs, inserting);
    // A new row always gets a hash (of the empty password when none was set).
    if (inserting || !d_.Parola.empty()) {
        rs.Fields("Parola") = HashPassword(d_.Parola);
        // Marks the row as now holding a password, so a later empty Parola no longer breaks the
        // rule.
        d_.HasStoredPassword = true;
    }
}

automation::Variant User::CustomCell(const ControlDef&) const {
    return std::string();
}

}  // namespace tarvelin
