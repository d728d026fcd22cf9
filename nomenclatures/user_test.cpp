// Users and their login log: hashed passwords, and a child collection that only Delete
// and UnDelete make dirty.
#include <memory>
#include <string>
#include <vector>

#include "core/password_hash.h"
#include "nomenclatures/nomenclatures_test_fixture.h"
#include "nomenclatures/user.h"
#include "nomenclatures/user_s.h"

namespace nomenclatures_test {
namespace {

using automation::Variant;
using tarvelin::User;

// Also the key under which the broken rule is looked up in Errors.
constexpr const char* kPasswordRule =
    "Parola utilizator trebuie completata cu un sir de maxim 10 caractere!";

class UserTest : public NomenclaturesTest {
  protected:
    static std::shared_ptr<User> NewUser(const std::string& name, const std::string& password) {
        auto u = std::make_shared<User>();
        u->DenUtilizator(name);
        u->Parola(password);
        return u;
    }
    // Reads the raw stored column, bypassing User, which never gives the password out.
    std::string StoredPassword(int32_t id) {
        return automation::CStr(Scalar("SELECT Parola FROM Lista_Utilizatori WHERE IdUtilizator=" +
                                       std::to_string(id)));
    }
    // Three logins of the user: 5 March 2009 14:07:09 and two later ones.
    void AddLogins(int32_t id) {
        const std::string user = std::to_string(id);
        // The first moment is day 39877 plus 50829 seconds out of 86400; 39878.5 and 39879.25 read
        // back as 06.03.2009 12:00:00 and 07.03.2009 06:00:00.
        Exec("INSERT INTO Lista_Utilizatori___Access (IdUtilizator, DataLogin) VALUES (" + user +
             ", 39877 + (14 * 3600 + 7 * 60 + 9) / 86400.0), (" + user + ", 39878.5), (" + user +
             ", 39879.25)");
    }
};

TEST_F(UserTest, PasswordsAreStoredAsHashesAndNeverReadBack) {
    // Leading, inner and trailing blanks are kept, so only the exact text verifies.
    auto u = NewUser("ana", " pa ss ");
    ASSERT_TRUE(u->Save());
    const std::string stored = StoredPassword(u->IdUtilizator());
    EXPECT_TRUE(tarvelin::IsPasswordHash(stored));
    EXPECT_TRUE(tarvelin::VerifyPassword(stored, " pa ss "));  // blanks and all
    EXPECT_FALSE(tarvelin::VerifyPassword(stored, "pa ss"));

    User loaded;
    ASSERT_TRUE(loaded.Load(u->IdUtilizator()));
    EXPECT_EQ(loaded.DenUtilizator(), "ana");
    EXPECT_EQ(loaded.Parola(), "");
    // Valid although Parola is empty, because HasStoredPassword was set from the stored column.
    EXPECT_TRUE(loaded.IsValid());
    lintemor::ModelLinie& line = loaded;
    // Field 2 is the custom control ctlParola registered after ctlDenUtilizator; its cell comes
    // from CustomCell, which gives "".
    EXPECT_EQ(line.GetFieldName(2), "ctlParola");
    EXPECT_EQ(line.GetData(1), Variant("ana"));
    EXPECT_EQ(line.GetData(2), Variant(std::string()));
    EXPECT_EQ(line.GetDataByName("Parola"), Variant(std::string()));

    // Saved without a new password, the stored hash stays; a password set is hashed anew.
    loaded.DenUtilizator("ana maria");
    ASSERT_TRUE(loaded.Save());
    // Unchanged because Parola was empty and the row was not being inserted, so WriteRow wrote no
    // hash.
    EXPECT_EQ(StoredPassword(u->IdUtilizator()), stored);
    // Setting the password by name marks the user dirty but still shows "" in the cell.
    line.SetDataByName("Parola", Variant("nou"), true);
    EXPECT_TRUE(loaded.IsDirty());
    EXPECT_EQ(line.GetData(2), Variant(std::string()));
    ASSERT_TRUE(loaded.Save());
    EXPECT_TRUE(tarvelin::VerifyPassword(StoredPassword(u->IdUtilizator()), "nou"));

    // A listed user has a password stored, so its rule holds; a user without one breaks it.
    Exec("INSERT INTO Lista_Utilizatori (DenUtilizator, Parola) VALUES ('fara', NULL)");
    // Sorted descending, "fara" comes before "ana maria", so item 1 below is the user stored with
    // a NULL password.
    auto list = User().LoadList("ORDER BY a.DenUtilizator DESC");
    ASSERT_EQ(list->Count(), 2);
    auto listed = list->Item(Variant(":" + std::to_string(u->IdUtilizator())));
    EXPECT_EQ(listed->Parola(), "");
    EXPECT_TRUE(listed->IsValid());
    EXPECT_FALSE(list->Item(Variant(int32_t{1}))->IsValid());
    EXPECT_NE(list->Item(Variant(int32_t{1}))->Errors()->Item(Variant(kPasswordRule)), nullptr);
    // The clause is appended after "FROM Lista_Utilizatori a", so it may use the alias a.
    EXPECT_EQ(User().LoadList("WHERE a.IdUtilizator=" + std::to_string(u->IdUtilizator()))->Count(),
              1);
}

TEST_F(UserTest, RulesAndDuplicateNames) {
    User u;
    // A fresh user breaks both rules: the name is empty, and no password is either set or stored.
    EXPECT_EQ(u.Errors()->Count(), 2);
    u.DenUtilizator("ion");
    u.Parola("12345678901");
    EXPECT_FALSE(u.IsValid());
    ASSERT_TRUE(u.Save());  // rules never block
    // Exactly 10 characters passes, since only a length above 10 breaks the rule.
    u.Parola("1234567890");
    EXPECT_TRUE(u.IsValid());

    // Differs from "ion" only in case, yet the save is refused with the duplicate-name message
    // from Describe.
    auto twin = NewUser("ION", "x");
    const Raised raised = RaisedBy([&] { twin->Save(); });
    EXPECT_EQ(raised.number, automation::errors::kProviderError);
    EXPECT_EQ(raised.description,
              "Utilizatorul cu acest nume a fost introdus anterior in baza de date. Incarcati "
              "acest utilizator si editati informatiile despre el sau renuntati la operatia de "
              "salvare in baza de date!");
    // The failed save leaves the twin new and the table with only the first user.
    EXPECT_TRUE(twin->IsNew());
    EXPECT_EQ(CountOf("Lista_Utilizatori"), 1);

    User missing;
    // A missing id loads nothing and leaves the object new, with both rules still broken.
    EXPECT_FALSE(missing.Load(999));
    EXPECT_TRUE(missing.IsNew());
    EXPECT_EQ(missing.Errors()->Count(), 2);
}

TEST_F(UserTest, TheLoginLogLoadsKeyedAndChangesOnlyByDeletion) {
    auto u = NewUser("ana", "p");
    ASSERT_TRUE(u->Save());
    AddLogins(u->IdUtilizator());

    User loaded;
    // Loaded without children, the login collection is empty.
    ASSERT_TRUE(loaded.Load(u->IdUtilizator(), false));
    EXPECT_EQ(loaded.UserAccesS()->Count(), 0);
    ASSERT_TRUE(loaded.Load(u->IdUtilizator()));
    auto log = loaded.UserAccesS();
    ASSERT_EQ(log->Count(), 3);
    // Rows are keyed ":1" to ":3" in the order the database returned them.
    auto first = log->Item(Variant(":1"));
    EXPECT_EQ(first->DataLogin(), "05.03.2009 14:07:09");
    EXPECT_EQ(log->Item(Variant(":2"))->DataLogin(), "06.03.2009 12:00:00");
    lintemor::ModelLinii& grid = *log;
    EXPECT_EQ(grid.GetFieldCount(), 1);
    EXPECT_EQ(grid.GetFieldName(1), "ctlDataLogin");
    EXPECT_EQ(grid.GetData(1, 1), Variant("05.03.2009 14:07:09"));

    // The grid cannot change a login; its new record stays clean and is never written.
    grid.SetData(1, 1, Variant("01.01.2020 00:00:00"), true);
    EXPECT_EQ(first->DataLogin(), "05.03.2009 14:07:09");
    // Row 4 is past the last of the three, so the grid adds a new record instead of changing one.
    grid.SetData(1, 4, Variant("x"), true);
    EXPECT_EQ(log->Count(), 4);
    EXPECT_FALSE(log->Item(Variant(":4"))->IsDirty());
    EXPECT_FALSE(loaded.IsDirty());

    // Deleted and undeleted: written back as it was.
    grid.Delete(1);
    // Deleting a child row makes its parent user dirty.
    EXPECT_TRUE(loaded.IsDirty());
    grid.UnDelete(1);
    grid.Delete(2);
    // Row 1 was undeleted and is written back unchanged, and row 2 is removed; the collection
    // object is then reloaded in place, so ":2" now holds the third login.
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(CountOf("Lista_Utilizatori___Access"), 2);
    ASSERT_EQ(log->Count(), 2);  // loaded again, keyed ":1" to ":n"
    EXPECT_EQ(loaded.UserAccesS(), log);
    EXPECT_EQ(loaded.UserAccesS()->Item(Variant(":1"))->DataLogin(), "05.03.2009 14:07:09");
    EXPECT_EQ(loaded.UserAccesS()->Item(Variant(":2"))->DataLogin(), "07.03.2009 06:00:00");
}

TEST_F(UserTest, DeletingAUserTakesItsLoadedLoginsWithIt) {
    auto u = NewUser("ana", "p");
    ASSERT_TRUE(u->Save());
    AddLogins(u->IdUtilizator());
    User loaded;
    ASSERT_TRUE(loaded.Load(u->IdUtilizator()));
    // The copy carries the loaded logins and is valid through the stored password.
    auto copy = loaded.CopyMe();
    EXPECT_EQ(copy->UserAccesS()->Count(), 3);
    EXPECT_TRUE(copy->IsValid());

    loaded.Delete();
    ASSERT_TRUE(loaded.Save());
    // Saving the deleted user also removed its three loaded logins.
    EXPECT_EQ(CountOf("Lista_Utilizatori___Access"), 0);
    EXPECT_EQ(CountOf("Lista_Utilizatori"), 0);
    EXPECT_FALSE(loaded.IsNew());
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_FALSE(loaded.IsDeleted());

    // A user that was never stored and is deleted saves as a no-op that reports success.
    auto never = NewUser("nou", "p");
    never->Delete();
    EXPECT_TRUE(never->Save());
    EXPECT_EQ(CountOf("Lista_Utilizatori"), 0);
}

// No login row is written under a user that has no stored row: not through a user that was
// never stored and is deleted, nor by a row saved on its own.
TEST_F(UserTest, NoLoginIsWrittenUnderAUserThatIsNotStored) {
    auto u = NewUser("nou", "p");
    u->Delete();
    // A login added under a deleted, never-stored user is dropped by the save rather than written.
    auto login = u->UserAccesS()->Add(0, 0, "05/03/2009", ":1");
    login->UnDelete();  // a row to write
    ASSERT_TRUE(u->Save());
    EXPECT_EQ(CountOf("Lista_Utilizatori"), 0);
    EXPECT_EQ(CountOf("Lista_Utilizatori___Access"), 0);
    EXPECT_EQ(u->UserAccesS()->Count(), 0);

    // A collection with no user behind it: the row's save raises a business error and writes
    // nothing.
    auto alone = tarvelin::UserAccesS().Add(0, 0, "05/03/2009", ":1");
    alone->UnDelete();
    const Raised e = RaisedBy([&] { alone->Save(); });
    EXPECT_EQ(e.number, automation::errors::kBusiness);
    EXPECT_EQ(e.description,
              "Randul nu poate fi salvat: documentul parinte nu este salvat in baza de date!");
    EXPECT_EQ(CountOf("Lista_Utilizatori___Access"), 0);
}

}  // namespace
}  // namespace nomenclatures_test
