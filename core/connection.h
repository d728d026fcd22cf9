// Connection: the front end's handle on this thread's shared connection to the
// application database (see global_bl.h). It opens the connection and logs the
// application user in (Connect), closes it (Disconnect), hands it out
// (ConnnectionObject), runs ad-hoc queries into disconnected recordsets on the
// application database or an outside file, records a login (LogInsert) and a report
// definition (RaportInsert), completes a combo box's text as the user types
// (Auto_Search), and upgrades an older database's schema and reference data.
//
// Creating a Connection replaces the thread's shared connection by a new, unopened one;
// the object itself holds nothing, and releasing it changes nothing. The library never
// calls these members itself. Every member works on the calling thread's connection.
//
// Login: application users live in Lista_Utilizatori with their passwords as salted
// hashes. The built-in default user (a setting, "pulvesto") gets its row at its first
// login with its initial password. A password stored in an older form (the text-cipher
// hexadecimal; the default user's initial password in clear) is accepted once and
// replaced by a hash at that login. A refused or failed Connect leaves no open
// connection behind; LogInsert records only the user of this thread's last successful
// Connect.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/auto_search_control.h"
#include "platform/ado/connection.h"
#include "platform/automation/variant.h"

namespace ado {
class Recordset;
}

namespace tarvelin {

// The type library that holds every public class of the business-object library.
inline constexpr std::string_view kTypeLibraryId = "{5FAB3462-30A8-4F62-9659-8D1F105ACC57}";

class Connection : public automation::Object {
  public:
    static constexpr std::string_view kClassId = "{E2338F0A-B170-47D9-8C26-EA379142CB47}";
    static constexpr std::string_view kInterfaceId = "{CE6A154F-FFF8-4DAF-8484-08125E550790}";

    // Opening text of every connection string the class builds (provider settings that
    // the data layer ignores, kept as the peers of the files know them).
    static constexpr std::string_view kProviderText =
        "Provider=Microsoft.Jet.OLEDB.4.0;Mode=Share Deny None;Extended Properties=\"\";Jet "
        "OLEDB:Registry Path=\"\";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=0;Jet "
        "OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New "
        "Database Password=\"\";Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt "
        "Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact "
        "Without Replica Repair=False;Jet OLEDB:SFP=False;Persist Security Info=True";

    // Replaces this thread's shared connection by a new, unopened one.
    Connection();

    // The shared connection itself (created unopened when empty).
    std::shared_ptr<ado::Connection> ConnnectionObject() const;

    // Runs the caller's query on the application database into a client-side, static,
    // disconnected recordset positioned on its first row; nullptr when it has no row.
    // Errors of the query reach the caller as the data layer raised them.
    std::shared_ptr<ado::Recordset> RecordsetObject(const std::string& pStrSQL);
    // The same on an outside database file, opened with the default workgroup account of
    // the workgroup file mstrMyFisierMdwAccess; the private connection ends before return.
    std::shared_ptr<ado::Recordset> RecordsetExternObject(const std::string& pStrSQL,
                                                          const std::string& pFisierExtern,
                                                          const std::string& mstrMyFisierMdwAccess);

    // Type-ahead completion of a combo box: called with each key pressed in obj1, it edits
    // the control's text and selection and sets KeyAscii to 0 when it handled the key.
    // The typed text is matched as a case-insensitive prefix of the ListField values of
    // rs, searched from its first row (rs is left on the row found, or at its end).
    void Auto_Search(int16_t& KeyAscii, AutoSearchControl& obj1, ado::Recordset& rs,
                     const std::string& sStr);

    // Opens the shared connection on the application database vstrDataSource with the
    // workgroup file vstrSystemDataBase and its account vstrUser / vstrPassord, then logs
    // the application user vstrUserLogin in with vstrPassordLogin and writes its
    // IdUtilizator into vIdUtilizator. True, or raises: 0x80040002 "Utilizator nepermis!",
    // 0x80040003 (wrong password), 0x80040004 (the default user's first login with
    // another password), or the underlying number with the general connection message.
    // vstrPath is accepted and not used. On failure vIdUtilizator is unchanged and the
    // shared connection is closed and dropped.
    bool Connect(const std::string& vstrDataSource, const std::string& vstrSystemDataBase,
                 const std::string& vstrUser, const std::string& vstrPassord,
                 const std::string& vstrUserLogin, const std::string& vstrPassordLogin,
                 int32_t& vIdUtilizator, const std::string& vstrPath,
                 int32_t CursorLocation = ado::adUseServer);
    // Closes and drops the shared connection, ignoring every error; always false.
    bool Disconnect();
    // Adds a login-log row for the user, who must be the one this thread's last successful
    // Connect logged in (else 0x80040002 "Utilizator nepermis!"). True, or raises.
    bool LogInsert(int32_t& vIdUtilizator);
    // Adds a report definition unless one of that name exists (which stays unchanged).
    // True, or raises.
    bool RaportInsert(const std::string& pDenRaport, int16_t pIdParinte,
                      const std::string& pTipRaport, const std::string& pParametrii,
                      const std::string& pLocatie);

    // Schema upgrade. Adds the index "ix_CNP" over Pacient_Fisa.CNP and the unique index
    // "CU_CodCategorieAsigurat" over Lista_CategorieAsiguratCNAS.CodCategorieAsigurat
    // where missing. Only an unopened connection or a missing table is raised; a failure
    // to create an index is silent. Answers Empty.
    automation::Variant CreateIndexesAdox();
    // ALTER TABLE pTable ADD COLUMN pNameField pTypeField [Not] Null [Default pDefaultValue].
    // Names must be plain identifiers, the type a Jet column type and the default a
    // single literal (a text default carries its own quotes); anything else, and every
    // failure of the statement, is silently ignored. An Empty default means none.
    void AddField(const std::string& pTable, const std::string& pNameField,
                  const std::string& pTypeField, bool pAllowNull,
                  const automation::Variant& pDefaultValue = {});
    // The same with ALTER COLUMN: the column takes the new type and nullability.
    void AlterField(const std::string& pTable, const std::string& pNameField,
                    const std::string& pTypeField, bool pAllowNull,
                    const automation::Variant& pDefaultValue = {});
    // Replaces the SQL text of the stored query pQueryName. An unopened connection or an
    // absent query is raised; a failure to store the text is silent.
    void EditQuery(const std::string& pQueryName, const std::string& pQueryText);

    // Reference-data upgrades, each in one transaction of its own: True, or the error is
    // raised and nothing of the call stays written.
    // The 36 insured-person categories: missing ones added, rows without a code completed.
    bool CategorieAsigurat_Update();
    // New names of eleven procedures found by CodProcedura2011; nothing added.
    bool Proceduri_Update();
    // The 31 day-case service types: missing ones added, every listed one renamed.
    bool TipServiciu_Update();

  private:
    void AlterTable(std::string_view verb, const std::string& pTable, const std::string& pNameField,
                    const std::string& pTypeField, bool pAllowNull,
                    const automation::Variant& pDefaultValue);
};

// The statement AddField (verb "ADD") or AlterField (verb "ALTER") runs, or nothing when
// an argument does not pass the checks.
std::optional<std::string> AlterTableStatement(std::string_view verb, const std::string& pTable,
                                               const std::string& pNameField,
                                               const std::string& pTypeField, bool pAllowNull,
                                               const automation::Variant& pDefaultValue);

}  // namespace tarvelin
