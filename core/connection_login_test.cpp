// Connect, Disconnect, LogInsert and the life of the shared connection.
#include <fstream>
#include <sstream>
#include <thread>

#include "cipher/cipher_factory.h"
#include "core/core_test_fixture.h"
#include "platform/automation/internal/testing_hooks.h"
#include "platform/automation/settings.h"

namespace {

using core_test::RaisedBy;
namespace errors = automation::errors;

constexpr const char* kGeneral =
    "Eroare la conectarea la baza de date (Cale baza incorecta, parola gresita, utilizator "
    "nepermis).";

class Login : public core_test::CoreTest {
  protected:
    // Connects as `user` / `password`; vIdUtilizator starts at 77.
    core_test::Raised Connect(const std::string& user, const std::string& password, int32_t& id) {
        id = 77;
        return RaisedBy([&] {
            EXPECT_TRUE(connection->Connect(db->DatabasePath(), db->WorkgroupPath(), "pulvesto",
                                            "pulvesto", user, password, id, "unused"));
        });
    }
    core_test::Raised Connect(const std::string& user, const std::string& password) {
        int32_t id;
        return Connect(user, password, id);
    }
    void AddUser(const std::string& name, const automation::Variant& stored) {
        auto c = db->Open();
        c->Execute("INSERT INTO Lista_Utilizatori (DenUtilizator, Parola) VALUES (?, ?)",
                   {automation::Variant(name), stored});
    }
    automation::Variant StoredPassword(const std::string& name) {
        auto c = db->Open();
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open("SELECT Parola FROM Lista_Utilizatori WHERE DenUtilizator=?", c,
                 ado::adOpenForwardOnly, ado::adLockReadOnly, {automation::Variant(name)});
        return rs->Eof() ? automation::Variant() : rs->Fields(0).Value();
    }
    static std::string Encrypted(const std::string& password) {
        return brenthal::CreateCriptareDecriptare()->Encrypt(
            password, automation::Settings::Get().TextCipherKey());
    }
    // After a refused login the shared connection is closed and dropped.
    void ExpectNoOpenConnection() {
        EXPECT_EQ(ado::adStateClosed, connection->ConnnectionObject()->State());
    }
};

TEST_F(Login, DefaultUserFirstLoginCreatesItsRowWithAHash) {
    int32_t id;
    ASSERT_EQ(0, Connect("pulvesto", "pulvesto", id).number);
    EXPECT_GT(id, 0);
    EXPECT_EQ(ado::adStateOpen, connection->ConnnectionObject()->State());
    const automation::Variant stored = StoredPassword("pulvesto");
    EXPECT_TRUE(tarvelin::IsPasswordHash(stored.ToString())) << stored.ToString();

    connection->Disconnect();
    int32_t again;
    ASSERT_EQ(0, Connect("pulvesto", "pulvesto", again).number);
    EXPECT_EQ(id, again);
    EXPECT_EQ(1, automation::CLng(Scalar("SELECT Count(*) FROM Lista_Utilizatori")));
}

TEST_F(Login, RefusalsCarryTheirNumbersAndMessages) {
    AddUser("ion", automation::Variant(tarvelin::HashPassword("secret")));
    struct Case {
        const char* user;
        const char* password;
        int32_t number;
        const char* message;
    };
    const Case cases[] = {
        {"maria", "x", errors::kLogin2, "Utilizator nepermis!"},
        // Another case of the default name is not the default user.
        {"PULVESTO", "pulvesto", errors::kLogin2, "Utilizator nepermis!"},
        {"pulvesto", "Pulvesto", errors::kLogin4,
         "Parola pentru utilizatorul implicit trebuie sa fie initial pulvesto!"},
        {"ion", "Secret", errors::kLogin3, "Parola pentru utilizatorul introdus nu este corecta!"},
        {"ION", "wrong", errors::kLogin3, "Parola pentru utilizatorul introdus nu este corecta!"},
    };
    for (const Case& c : cases) {
        int32_t id;
        const auto raised = Connect(c.user, c.password, id);
        EXPECT_EQ(c.number, raised.number) << c.user;
        EXPECT_EQ(c.message, raised.description) << c.user;
        EXPECT_EQ(c.number, tarvelin::LastErrorNumber());
        EXPECT_EQ(c.message, tarvelin::LastErrorDescription());
        EXPECT_EQ(77, id) << "a failed login leaves the identifier as it was";
        ExpectNoOpenConnection();
    }
    // The default user got no row from its refused first login.
    EXPECT_TRUE(StoredPassword("pulvesto").IsEmpty());
}

TEST_F(Login, AnInitialPasswordOfTheInstallationIsNeverNamedToAWrongFirstLogin) {
    const std::string path = (db->Folder().Path() / "settings.txt").string();
    std::ofstream(path) << "default_user_password = s3cret\n";
    automation::LoadSettingsForTesting(path);
    struct Restore {
        ~Restore() { automation::ResetSettingsForTesting(); }
    } restore;
    const auto raised = Connect("pulvesto", "pulvesto");
    EXPECT_EQ(errors::kLogin4, raised.number);
    EXPECT_EQ("Parola pentru utilizatorul implicit nu este parola initiala!", raised.description);
    EXPECT_EQ(std::string::npos, raised.description.find("s3cret"));
    EXPECT_EQ(0, Connect("pulvesto", "s3cret").number);
}

TEST_F(Login, NameIsFoundWithoutRegardToCaseAndBoundAsText) {
    AddUser("Ion", automation::Variant(tarvelin::HashPassword("secret")));
    AddUser("O'Neil", automation::Variant(tarvelin::HashPassword("p'w")));
    EXPECT_EQ(0, Connect("ION", "secret").number);
    connection->Disconnect();
    EXPECT_EQ(0, Connect("O'Neil", "p'w").number);
    connection->Disconnect();
    EXPECT_EQ(errors::kLogin2, Connect("x' OR '1'='1", "secret").number);
}

TEST_F(Login, OlderStoredFormsAreAcceptedOnceThenReplacedByAHash) {
    const std::string hex = Encrypted("parola1");
    AddUser("ion", automation::Variant(hex));
    AddUser("ana", automation::Variant("clear"));  // an ordinary user's clear text never matches
    EXPECT_EQ(errors::kLogin3, Connect("ion", hex).number);
    EXPECT_EQ(0, Connect("ion", "parola1").number);
    EXPECT_TRUE(tarvelin::IsPasswordHash(StoredPassword("ion").ToString()));
    connection->Disconnect();
    EXPECT_EQ(0, Connect("ion", "parola1").number);
    connection->Disconnect();
    EXPECT_EQ(errors::kLogin3, Connect("ana", "clear").number);
}

TEST_F(Login, TheReplacedOlderFormIsGoneFromTheFiles) {
    const std::string hex = Encrypted("parola-veche");
    AddUser("ion", automation::Variant(hex));  // its connection's close puts it in the file
    auto reader = db->Open();                  // another process reading meanwhile
    ASSERT_EQ(0, Connect("ion", "parola-veche").number);
    for (const char* suffix : {"", "-wal"}) {
        std::stringstream bytes;
        bytes << std::ifstream(db->DatabasePath() + suffix, std::ios::binary).rdbuf();
        EXPECT_EQ(bytes.str().find(hex), std::string::npos) << "still in the file" << suffix;
    }
}

TEST_F(Login, DefaultUserOlderForms) {
    // Its initial password in clear, as an earlier first login stored it.
    AddUser("pulvesto", automation::Variant("pulvesto"));
    EXPECT_EQ(0, Connect("pulvesto", "pulvesto").number);
    EXPECT_TRUE(tarvelin::IsPasswordHash(StoredPassword("pulvesto").ToString()));
    connection->Disconnect();

    // The encrypted form: its password matches, the stored text itself does not.
    const std::string hex = Encrypted("nou");
    db->Open()->Execute("UPDATE Lista_Utilizatori SET Parola=? WHERE DenUtilizator='pulvesto'",
                        {automation::Variant(hex)});
    EXPECT_EQ(errors::kLogin3, Connect("pulvesto", hex).number);
    EXPECT_EQ(errors::kLogin3, Connect("pulvesto", "pulvesto").number);
    EXPECT_EQ(0, Connect("pulvesto", "nou").number);
}

TEST_F(Login, NullPasswordMatchesNothing) {
    AddUser("ion", automation::Variant(automation::Null));
    EXPECT_EQ(errors::kLogin3, Connect("ion", "").number);
}

TEST_F(Login, OtherFailuresKeepTheirNumberWithTheGeneralMessage) {
    // A wrong workgroup password, a missing database, a second open.
    int32_t id = 5;
    auto raised = RaisedBy([&] {
        connection->Connect(db->DatabasePath(), db->WorkgroupPath(), "pulvesto", "wrong",
                            "pulvesto", "pulvesto", id, "");
    });
    EXPECT_EQ(errors::kProviderError, raised.number);
    EXPECT_EQ(kGeneral, raised.description);
    EXPECT_EQ(kGeneral, tarvelin::LastErrorDescription());

    raised = RaisedBy([&] {
        connection->Connect(db->Folder().File("none.db"), db->WorkgroupPath(), "pulvesto",
                            "pulvesto", "pulvesto", "pulvesto", id, "");
    });
    EXPECT_EQ(kGeneral, raised.description);
    EXPECT_FALSE(std::filesystem::exists(db->Folder().File("none.db")));

    // No workgroup file named: the account would go unchecked.
    raised = RaisedBy([&] {
        connection->Connect(db->DatabasePath(), "", "pulvesto", "pulvesto", "pulvesto", "pulvesto",
                            id, "");
    });
    EXPECT_EQ(errors::kProviderError, raised.number);
    EXPECT_EQ(kGeneral, raised.description);

    ASSERT_EQ(0, Connect("pulvesto", "pulvesto").number);
    raised = Connect("pulvesto", "pulvesto");
    EXPECT_EQ(ado::errors::kObjectOpen, raised.number);
    EXPECT_EQ(kGeneral, raised.description);
    ExpectNoOpenConnection();
    EXPECT_EQ(5, id);
}

TEST_F(Login, ValuesCannotAddKeysToTheConnectionString) {
    // A password that would end its value and name another workgroup file.
    int32_t id = 0;
    const auto raised = RaisedBy([&] {
        connection->Connect(db->DatabasePath(), db->WorkgroupPath(), "pulvesto",
                            "x;Jet OLEDB:System database=", "pulvesto", "pulvesto", id, "");
    });
    EXPECT_EQ(kGeneral, raised.description);
    EXPECT_EQ(std::string::npos, connection->ConnnectionObject()->ConnectionString().find("x;"));
}

TEST_F(Login, DisconnectAndNewConnectionDropTheSharedConnection) {
    EXPECT_FALSE(connection->Disconnect());  // never opened
    EXPECT_FALSE(connection->Disconnect());
    ConnectDefault();
    auto opened = connection->ConnnectionObject();
    EXPECT_EQ(opened, Shared());
    EXPECT_FALSE(connection->Disconnect());
    EXPECT_EQ(ado::adStateClosed, opened->State());
    EXPECT_NE(opened, Shared());
    EXPECT_EQ(ado::adStateClosed, Shared()->State());

    ConnectDefault();
    tarvelin::Connection second;
    EXPECT_EQ(ado::adStateClosed, Shared()->State());
    EXPECT_NE(0, RaisedBy([&] { Shared()->Execute("SELECT 1"); }).number);
}

TEST_F(Login, EachThreadHasItsOwnSharedConnection) {
    ConnectDefault();
    std::thread([] {
        EXPECT_EQ(ado::adStateClosed, tarvelin::SharedConnection()->State());
        tarvelin::Connection other;  // replaces only this thread's connection
    }).join();
    EXPECT_EQ(ado::adStateOpen, Shared()->State());
}

TEST_F(Login, CursorLocationIsPassedToTheConnection) {
    int32_t id;
    connection->Connect(db->DatabasePath(), db->WorkgroupPath(), "pulvesto", "pulvesto", "pulvesto",
                        "pulvesto", id, "", ado::adUseClient);
    EXPECT_EQ(ado::adUseClient, Shared()->CursorLocation());
}

TEST_F(Login, LogInsertRecordsOnlyTheLoggedInUser) {
    int32_t none = 1;
    // Before any login: the transaction cannot begin on an unopened connection.
    EXPECT_EQ(ado::errors::kObjectClosed, RaisedBy([&] { connection->LogInsert(none); }).number);
    EXPECT_EQ(ado::errors::kObjectClosed, tarvelin::LastErrorNumber());

    int32_t id = ConnectDefault();
    EXPECT_TRUE(connection->LogInsert(id));
    EXPECT_TRUE(connection->LogInsert(id));
    int32_t other = id + 1;
    const auto raised = RaisedBy([&] { connection->LogInsert(other); });
    EXPECT_EQ(errors::kLogin2, raised.number);
    EXPECT_EQ("Utilizator nepermis!", raised.description);
    EXPECT_EQ(2, automation::CLng(Scalar("SELECT Count(*) FROM Lista_Utilizatori___Access "
                                         "WHERE IdUtilizator=" +
                                         std::to_string(id))));
    EXPECT_EQ(2, automation::CLng(Scalar("SELECT Count(*) FROM Lista_Utilizatori___Access "
                                         "WHERE DataLogin Is Not Null")));
    EXPECT_EQ(0, Shared()->TransactionLevel());

    // A refused login forgets the user, even when a connection is opened again.
    EXPECT_NE(0, RaisedBy([&] {
                     int32_t x;
                     connection->Connect(db->DatabasePath(), db->WorkgroupPath(), "pulvesto",
                                         "pulvesto", "pulvesto", "wrong", x, "");
                 }).number);
    Shared()->Open(db->ConnectionString());
    EXPECT_EQ(errors::kLogin2, RaisedBy([&] { connection->LogInsert(id); }).number);
}

}  // namespace
