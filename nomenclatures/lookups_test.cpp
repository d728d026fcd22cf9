// The read-only nomenclatures: the combo-list strings of every lookup, the installation's
// hospitals and wards with their defaults, and the diagnosis and procedure readers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nomenclatures/cas.h"
#include "nomenclatures/categorie_asigurat.h"
#include "nomenclatures/cetatenie.h"
#include "nomenclatures/cod_drg.h"
#include "nomenclatures/cod_mdc.h"
#include "nomenclatures/criteriu_internare.h"
#include "nomenclatures/diagnostic.h"
#include "nomenclatures/diagnostic_clasa.h"
#include "nomenclatures/diagnostic_s.h"
#include "nomenclatures/diagnostic_subclasa.h"
#include "nomenclatures/judet.h"
#include "nomenclatures/nivel_instruire.h"
#include "nomenclatures/nomenclatures_test_fixture.h"
#include "nomenclatures/ocupatie.h"
#include "nomenclatures/procedura.h"
#include "nomenclatures/procedura_bloc.h"
#include "nomenclatures/procedura_capitol.h"
#include "nomenclatures/procedura_s.h"
#include "nomenclatures/situatie_speciala.h"
#include "nomenclatures/specialitate.h"
#include "nomenclatures/spital_filtrat.h"
#include "nomenclatures/stare_externare.h"
#include "nomenclatures/stare_record.h"
#include "nomenclatures/statut_asigurat.h"
#include "nomenclatures/tip_asigurare_cnas.h"
#include "nomenclatures/tip_cetatenie.h"
#include "nomenclatures/tip_externare.h"
#include "nomenclatures/tip_finantare.h"
#include "nomenclatures/tip_finantare_sectie.h"
#include "nomenclatures/tip_internare.h"

namespace nomenclatures_test {
namespace {

using automation::Variant;
using namespace tarvelin;

using LookupsTest = NomenclaturesTest;

TEST_F(LookupsTest, EverySimpleListIsOneGroupPerRowByName) {
    struct Case {
        const char* table;
        std::function<std::string()> list;
    } cases[] = {
        {"Lista_Accidente", [] { return SituatieSpeciala().GetListaComboAccident(); }},
        {"Lista_Ocupatii", [] { return Ocupatie().GetListaComboOcupatie(); }},
        {"Lista_NivelInstruire", [] { return NivelInstruire().GetListaComboNivelInstruire(); }},
        {"Lista_Judete", [] { return Judet().GetListaComboJudet(); }},
        {"Lista_CAS", [] { return CAS().GetListaComboCAS(); }},
        {"Lista_Cetatenii", [] { return Cetatenie().GetListaComboCetatenie(); }},
        {"Lista_CoduriMDC", [] { return CodMDC().GetListaComboMDC(); }},
        {"Lista_CriteriiInternare",
         [] { return CriteriuInternare().GetListaComboCriteriuInternare(); }},
        {"Lista_Specialitati", [] { return Specialitate().GetListaComboSpecialitate(); }},
        {"Lista_StareExternare", [] { return StareExternare().GetListaComboStareExternare(); }},
        {"Lista_StareRecord", [] { return StareRecord().GetListaComboStareRecord(); }},
        {"Lista_StatutAsigurare", [] { return StatutAsigurat().GetListaComboStatutAsigurat(); }},
        {"Lista_TipCetatenie", [] { return TipCetatenie().GetListaComboTipCetatenie(); }},
        {"Lista_TipExternare", [] { return TipExternare().GetListaComboTipExternare(); }},
        {"Lista_TipFinantareSectie",
         [] { return TipFinantareSectie().GetListaComboTipFinantareSectie(); }},
        {"Lista_TipInternare", [] { return TipInternare().GetListaComboTipInternare(); }},
        {"Lista_TipAsigurareCNAS",
         [] { return TipAsigurareCNAS().GetListaComboTipAsigurareCNAS("x", "y"); }},
        {"Lista_TipFinantare", [] { return TipFinantare().GetListaComboTipFinantare(); }},
        {"Lista_Diagnostice___Clase",
         [] { return DiagnosticClasa().GetListaComboClasaDiagnostic(); }},
        {"Lista_Proceduri___Capitole",
         [] { return ProceduraCapitol().GetListaComboCapitolProcedura(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(c.list(), "");
        // Inserted out of name order; the MDC list asks for no order and comes by key.
        Exec(std::string("INSERT INTO ") + c.table + " VALUES (12, 'Beta & co|'), (3, 'Alfa')");
        EXPECT_EQ(c.list(), "3&Alfa|12&Beta & co||");
        Exec(std::string("INSERT INTO ") + c.table + " VALUES (-4, NULL)");
        EXPECT_EQ(c.list().substr(0, 4), "-4&|");
    }
}

TEST_F(LookupsTest, ListsWithComposedTextsOrParents) {
    Exec(
        "INSERT INTO Lista_CategorieAsiguratCNAS VALUES (1, 'Salariat', '03'), "
        "(2, 'Elev', NULL), (3, 'Pensionar', '')");
    EXPECT_EQ(CategorieAsigurat().GetListaComboCategorieAsiguratCNAS(),
              "2&|3& - Pensionar|1&03 - Salariat|");
    Exec(
        "INSERT INTO Lista_CoduriDRG (IdDRG, CodDRG2011, DenDRG) VALUES (7, 'A01', 'Transplant'), "
        "(8, NULL, 'Fara cod')");
    EXPECT_EQ(CodDRG().GetListaComboDRG(), "7&A01 - Transplant|8&|");

    Exec(
        "INSERT INTO Lista_Localitati VALUES (100, 'Zalau', 1, 'Urban'), (101, 'Abrud', 1, "
        "'Rural'), (102, 'Nimic', 1, NULL), (200, 'Arad', 2, 'Urban')");
    EXPECT_EQ(Judet().GetListaComboLocalitati(1), "101&Abrud - R|102&|100&Zalau - U|");
    EXPECT_EQ(Judet().GetListaComboLocalitati(-1), "");

    Exec(
        "INSERT INTO Lista_Diagnostice___SubClase VALUES (10, 'Intestinale', 1), "
        "(11, 'Altele', 1), (12, 'Alta clasa', 2)");
    EXPECT_EQ(DiagnosticSubclasa().GetListaComboSubClasaDiagnostic(1), "11&Altele|10&Intestinale|");
    EXPECT_EQ(DiagnosticSubclasa().GetListaComboSubClasaDiagnostic(3), "");
    Exec("INSERT INTO Lista_Proceduri___Blocuri VALUES (5, 'Bloc B', 1), (4, 'Bloc A', 1)");
    EXPECT_EQ(ProceduraBloc().GetListaComboBlocProcedura(1), "4&Bloc A|5&Bloc B|");
}

TEST_F(LookupsTest, ALookupIsAPlainHolderAndFailsUntilConnected) {
    Judet judet;
    judet.DenJudet("Cluj");
    EXPECT_EQ(judet.IdJudet(), 0);
    EXPECT_EQ(judet.DenJudet(), "Cluj");
    judet.Clear();
    EXPECT_EQ(judet.DenJudet(), "");

    Exec("INSERT INTO Lista_Judete VALUES (1, 'Alba')");
    auto connection = com::CurrentThreadState().SharedConnection;
    com::CurrentThreadState().SharedConnection = std::make_shared<ado::Connection>();
    EXPECT_NE(RaisedBy([&] { judet.GetListaComboJudet(); }).number, 0);
    com::CurrentThreadState().SharedConnection = connection;
    EXPECT_EQ(judet.GetListaComboJudet(), "1&Alba|");
}

TEST_F(LookupsTest, InstallationHospitalsAndWardsWithTheirDefaults) {
    SpitalFiltrat lookup;
    int32_t hospital = 0;
    EXPECT_EQ(lookup.GetListaComboSpital(hospital), "");
    EXPECT_EQ(hospital, -1);

    Exec(
        "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, Implicit) VALUES "
        "(2, '200', 'Doi', -1), (1, '100', 'Unu', 0)");
    EXPECT_EQ(lookup.GetListaComboSpital(hospital), "1&100 - Unu|2&200 - Doi|");
    EXPECT_EQ(hospital, 2);

    Exec("INSERT INTO Lista_Sectii VALUES ('1', 'Chirurgie', -1), ('2', 'Pediatrie', 0)");
    Exec(
        "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie, "
        "Implicit, IdTipSectie) VALUES (10, 1, '2', 1, 0, 3), (11, 1, '1', 2, 0, 1), "
        "(12, 1, '1', 1, -1, 2), (13, 1, '1', 3, 0, -1), (14, 2, '1', 1, 0, 3)");
    int32_t ward = 0;
    EXPECT_EQ(lookup.GetListaComboSectiiFiltrat(1, ward, true),
              "11&Chirurgie (Acuti) -- 2--1|10&Pediatrie (Cronici) -- 1--2|");
    EXPECT_EQ(ward, 12);  // the default, although day stays keep it out of this list
    EXPECT_EQ(lookup.GetListaComboSectiiFiltrat(1, ward, false),
              "12&Chirurgie (Acuti) -- 1--1|10&Pediatrie (Cronici) -- 1--2|");
    EXPECT_EQ(lookup.GetListaComboSectiiFiltrat(2, ward, false), "14&Chirurgie (Acuti) -- 1--1|");
    EXPECT_EQ(ward, -1);
}

class DiagnosticTest : public NomenclaturesTest {
  protected:
    void SetUp() override {
        NomenclaturesTest::SetUp();
        Exec(
            "INSERT INTO Lista_Diagnostice___SubClase VALUES (10, 'Intestinale', 1), "
            "(11, 'Traumatisme', 1)");
        Exec(
            "INSERT INTO Lista_Diagnostice VALUES "
            "(100, 'A00', 'Holera', 10, 0, 0, 0), (101, 'B20', 'Pumnal', 10, -1, 0, 0), "
            "(102, 'S01', 'Plaga', 11, 0, -1, 0), (103, 'V01', 'Cadere', 11, 0, 0, -1), "
            "(104, 'V02', 'Lovire', 11, 0, 0, -1), (105, 'D01', 'Pereche', 10, 0, 0, 0), "
            "(106, 'B21', 'Amandoua', 10, -1, -1, 0), (107, 'X99', 'Fara subclasa', 99, 0, 0, 0)");
        Exec(
            "INSERT INTO Lista_Diagnostice___Cod1Cod2 VALUES ('B20', 'D01'), ('B20', 'D01'), "
            "('B20', 'ZZZ'), ('B21', 'A00')");
    }
};

TEST_F(DiagnosticTest, TheSecondCodeIsChosenByTheKindOfTheFirst) {
    Diagnostic d;
    EXPECT_EQ(d.GetListaComboDiagnosticCod2(101), "105&D01 -- Pereche|105&D01 -- Pereche|");
    EXPECT_EQ(d.GetListaComboDiagnosticCod2(106), "100&A00 -- Holera|");  // dagger wins
    const std::string causes = "103&V01 -- Cadere|104&V02 -- Lovire|";
    EXPECT_EQ(d.GetListaComboDiagnosticCod2(102), causes);
    EXPECT_EQ(d.GetListaComboDiagnosticCod2(100), "");
    EXPECT_EQ(d.GetListaComboDiagnosticCod2(999), "");
    EXPECT_EQ(d.GetListaComboDiagnostic().substr(0, 19), "100&A00 -- Holera|1");
}

TEST_F(DiagnosticTest, LoadAndLoadList) {
    Diagnostic d;
    d.CodDiagnostic("stale");
    ASSERT_TRUE(d.Load(102));
    EXPECT_EQ(d.IdDiagnostic(), 102);
    EXPECT_EQ(d.CodDiagnostic(), "S01");
    EXPECT_EQ(d.DenDiagnostic(), "Plaga");
    EXPECT_EQ(d.IdSubClasaDiagnostic(), 11);
    EXPECT_EQ(d.DenSubClasaDiagnostic(), "Traumatisme");
    EXPECT_FALSE(d.Load(107));  // its subclass row is missing
    EXPECT_EQ(d.IdDiagnostic(), 0);
    EXPECT_EQ(d.CodDiagnostic(), "");

    auto all = d.LoadList();
    ASSERT_EQ(all->Count(), 7);
    EXPECT_EQ(all->Item(Variant(int32_t{1}))->DenDiagnostic(), "Amandoua");  // by name
    auto item = all->Item(Variant(int32_t{3}));
    EXPECT_EQ(all->Item(Variant(all->Key(item))), item);
    EXPECT_EQ(d.LoadList("Where b.CodDiagnostic='A00'")->Count(), 1);
    EXPECT_EQ(d.LoadList("Where a.DenSubClasaDiagnostic='Nimic'")->Count(), 0);
    EXPECT_EQ(all->Item(Variant(":1")), nullptr);
    EXPECT_EQ(all->Item(Variant(int32_t{8})), nullptr);
    EXPECT_NE(RaisedBy([&] { all->Remove(Variant(":1")); }).number, 0);
    EXPECT_EQ(all->Count(), 7);

    // A Null name fails the load with the conversion's error.
    Exec("UPDATE Lista_Diagnostice SET DenDiagnostic=NULL WHERE IdDiagnostic=100");
    EXPECT_EQ(RaisedBy([&] { d.Load(100); }).number, automation::errors::kInvalidUseOfNull);
    EXPECT_EQ(tarvelin::LastErrorNumber(), automation::errors::kInvalidUseOfNull);
    EXPECT_EQ(d.GetListaComboDiagnostic().substr(0, 6), "100&|1");
}

TEST_F(NomenclaturesTest, ProceduresByChapterBlockAndCode) {
    Exec("INSERT INTO Lista_Proceduri___Blocuri VALUES (4, 'Bloc A', 1)");
    Exec(
        "INSERT INTO Lista_Proceduri VALUES (2, 'C00102', 'X2', 'Doi', 4), "
        "(1, 'C00101', 'X1', 'Unu', 4), (3, 'C00103', NULL, 'Trei', 4), "
        "(5, 'C00105', 'X5', 'Fara bloc', 9)");
    Procedura p;
    EXPECT_EQ(p.GetListaComboProcedura(),
              "1&C00101 -- X1 -- Unu|2&C00102 -- X2 -- Doi|3&|5&C00105 -- X5 -- Fara bloc|");
    ASSERT_TRUE(p.Load(2));
    EXPECT_EQ(p.CodProcedura2011(), "C00102");
    EXPECT_EQ(p.CodProcedura(), "X2");
    EXPECT_EQ(p.CodBloc(), 4);
    EXPECT_EQ(p.DenBloc(), "Bloc A");
    EXPECT_FALSE(p.Load(5));
    EXPECT_EQ(p.CodBloc(), 0);

    // The Null code of procedure 3 fails the list; without it the list comes by 2011 code.
    EXPECT_EQ(RaisedBy([&] { p.LoadList(); }).number, automation::errors::kInvalidUseOfNull);
    auto list = p.LoadList("Where b.CodProcedura Is Not Null");
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(Variant(int32_t{1}))->IdProcedura(), 1);
    EXPECT_EQ(list->Key(list->Item(Variant(int32_t{2}))), ":2");
}

}  // namespace
}  // namespace nomenclatures_test
