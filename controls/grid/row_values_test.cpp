// What a grid bound to each business row collection reads, field by field, as the README's
// table of row values gives it to a front end: each collection loaded from a fresh
// application database and read back through ModelLinii, the interface the grid uses.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/global_bl.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_search.h"
#include "daycase/fsz_search_s.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_vizite.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/focg_transferuri.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/user_acces_s.h"
#include "platform/ado/connection.h"
#include "platform/automation/ole_date.h"
#include "testing/seed_rows.h"
#include "testing/shared_database_fixture.h"

namespace quillet {
namespace {

using automation::DateSerial;
using automation::OleDate;
using automation::Variant;
namespace seed = test_support::seed;

// A field's name and the value of the first record.
using Fields = std::vector<std::pair<std::string, Variant>>;

// Fields and records are 1-based, so list entry i is checked as field i + 1 of record 1. The field
// count must match the list exactly. A failed ASSERT returns from this helper only, and the test
// goes on, marked failed.
void ExpectFirstRecord(lintemor::ModelLinii& rows, const Fields& fields) {
    ASSERT_GE(rows.GetRecordCount(), 1);
    ASSERT_EQ(rows.GetFieldCount(), static_cast<int32_t>(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto field = static_cast<int32_t>(i + 1);
        // Each failure below names the field it came from.
        SCOPED_TRACE(fields[i].first);
        EXPECT_EQ(rows.GetFieldName(field), fields[i].first);
        EXPECT_EQ(rows.GetData(field, 1), fields[i].second);
    }
}

// The time is added as a fraction of a day: 9.5 hours adds 9.5 / 24 to the date's serial, which
// reads back as 09:30.
Variant Date(int year, int month, int day, double hours = 0) {
    return Variant(OleDate{DateSerial(year, month, day).value + hours / 24});
}

// A date as the number the database stores, to the last digit.
std::string Stored(const Variant& date) {
    std::ostringstream text;
    text << std::setprecision(17) << date.ToDouble();
    return text.str();
}

class RowValuesTest : public test_support::SharedDatabaseTest {
  protected:
    // On top of the shared seed come funding type 3, ward 1010 marked acute, and filtered ward 1
    // marked default with type 2. The first test reads all of these back.
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        seed::SheetNomenclatures(*tarvelin::SharedConnection());
        seed::DaycaseNomenclatures(*tarvelin::SharedConnection());
        Exec("INSERT INTO Lista_TipFinantareSectie VALUES (3, 'Buget')");
        Exec("UPDATE Lista_Sectii SET Acut = -1 WHERE CodSectie = '1010'");
        Exec("UPDATE Lista_Sectii___Filtrat SET Implicit = -1, IdTipSectie = 2 WHERE IdSectie = 1");
    }
};

// Combo fields read as "id|label". Ward 1010's label carries "(Acuti)" once Acut is -1, and
// Implicit at -1 reads as true.
TEST_F(RowValuesTest, TheWardsOfAnInstallationHospitalAndTheLoginsOfAUser) {
    tarvelin::SectiiFiltrat wards;
    ASSERT_TRUE(wards.LoadRelated(seed::kSpital));
    ExpectFirstRecord(wards, {{"cmbSectie", Variant("1010|Interne -- (Acuti) -- 1010")},
                              {"ctlNumarSectie", Variant(int32_t{1})},
                              {"cmbTipFinantareSectie", Variant("3|Buget")},
                              {"chkImplicit", Variant(true)},
                              {"cmbTipSectie", Variant("2|Spitalizare ZI")}});

    // A login stored as a number comes back as text with seconds: 9.5 hours gives "05.03.2024
    // 09:30:00".
    Exec("INSERT INTO Lista_Utilizatori (IdUtilizator, DenUtilizator) VALUES (5, 'ana')");
    Exec("INSERT INTO Lista_Utilizatori___Access (IdUtilizator, DataLogin) VALUES (5, " +
         Stored(Date(2024, 3, 5, 9.5)) + ")");
    tarvelin::UserAccesS logins;
    ASSERT_TRUE(logins.LoadRelated(5));
    ExpectFirstRecord(logins, {{"ctlDataLogin", Variant("05.03.2024 09:30:00")}});
}

// The transfer's dates for sheet 1 come back as date values, not as text as in the login and
// search lists. Ward 2 is labelled code first here, "1020--2--Chirurgie".
TEST_F(RowValuesTest, TheRowsOfAnObservationSheet) {
    Exec(
        "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar) "
        "VALUES (1, 10)");
    Exec(
        "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) VALUES (1, 100, "
        "2)");
    Exec(
        "INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, DataExternare) "
        "VALUES (1, 2, " +
        Stored(Date(2024, 3, 4)) + ", " + Stored(Date(2024, 3, 8)) + ")");

    tarvelin::FOCG_Diagnostice diagnoses;
    ASSERT_TRUE(diagnoses.LoadRelated(1));
    ExpectFirstRecord(diagnoses, {{"ctlCodDiagnosticSecundar", Variant("10|A00 -- Holera")},
                                  {"chkInvalid", Variant(false)}});
    tarvelin::FOCG_Proceduri procedures;
    ASSERT_TRUE(procedures.LoadRelated(1));
    ExpectFirstRecord(procedures, {{"ctlCodProcedura", Variant("100|P1 -- Q1 -- Sutura")},
                                   {"ctlCantitate", Variant(int32_t{2})},
                                   {"chkInvalid", Variant(false)}});
    tarvelin::FOCG_Transferuri stays;
    ASSERT_TRUE(stays.LoadRelated(1));
    ExpectFirstRecord(stays, {{"cmbSectie", Variant("2|1020--2--Chirurgie")},
                              {"ctlDataInternare", Date(2024, 3, 4)},
                              {"ctlDataExternare", Date(2024, 3, 8)}});
}

// Diagnoses and visits load by sheet 1. Procedures, analyses and services load by visit 9, the
// visit inserted below.
TEST_F(RowValuesTest, TheRowsOfADayCaseSheetAndOfItsVisits) {
    Exec(
        "INSERT INTO Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, IdDiagnosticSecundar) "
        "VALUES (1, 11)");
    Exec(
        "INSERT INTO Pacient_Vizite___SZ (IdPacientVizita, IdPacientFisa, DataVizita, "
        "Descriere) VALUES (9, 1, " +
        Stored(Date(2024, 3, 5)) + ", 'Control')");
    Exec(
        "INSERT INTO Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura, Cantitate) VALUES "
        "(9, 101, 3)");
    Exec(
        "INSERT INTO Pacient_AnalizeLaborator___SZ (IdPacientVizita, IdAnaliza, Cantitate) "
        "VALUES (9, 200, 1)");
    Exec("INSERT INTO Pacient_TipServicii___SZ (IdPacientVizita, IdTipServiciu) VALUES (9, 3)");

    tarvelin::FSZ_Diagnostice diagnoses;
    ASSERT_TRUE(diagnoses.LoadRelated(1));
    ExpectFirstRecord(diagnoses, {{"ctlCodDiagnosticSecundar", Variant("11|A01 -- Febra")}});
    tarvelin::FSZ_Vizite visits;
    ASSERT_TRUE(visits.LoadRelated(1));
    ExpectFirstRecord(visits,
                      {{"ctlDataVizita", Date(2024, 3, 5)}, {"ctlDescriere", Variant("Control")}});
    tarvelin::FSZ_Proceduri procedures;
    ASSERT_TRUE(procedures.LoadRelated(9));
    ExpectFirstRecord(procedures, {{"ctlCodProcedura", Variant("101|P2 -- Q2 -- Pansament")},
                                   {"ctlCantitate", Variant(int32_t{3})}});
    tarvelin::FSZ_Analize analyses;
    ASSERT_TRUE(analyses.LoadRelated(9));
    ExpectFirstRecord(analyses, {{"ctlCodAnaliza", Variant("200|L1 -- Glicemie")},
                                 {"ctlCantitate", Variant(int32_t{1})}});
    tarvelin::FSZ_Servicii services;
    ASSERT_TRUE(services.LoadRelated(9));
    ExpectFirstRecord(services, {{"ctlCodTipServiciu", Variant("3|3 -- Radioterapie")}});
}

TEST_F(RowValuesTest, TheSearchListsOfBothKindsOfSheet) {
    // Times of 9.25 and 14 hours read back as 09:15 and 14:00, in a day/month/year form without
    // seconds.
    const std::string in = Stored(Date(2024, 3, 4, 9.25));
    const std::string out = Stored(Date(2024, 3, 8, 14));
    Exec(
        "INSERT INTO Pacient_Fisa (CazID, IdSpital, NFO, DataInternare, IdSectieInternare, "
        "DataExternare, IdSectieExternare, SelectieExport) VALUES ('C1', 1, 7, " +
        in + ", 1, " + out + ", 2, -1)");
    Exec(
        "INSERT INTO Pacient_Fisa___SZ (CazID, IdSpital, IdSectie, NFO, DataDeschidereFisa, "
        "DataInchidereFisa, SelectieExport) VALUES ('Z1', 1, 2, 8, " +
        in + ", " + out + ", 0)");

    // SelectieExport -1 reads as true and 0 as false. The ward columns put the name first,
    // "Chirurgie -- 2 -- 1020", where the transfer list puts the code first.
    const auto sheets = tarvelin::FOCGSearch().LoadList("");
    ExpectFirstRecord(*sheets, {{"chkSelectieExport", Variant(true)},
                                {"ctlCazID", Variant("C1")},
                                {"ctlNFO", Variant(int32_t{7})},
                                {"ctlDataInternare", Variant("04/03/2024 09:15")},
                                {"ctlSectieInternare", Variant("Interne -- 1 -- 1010")},
                                {"ctlDataExternare", Variant("08/03/2024 14:00")},
                                {"ctlSectieExternare", Variant("Chirurgie -- 2 -- 1020")}});
    const auto dayCases = tarvelin::FSZSearch().LoadList("");
    ExpectFirstRecord(*dayCases, {{"chkSelectieExport", Variant(false)},
                                  {"ctlCazID", Variant("Z1")},
                                  {"ctlNFO", Variant(int32_t{8})},
                                  {"ctlDataDeschidereFisa", Variant("04/03/2024 09:15")},
                                  {"ctlDataInchidereFisa", Variant("08/03/2024 14:00")},
                                  {"ctlSectie", Variant("Chirurgie -- 2 -- 1020")}});
}

}  // namespace
}  // namespace quillet
