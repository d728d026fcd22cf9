// The shared procedures that read nomenclature tables through the shared connection.
#include "core/core_test_fixture.h"

namespace {

using core_test::RaisedBy;

class Lookups : public core_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ConnectDefault();
    }
};

TEST_F(Lookups, GetMedicSpecialitate) {
    Native(
        "INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) VALUES "
        "(1, 'A', 'P1', 12), (2, 'B', 'P2', NULL)");
    EXPECT_EQ(12, tarvelin::GetMedicSpecialitate(1));
    EXPECT_EQ(-1, tarvelin::GetMedicSpecialitate(2));
    EXPECT_EQ(-1, tarvelin::GetMedicSpecialitate(3));
}

TEST_F(Lookups, DescribeSectie) {
    Native(
        "INSERT INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Cardiologie'), "
        "('2020', NULL)");
    EXPECT_EQ("Cardiologie -- 2 -- 1010", tarvelin::DescribeSectie("1010", "2"));
    EXPECT_EQ(" -- 1 -- 2020", tarvelin::DescribeSectie("2020", "1"));
    EXPECT_EQ("", tarvelin::DescribeSectie("9999", "2"));
    EXPECT_EQ("", tarvelin::DescribeSectie("x' OR '1'='1", "2"));  // a code, never SQL
}

TEST_F(Lookups, NoImplicitSpital) {
    EXPECT_TRUE(tarvelin::NoImplicitSpital());
    Native(
        "INSERT INTO Lista_Spitale___Filtrat (CodSpital, DenSpital, Implicit) VALUES "
        "('1', 'A', 0)");
    EXPECT_TRUE(tarvelin::NoImplicitSpital());
    Native(
        "INSERT INTO Lista_Spitale___Filtrat (CodSpital, DenSpital, Implicit) VALUES "
        "('2', 'B', -1)");
    EXPECT_FALSE(tarvelin::NoImplicitSpital());
}

TEST_F(Lookups, GetIdByCodeAcceptsOnlyTheListedColumns) {
    Native("INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic) VALUES (42, 'A00.1')");
    Native(
        "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura) VALUES "
        "(7, 'C00101', 'K1')");
    EXPECT_EQ(42,
              tarvelin::GetIdByCode("Lista_Diagnostice", "IdDiagnostic", "CodDiagnostic", "A00.1"));
    EXPECT_EQ(
        7, tarvelin::GetIdByCode("Lista_Proceduri", "IdProcedura", "CodProcedura2011", "C00101"));
    EXPECT_EQ(7, tarvelin::GetIdByCode("Lista_Proceduri", "IdProcedura", "CodProcedura", "K1"));
    EXPECT_EQ(0,
              tarvelin::GetIdByCode("Lista_Diagnostice", "IdDiagnostic", "CodDiagnostic", "Z99"));
    EXPECT_EQ(0, tarvelin::GetIdByCode("Lista_Diagnostice", "IdDiagnostic", "CodDiagnostic",
                                       "x' OR '1'='1"));
    EXPECT_EQ(automation::errors::kInvalidProcedureCall,
              RaisedBy([] {
                  tarvelin::GetIdByCode("Lista_Utilizatori", "IdUtilizator", "Parola", "x");
              }).number);
}

TEST_F(Lookups, FailuresReachTheCaller) {
    connection->Disconnect();
    EXPECT_NE(0, RaisedBy([] { tarvelin::GetMedicSpecialitate(1); }).number);
}

}  // namespace
