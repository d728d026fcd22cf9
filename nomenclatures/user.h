// User: one application user (a row of Lista_Utilizatori), an editable header owning the
// user's login log (UserAccesS). The password is stored as a salted slow hash, never in
// clear and never reversibly: `Parola` holds only a password the front end set since the
// last load, and reads "" after Load and LoadList; the row interface never gives it out.
// Save writes a new hash when the user's row is added, or when a password was set; a
// stored user saved without a new password keeps the stored one. Connection::Connect
// checks logins against the hash.
//
// Created by the front end, by LoadList or by CopyMe; held through std::shared_ptr. Used on
// the thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "business/child_slot.h"
#include "business/editable_header.h"
#include "nomenclatures/user_acces_s.h"

namespace tarvelin {

class UserS;

struct UserFields {
    int32_t IdUtilizator;
    std::string DenUtilizator;
    bool HasStoredPassword;  // the stored row holds a password
    std::string Parola;      // a password set since the last load, in clear
};

class User : public EditableHeader<User, UserFields, UserS> {
  public:
    static constexpr std::string_view kClassId = "{3BC10940-07FD-4F89-8124-8ADEE533CC4B}";
    static constexpr std::string_view kInterfaceId = "{0EC89650-BA91-4255-9384-621A0B9526F0}";
    static constexpr std::string_view kEventInterfaceId = "{B98CE4B7-5B44-4DCA-BCB1-2AFA88FC54C8}";

    User() = default;
    static void Describe(FieldTable<UserFields>& t);

    int32_t IdUtilizator() const { return d_.IdUtilizator; }
    const std::string& DenUtilizator() const { return d_.DenUtilizator; }
    void DenUtilizator(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::DenUtilizator, value, bNotMakeDirty);
    }
    // The password rule breaks when there is no password (none set and none stored) or
    // when the one set is longer than 10 characters.
    const std::string& Parola() const { return d_.Parola; }
    void Parola(const std::string& value, bool bNotMakeDirty = false) {
        Let(&Data::Parola, value, bNotMakeDirty);
    }
    // The user's logins; the set replaces them.
    std::shared_ptr<tarvelin::UserAccesS> UserAccesS() const;
    void UserAccesS(std::shared_ptr<tarvelin::UserAccesS> value);

    // Both rules, the name rule first; nothing is forwarded to the login rows.
    void ReSetBrokenRule(bool BrokenAll) override;
    bool Load(int32_t vlngIdUtilizator, bool GetChildren = true);
    // The users the caller's clause selects, keyed ":" and IdUtilizator, without logins.
    std::shared_ptr<UserS> LoadList(const std::string& SQLWhereClause = "") const;

    // ModelLinie: "Parola" reads "" by name too.
    automation::Variant GetDataByName(const std::string& name) override;

  protected:
    void WriteRow(ado::Recordset& rs, bool inserting) override;
    automation::Variant CustomCell(const ControlDef& control) const override;

  private:
    ChildSlot<tarvelin::UserAccesS> logins_{*this, "UserAccesS"};
};

}  // namespace tarvelin
