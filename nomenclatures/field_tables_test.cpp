// Every editable class's table against its SQL: each query holds the columns of the
// fields the table declares it to read, so no load leaves a field blank unnoticed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/queries.h"
#include "nomenclatures/diagnostic.h"
#include "nomenclatures/diagnostic_s.h"
#include "nomenclatures/medic.h"
#include "nomenclatures/medici.h"
#include "nomenclatures/nomenclatures_test_fixture.h"
#include "nomenclatures/procedura.h"
#include "nomenclatures/procedura_s.h"
#include "nomenclatures/sectie_filtrat.h"
#include "nomenclatures/spital.h"
#include "nomenclatures/spital_filtrat1.h"
#include "nomenclatures/spitale.h"
#include "nomenclatures/spitale_filtrat1.h"
#include "nomenclatures/user.h"
#include "nomenclatures/user_acces.h"
#include "nomenclatures/user_s.h"

namespace nomenclatures_test {
namespace {

using automation::Variant;

// The stored columns of class C that its own-row query lacks.
template <class C>
std::vector<std::string> OwnRowLacks() {
    const auto& t = C::Particulars();
    auto rs = tarvelin::OpenReadOnly(t.ownRowSql, {Variant(0)});
    std::vector<std::string> missing;
    for (const auto& f : t.Fields())
        if (!f.column.empty() && tarvelin::FindColumn(*rs, f.column, f.columnHash) < 0)
            missing.push_back(std::string(t.className) + " own row: " + std::string(f.column));
    return missing;
}

// A doctor loaded by a query that forgot the stamp code.
class ForgetfulMedic : public tarvelin::Medic {
  public:
    bool LoadWithoutStampCode(int32_t id) {
        return LoadFrom(
            "SELECT a.IdMedic, a.DenMedic, a.IdSpecialitate FROM Lista_Medici a WHERE "
            "a.IdMedic=?",
            false, {Variant(id)});
    }
};

class FieldTablesTest : public NomenclaturesTest {
  protected:
    void SetUp() override {
        NomenclaturesTest::SetUp();
        Exec("INSERT INTO Lista_Specialitati VALUES (3, 'Cardiologie')");
        Exec(
            "INSERT INTO Lista_Medici (DenMedic, CodParafa, IdSpecialitate) VALUES ('Pop', "
            "'A1', 3)");
        Exec("INSERT INTO Lista_Judete VALUES (12, 'Cluj')");
        Exec("INSERT INTO Lista_Spitale VALUES ('123', 'Spitalul Judetean', 12)");
        Exec("INSERT INTO Lista_Sectii VALUES ('1', 'Chirurgie', -1)");
        Exec(
            "INSERT INTO Lista_Spitale___Filtrat (CodSpital, DenSpital, CUI) VALUES ('123', "
            "'Spitalul', 'RO1')");
        Exec(
            "INSERT INTO Lista_Sectii___Filtrat (IdSpital, CodSectie, NumarSectie) VALUES (1, "
            "'1', 1)");
        Exec("INSERT INTO Lista_Utilizatori (DenUtilizator) VALUES ('ana')");
        Exec(
            "INSERT INTO Lista_Utilizatori___Access (IdUtilizator) SELECT IdUtilizator FROM "
            "Lista_Utilizatori WHERE DenUtilizator='ana'");
        Exec("INSERT INTO Lista_Diagnostice___SubClase VALUES (10, 'Intestinale', 1)");
        Exec("INSERT INTO Lista_Diagnostice VALUES (100, 'A00', 'Holera', 10, 0, 0, 0)");
        Exec("INSERT INTO Lista_Proceduri___Blocuri VALUES (4, 'Bloc A', 1)");
        Exec("INSERT INTO Lista_Proceduri VALUES (2, 'C00102', 'X2', 'Doi', 4)");
    }
};

TEST_F(FieldTablesTest, EveryQueryReadsTheFieldsItsTableDeclares) {
    std::vector<std::string> missing;
    for (auto lacks : {OwnRowLacks<tarvelin::Medic>, OwnRowLacks<tarvelin::Spital>,
                       OwnRowLacks<tarvelin::SpitalFiltrat1>, OwnRowLacks<tarvelin::User>,
                       OwnRowLacks<tarvelin::SectieFiltrat>, OwnRowLacks<tarvelin::UserAcces>})
        for (auto& m : lacks()) missing.push_back(std::move(m));
    EXPECT_EQ(missing, std::vector<std::string>{});

    const int32_t user =
        automation::CLng(Scalar("SELECT IdUtilizator FROM Lista_Utilizatori WHERE "
                                "DenUtilizator='ana'"));
    // Each load finds its seeded row; a query without a declared field would raise.
    const std::pair<const char*, std::function<bool()>> loads[] = {
        {"Medic.Load", [] { return tarvelin::Medic().Load(1); }},
        {"Medic.LoadList", [] { return tarvelin::Medic().LoadList()->Count() == 1; }},
        {"Spital.Load", [] { return tarvelin::Spital().Load(123); }},
        {"Spital.LoadList", [] { return tarvelin::Spital().LoadList("")->Count() == 1; }},
        {"SpitalFiltrat1.Load with SectieFiltrat.LoadRelated",
         [] {
             tarvelin::SpitalFiltrat1 h;
             return h.Load(1) && h.SectiiFiltrat()->Count() == 1;
         }},
        {"SpitalFiltrat1.LoadList",
         [] { return tarvelin::SpitalFiltrat1().LoadList()->Count() == 1; }},
        {"User.Load with UserAcces.LoadRelated",
         [user] {
             tarvelin::User u;
             return u.Load(user) && u.UserAccesS()->Count() == 1;
         }},
        {"User.LoadList", [] { return tarvelin::User().LoadList()->Count() >= 1; }},
        {"Diagnostic.Load", [] { return tarvelin::Diagnostic().Load(100); }},
        {"Diagnostic.LoadList", [] { return tarvelin::Diagnostic().LoadList()->Count() == 1; }},
        {"Procedura.Load", [] { return tarvelin::Procedura().Load(2); }},
        {"Procedura.LoadList", [] { return tarvelin::Procedura().LoadList()->Count() == 1; }},
    };
    for (const auto& [name, load] : loads) {
        bool found = false;
        EXPECT_EQ(RaisedBy([&] { found = load(); }).description, "") << name;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(FieldTablesTest, ALoadWhoseQueryLacksADeclaredFieldNamesIt) {
    ForgetfulMedic m;
    EXPECT_EQ(RaisedBy([&] { m.LoadWithoutStampCode(1); }).description,
              "Medic.Load: the query has no column CodParafa");
    // The fields a query is declared not to read stay blank without an error.
    tarvelin::Medic loaded;
    ASSERT_TRUE(loaded.Load(1));
    EXPECT_EQ(loaded.DenSpecialitate(), "");
    EXPECT_EQ(loaded.IdSpecialitate(), 3);
}

}  // namespace
}  // namespace nomenclatures_test
