// UserAcces: one row of the login log (Lista_Utilizatori___Access), a child row of a
// User: the login's moment as text "dd.MM.yyyy HH:mm:ss". It has no rules, and the grid
// cannot change it: a row becomes dirty only through Delete and UnDelete, so a loaded row
// deleted and saved leaves the table, and one deleted and undeleted is written back as it
// was. Connection::LogInsert adds the rows; nothing here computes a login time.
//
// Created by UserAccesS (LoadRelated, Add, the grid's new record), by the front end or by
// CopyMe; held through std::shared_ptr. Used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "business/editable_row.h"

namespace tarvelin {

struct UserAccesFields {
    int32_t IdUtilizatorAccess;
    int32_t IdUtilizator;
    std::string DataLogin;
};

class UserAcces : public EditableRow<UserAcces, UserAccesFields> {
  public:
    static constexpr std::string_view kClassId = "{137DEC22-4D31-4FFA-95C0-2AAE8B94C238}";
    static constexpr std::string_view kInterfaceId = "{9EFB54B1-99E3-4181-9369-07393A42695B}";
    static constexpr std::string_view kEventInterfaceId = "{674E27EF-CD81-467F-B884-99962615630B}";

    UserAcces() = default;
    static void Describe(FieldTable<UserAccesFields>& t);

    int32_t IdUtilizatorAccess() const { return d_.IdUtilizatorAccess; }
    int32_t IdUtilizator() const { return d_.IdUtilizator; }
    void IdUtilizator(int32_t value) { Let(&Data::IdUtilizator, value); }
    const std::string& DataLogin() const { return d_.DataLogin; }
    void DataLogin(const std::string& value) { Let(&Data::DataLogin, value); }

  private:
    // Library-internal: set by the collection's Add.
    friend class UserAccesS;
    void SetIdUtilizatorAccess(int32_t value) { Store(&Data::IdUtilizatorAccess, value); }
};

}  // namespace tarvelin
