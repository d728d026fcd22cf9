// A load reads one state of the database: the header, its rows and its related rows under
// one read snapshot, which never outlives the load and never hides a caller's transaction.
#include <functional>
#include <memory>
#include <string>

#include "nomenclatures/nomenclatures_test_fixture.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital_filtrat1.h"

namespace nomenclatures_test {
namespace {

using automation::Variant;
using tarvelin::SpitalFiltrat1;

// A hospital that runs `afterHeader` once its own row is read, before its wards.
class InterruptedHospital : public SpitalFiltrat1 {
  public:
    std::function<void()> afterHeader;

  protected:
    void ReadRow(ado::Recordset& rs) override {
        SpitalFiltrat1::ReadRow(rs);
        if (afterHeader) afterHeader();
    }
};

class LoadSnapshotTest : public NomenclaturesTest {
  protected:
    void SetUp() override {
        NomenclaturesTest::SetUp();
        Exec("INSERT INTO Lista_Sectii VALUES ('1', 'Chirurgie', -1), ('2', 'Pediatrie', 0)");
        SpitalFiltrat1 h;
        h.CodSpital("123");
        h.DenSpital("Spitalul 1");
        h.CUI("RO1");
        h.IdJudet(12);
        h.NumarPaturi(1);  // every save below sets it to the ward count
        h.SectiiFiltrat()->Add(0, 0, 1, "", "", 1, -1, "", false, 3, "", ":1");
        ASSERT_TRUE(h.Save());
        id = h.IdSpital();
    }
    // Another process's save: a second ward, and the header's count with it.
    void OtherSave(ado::Connection& other) {
        other.ExecuteNative("BEGIN IMMEDIATE");
        other.ExecuteNative(
            "INSERT INTO Lista_Sectii___Filtrat (IdSpital, CodSectie, NumarSectie, IdTipSectie) "
            "VALUES (" +
            std::to_string(id) + ", '2', 1, 3)");
        other.ExecuteNative("UPDATE Lista_Spitale___Filtrat SET NumarPaturi=2");
        other.ExecuteNative("COMMIT");
    }

    int32_t id = 0;
};

TEST_F(LoadSnapshotTest, TheHeaderAndItsRowsComeFromOneState) {
    auto other = db->Open();
    InterruptedHospital h;
    h.afterHeader = [&] { OtherSave(*other); };
    ASSERT_TRUE(h.Load(id));
    EXPECT_EQ(h.NumarPaturi(), 1);
    EXPECT_EQ(h.SectiiFiltrat()->Count(), 1);
    EXPECT_EQ(tarvelin::SharedConnection()->TransactionLevel(), 0);

    // The snapshot ended with the load: the next load sees the other save.
    h.afterHeader = nullptr;
    ASSERT_TRUE(h.Load(id));
    EXPECT_EQ(h.NumarPaturi(), 2);
    EXPECT_EQ(h.SectiiFiltrat()->Count(), 2);
}

TEST_F(LoadSnapshotTest, InsideACallersTransactionTheLoadReadsWithinIt) {
    auto conn = tarvelin::SharedConnection();
    conn->BeginTrans();
    Exec(
        "INSERT INTO Lista_Sectii___Filtrat (IdSpital, CodSectie, NumarSectie, IdTipSectie) "
        "VALUES (" +
        std::to_string(id) + ", '2', 1, 3)");
    SpitalFiltrat1 h;
    ASSERT_TRUE(h.Load(id));
    EXPECT_EQ(h.SectiiFiltrat()->Count(), 2);
    EXPECT_EQ(conn->TransactionLevel(), 1);
    conn->RollbackTrans();
}

TEST_F(LoadSnapshotTest, AFailingLoadEndsItsSnapshot) {
    InterruptedHospital h;
    h.afterHeader = [] { automation::RaiseError(5, "interrupted"); };
    EXPECT_EQ(RaisedBy([&] { h.Load(id); }).description, "interrupted");

    auto other = db->Open();
    OtherSave(*other);
    h.afterHeader = nullptr;
    ASSERT_TRUE(h.Load(id));
    EXPECT_EQ(h.SectiiFiltrat()->Count(), 2);
    auto conn = tarvelin::SharedConnection();
    conn->BeginTrans();  // no read transaction is left open under it
    conn->CommitTrans();
}

}  // namespace
}  // namespace nomenclatures_test
