// UserAccesS: the logins of one user, the row collection that a User owns and that the
// front end binds to its login-log grid (ModelLinii, one read-only column). Rows come in
// the database's order, keyed ":1" to ":n". Its one column: 1 ctlDataLogin, the login's
// moment as the text "dd.mm.yyyy hh:mm:ss".
//
// Created by its User (the front end cannot create it); shared with the grid through
// std::shared_ptr. Registered in this thread's live-object registry while it lives. Used
// on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "business/row_collection.h"
#include "nomenclatures/user_acces.h"

namespace tarvelin {

class UserAccesS : public RowCollection<UserAcces> {
  public:
    static constexpr std::string_view kClassId = "{48B7FD76-2E4F-4199-A82F-AAFA3D6CF695}";
    static constexpr std::string_view kInterfaceId = "{3564BC58-8E75-4BF8-B8BD-71CAE3F16E3A}";
    static constexpr std::string_view kEventInterfaceId = "{EF33A125-A5B0-4F6F-92FC-8F226A320378}";

    UserAccesS() = default;

    // A new login row, new and clean, added under sKey (a key that is taken raises 457), or without
    // one under ":" and its position, as the grid keys its rows.
    std::shared_ptr<UserAcces> Add(int32_t vIdUtilizatorAccess, int32_t vIdUtilizator,
                                   const std::string& vDataLogin, const std::string& sKey = "");

  protected:
    std::string RelatedSql() const override;
};

}  // namespace tarvelin
