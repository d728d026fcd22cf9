// Connection: the shared connection's life, the login, the ad-hoc recordsets and the
// login and report records.
#include "core/connection.h"

#include <optional>

#include "cipher/cipher_factory.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "core/password_hash.h"
#include "core/transaction_scope.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/settings.h"
#include "platform/automation/strings.h"
#include "platform/com/thread_state.h"

namespace tarvelin {

namespace {

namespace errors = automation::errors;

constexpr std::string_view kUserRefused = "Utilizator nepermis!";
constexpr std::string_view kWrongPassword = "Parola pentru utilizatorul introdus nu este corecta!";
constexpr std::string_view kDefaultUserFirstPassword =
    "Parola pentru utilizatorul implicit trebuie sa fie initial pulvesto!";
// Once the installation sets an initial password of its own, the message names none: it
// would show that secret to whoever mistypes.
constexpr std::string_view kDefaultUserNotInitialPassword =
    "Parola pentru utilizatorul implicit nu este parola initiala!";
constexpr std::string_view kConnectFailed =
    "Eroare la conectarea la baza de date (Cale baza incorecta, parola gresita, utilizator "
    "nepermis).";

// The user that this thread's last successful Connect logged in; none after a failed
// Connect, a Disconnect or a new Connection.
std::optional<int32_t>& LoggedInUser() {
    thread_local std::optional<int32_t> user;
    return user;
}

// Lets go of this thread's shared connection (it closes when no one else holds it).
void ReleaseSharedConnection() noexcept {
    com::CurrentThreadState().SharedConnection.reset();
    LoggedInUser().reset();
}

// Closes and drops this thread's shared connection, ignoring every error.
void DropSharedConnection() noexcept {
    auto& slot = com::CurrentThreadState().SharedConnection;
    if (slot) {
        try {
            slot->Close();
        } catch (...) {
        }
    }
    slot.reset();
    LoggedInUser().reset();
}

// The provider text followed by the given keys, each value quoted as the connection
// string syntax needs, so that no value can add or change a key.
std::string BuildConnectionString(
    std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    std::string text(Connection::kProviderText);
    for (const auto& [key, value] : pairs) {
        text += ';';
        text += key;
        text += '=';
        text += ado::QuoteConnectionStringValue(value);
    }
    return text;
}

// The data layer skips the account check when no workgroup file is named; the system
// always names one, so an empty name is a missing workgroup file, never a pass.
void RequireWorkgroupFile(const std::string& path) {
    if (path.empty())
        RaiseError(errors::kProviderError, std::string(ado::texts::kWorkgroupMissing));
}

// Whether the typed password matches the stored one; `rehash` tells that the stored value
// is in an older form, to be replaced by a hash.
bool PasswordMatches(const automation::Variant& storedValue, const std::string& typed,
                     bool defaultUser, bool& rehash) {
    rehash = false;
    if (storedValue.IsNull()) return false;
    const std::string stored = storedValue.ToString();
    if (IsPasswordHash(stored)) return VerifyPassword(stored, typed);
    const auto& settings = automation::Settings::Get();
    // The default user's row as its first login wrote it in the older form.
    if (defaultUser && stored == typed && typed == settings.DefaultUserPassword()) {
        rehash = true;
        return true;
    }
    // The text-cipher form.
    auto cipher = brenthal::CreateCriptareDecriptare();
    const std::string encrypted =
        automation::Trim(cipher->Encrypt(typed, settings.TextCipherKey()));
    rehash = stored == encrypted;
    return rehash;
}

// The row's older form stays in the write-ahead log and, until a checkpoint, in the
// database file's old page; the checkpoint moves the zeroed page (secure deletion) into
// the file and empties the log. Another connection's open read may make it wait or stop
// short; the next checkpoint finishes it, so the login does not fail for it.
void CheckpointReplacedPassword(ado::Connection& connection) {
    try {
        connection.ExecuteNative("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const automation::AutomationError&) {
    }
}

}  // namespace

Connection::Connection() {
    ReleaseSharedConnection();
    com::CurrentThreadState().SharedConnection = std::make_shared<ado::Connection>();
}

std::shared_ptr<ado::Connection> Connection::ConnnectionObject() const {
    return SharedConnection();
}

std::shared_ptr<ado::Recordset> Connection::RecordsetObject(const std::string& pStrSQL) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->ActiveConnection(SharedConnection());
    rs->CursorLocation(ado::adUseClient);
    rs->CursorType(ado::adOpenStatic);
    rs->Source(pStrSQL);
    rs->Open();
    rs->ActiveConnection(std::shared_ptr<ado::Connection>());
    if (rs->Bof() && rs->Eof()) return nullptr;
    return rs;
}

std::shared_ptr<ado::Recordset> Connection::RecordsetExternObject(
    const std::string& pStrSQL, const std::string& pFisierExtern,
    const std::string& mstrMyFisierMdwAccess) {
    RequireWorkgroupFile(mstrMyFisierMdwAccess);
    const auto& settings = automation::Settings::Get();
    auto rs = std::make_shared<ado::Recordset>();
    rs->ActiveConnection(BuildConnectionString({
        {"User ID", settings.WorkgroupDefaultAccount()},
        {"Password", settings.WorkgroupDefaultPassword()},
        {"Data Source", pFisierExtern},
        {"Jet OLEDB:System database", mstrMyFisierMdwAccess},
    }));
    rs->CursorLocation(ado::adUseClient);
    rs->CursorType(ado::adOpenStatic);
    rs->LockType(ado::adLockOptimistic);
    rs->Source(pStrSQL);
    rs->Open();
    rs->ActiveConnection(
        std::shared_ptr<ado::Connection>());  // ends the recordset's own connection
    if (rs->Bof() && rs->Eof()) return nullptr;
    return rs;
}

bool Connection::Connect(const std::string& vstrDataSource, const std::string& vstrSystemDataBase,
                         const std::string& vstrUser, const std::string& vstrPassord,
                         const std::string& vstrUserLogin, const std::string& vstrPassordLogin,
                         int32_t& vIdUtilizator, const std::string& /*vstrPath*/,
                         int32_t CursorLocation) {
    try {
        RequireWorkgroupFile(vstrSystemDataBase);
        auto connection = SharedConnection();
        connection->CursorLocation(CursorLocation);
        connection->Open(BuildConnectionString({
            {"User ID", vstrUser},
            {"Password", vstrPassord},
            {"Data Source", vstrDataSource},
            {"Jet OLEDB:System database", vstrSystemDataBase},
        }));

        const auto& settings = automation::Settings::Get();
        const bool defaultUser = vstrUserLogin == settings.DefaultUser();
        bool rehashed = false;
        auto rs = std::make_shared<ado::Recordset>();
        // The name is bound; the column ignores case, as Jet's comparison did.
        rs->Open(
            "SELECT a.IdUtilizator, a.DenUtilizator, a.Parola FROM Lista_Utilizatori a Where "
            "a.DenUtilizator=?",
            connection, ado::adOpenDynamic, ado::adLockOptimistic,
            {automation::Variant(vstrUserLogin)});
        if (rs->Bof() && rs->Eof()) {
            if (!defaultUser) RaiseError(errors::kLogin2, std::string(kUserRefused));
            if (vstrPassordLogin != settings.DefaultUserPassword())
                RaiseError(errors::kLogin4, std::string(settings.DefaultUserPassword() == "pulvesto"
                                                            ? kDefaultUserFirstPassword
                                                            : kDefaultUserNotInitialPassword));
            rs->AddNew();
            rs->Fields("DenUtilizator") = vstrUserLogin;
            rs->Fields("Parola") = HashPassword(vstrPassordLogin);
            rs->Update();
        } else {
            if (!PasswordMatches(rs->Fields("Parola").Value(), vstrPassordLogin, defaultUser,
                                 rehashed))
                RaiseError(errors::kLogin3, std::string(kWrongPassword));
            if (rehashed) {
                rs->Fields("Parola") = HashPassword(vstrPassordLogin);
                rs->Update();
            }
        }
        const int32_t id = rs->Fields("IdUtilizator").Value().ToLong();
        rs->Close();
        if (rehashed) CheckpointReplacedPassword(*connection);
        vIdUtilizator = id;
        LoggedInUser() = id;
        return true;
    } catch (...) {
        CaughtError error = CurrentError();
        // A refused login leaves no open connection behind.
        DropSharedConnection();
        const bool own = error.number == errors::kBusiness || error.number == errors::kLogin2 ||
                         error.number == errors::kLogin3 || error.number == errors::kLogin4;
        KeepAndRaise(error.number,
                     own ? std::move(error.description) : std::string(kConnectFailed));
    }
}

bool Connection::Disconnect() {
    DropSharedConnection();
    return false;
}

bool Connection::LogInsert(int32_t& vIdUtilizator) {
    return WithHandler([&] {
        TransactionScope transaction(true);
        if (LoggedInUser() != vIdUtilizator) RaiseError(errors::kLogin2, std::string(kUserRefused));
        // The log's own key and login time come from the table.
        SharedConnection()->Execute(
            "INSERT INTO Lista_Utilizatori___Access (IdUtilizator) VALUES (?)",
            {automation::Variant(vIdUtilizator)});
        transaction.Commit();
        return true;
    });
}

bool Connection::RaportInsert(const std::string& pDenRaport, int16_t pIdParinte,
                              const std::string& pTipRaport, const std::string& pParametrii,
                              const std::string& pLocatie) {
    return WithHandler([&] {
        TransactionScope transaction(true);
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(
            "SELECT a.DenRaport, a.IdParinte, a.TipRaport, a.Parametrii, a.Locatie FROM "
            "Rapoarte a Where a.Denraport=?",
            SharedConnection(), ado::adOpenKeyset, ado::adLockOptimistic,
            {automation::Variant(pDenRaport)});
        if (rs->Eof()) {
            rs->AddNew();
            rs->Fields("DenRaport") = pDenRaport;
            rs->Fields("IdParinte") = pIdParinte;
            rs->Fields("TipRaport") = pTipRaport;
            rs->Fields("Parametrii") = pParametrii;
            rs->Fields("Locatie") = pLocatie;
            rs->Update();
        }
        rs->Close();
        transaction.Commit();
        return true;
    });
}

}  // namespace tarvelin
