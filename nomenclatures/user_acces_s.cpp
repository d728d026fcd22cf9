/*
 * Builds login rows for a user's collection and supplies the query that loads one user's logins,
 * bound by IdUtilizator.
 */
#include "nomenclatures/user_acces_s.h"

namespace tarvelin {

std::shared_ptr<UserAcces> UserAccesS::Add(int32_t vIdUtilizatorAccess, int32_t vIdUtilizator,
                                           const std::string& vDataLogin, const std::string& sKey) {
    auto row = std::make_shared<UserAcces>();
    // The id goes through the private setter, since the row has no public one.
    row->SetIdUtilizatorAccess(vIdUtilizatorAccess);
    row->IdUtilizator(vIdUtilizator);
    row->DataLogin(vDataLogin);
    return AddBuilt(std::move(row), sKey);
}

std::string UserAccesS::RelatedSql() const {
    return "SELECT a.IdUtilizatorAccess, a.IdUtilizator, a.DataLogin FROM "
           "Lista_Utilizatori___Access a WHERE a.IdUtilizator=?";
}

}  // namespace tarvelin
