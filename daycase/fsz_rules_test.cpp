/*
 * Tests the day-case sheet's broken rules, its cascading resets and the sex and birth date derived
 * from the personal code, the refusal of a sheet number already used in its hospital and year, and
 * its row interface by field name. Rules are read through the joined text of the Errors
 * collection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "daycase/daycase_test_fixture.h"
#include "daycase/fsz.h"
#include "daycase/fsz_vizite.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"
#include "platform/automation/ole_date.h"

namespace daycase_test {
namespace {

using tarvelin::FSZ;
using test_support::RaisedBy;

// Matches a rule by its message as a substring of all broken rules, whatever its position.
bool Broken(const FSZ& s, const std::string& text) {
    return s.Errors()->BrokenRulesText().find(text) != std::string::npos;
}

const std::string kVizita =
    "Fisa de spitalizare de zi trebuie sa contina cel putin o vizita valida.";

// A new sheet starts with thirteen broken rules, the hospital rule first and the visit rule last;
// ReSetBrokenRule(false) clears them all and true brings all thirteen back.
TEST_F(DaycaseTest, NewSheetBreaksItsThirteenRulesAndResetBringsThemBack) {
    FSZ s;
    EXPECT_TRUE(s.IsNew());
    EXPECT_FALSE(s.IsDirty());
    ASSERT_EQ(s.Errors()->Count(), 13);
    EXPECT_EQ(s.Errors()->Item(1)->Rule(), "Campul Spital trebuie completat.");
    EXPECT_EQ(s.Errors()->Item(13)->Rule(), kVizita);
    EXPECT_EQ(s.DataDeschidereFisa(), automation::Today());
    s.ReSetBrokenRule(false);
    EXPECT_TRUE(s.IsValid());
    s.ReSetBrokenRule(true);
    EXPECT_EQ(s.Errors()->Count(), 13);
    // Visits never touch the visit rule.
    s.FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, 5), "", ":1");
    EXPECT_TRUE(Broken(s, kVizita));
}

// Each case starts from a new sheet, runs one step and checks only whether its own rule text is
// broken, so the other rules a blank sheet breaks do not matter.
TEST_F(DaycaseTest, SheetRulesFollowTheirFields) {
    using Step = std::function<void(FSZ&)>;
    const std::string nfo = "Campul NFO trebuie completat.";
    const std::string nfo6 = "Campul NFO suporta un numar cu 6 cifre maxim.";
    const std::string cnp =
        "Campul CNP trebuie completat cu o expresie numerica formata din 13 caractere.";
    const std::string ordine =
        "Data Inchiderii fisei trebuie sa fie cel putin egala cu Data deschiderii fisei.";
    const std::string curenta =
        "Data deschiderii fisei trebuie sa fie mai mica sau egala cu data curenta.";
    const std::string deschidere =
        "Campul Data si Ora Deschidere fisa trebuie completat in intervalul 01/01/1800 - "
        "31/12/2050.";
    const std::string nastere =
        "Campul Data Nastere trebuie completat in intervalul 01/01/1800 - 31/12/2050.";
    const std::string cetatenie =
        "Campul Cetatenie trebuie completat pentru cetatenii straini sau cu dubla cetatenie.";
    const std::string tip = "Campul TipAsigurareCNAS trebuie completat.";
    const std::string cas = "Campul CAS trebuie completat.";
    // Half a day past the bound, 31/12/2050 at 12:00: the opening date accepts it, the birth date
    // refuses it.
    const OleDate late{DateSerial(2050, 12, 31).value + 0.5};
    struct Case {
        const char* name;
        Step step;
        std::string rule;
        bool broken;
    };
    // The NFO limit counts digits without the sign: -12345 passes and -123456 breaks it, as 123456
    // passes and 1234567 breaks it.
    const std::vector<Case> cases = {
        {"six digits", [](FSZ& s) { s.NFO(123456); }, nfo6, false},
        {"seven digits", [](FSZ& s) { s.NFO(1234567); }, nfo6, true},
        {"minus and five digits", [](FSZ& s) { s.NFO(-12345); }, nfo6, false},
        {"minus and six digits", [](FSZ& s) { s.NFO(-123456); }, nfo6, true},
        {"NFO 0", [](FSZ& s) { s.NFO(0); }, nfo, true},
        {"CNP 0", [](FSZ& s) { s.CNP("0"); }, cnp, false},
        {"CNP of 12", [](FSZ& s) { s.CNP("123456789012"); }, cnp, true},
        {"CNP with a sign", [](FSZ& s) { s.CNP("+123456789012"); }, cnp, true},
        // The form test is the inpatient sheet's: 13 characters that read as a number, so
        // a leading blank passes it, though the code is not 13 digits.
        {"CNP of 13 characters read as a number", [](FSZ& s) { s.CNP(" 123456789012"); }, cnp,
         false},
        {"CNP of 13 characters with a decimal point", [](FSZ& s) { s.CNP("123456.789012"); }, cnp,
         true},
        {"closing before opening",
         [](FSZ& s) {
             s.DataDeschidereFisa(DateSerial(2011, 3, 5));
             s.DataInchidereFisa(DateSerial(2011, 3, 4));
         },
         ordine, true},
        {"opening moved earlier",
         [](FSZ& s) {
             // Opening after closing breaks the order rule, and moving the opening back to the
             // first of the month mends it, so the rule is checked again when the opening date
             // changes.
             s.DataInchidereFisa(DateSerial(2011, 3, 4));
             s.DataDeschidereFisa(DateSerial(2011, 3, 5));
             s.DataDeschidereFisa(DateSerial(2011, 3, 1));
         },
         ordine, false},
        {"opening in a minute",
         [](FSZ& s) { s.DataDeschidereFisa(OleDate{automation::Now().value + 1.0 / 1440}); },
         curenta, true},
        {"opening 31/12/2050 12:00", [&](FSZ& s) { s.DataDeschidereFisa(late); }, deschidere,
         false},
        {"birth 31/12/2050 12:00", [&](FSZ& s) { s.DataNastere(late); }, nastere, true},
        {"opening date 0", [](FSZ& s) { s.DataDeschidereFisa(OleDate{0}); }, deschidere, true},
        {"foreign citizen", [](FSZ& s) { s.IdTipCetatenie(2); }, cetatenie, true},
        {"citizen", [](FSZ& s) { s.IdTipCetatenie(1); }, cetatenie, false},
        {"insured 1", [](FSZ& s) { s.IdStatutAsigurat(1); }, tip, true},
        {"insured 1, type 1",
         [](FSZ& s) {
             // Insured status 1 asks for the insurance type, and once the type is given, for the
             // CAS.
             s.IdStatutAsigurat(1);
             s.IdTipAsigurareCNAS(1);
         },
         cas, true},
        {"insured 2 after type 1",
         [](FSZ& s) {
             // Moving the status to 2 after a type was given lifts the CAS rule again.
             s.IdStatutAsigurat(1);
             s.IdTipAsigurareCNAS(1);
             s.IdStatutAsigurat(2);
         },
         cas, false},
    };
    for (const Case& c : cases) {
        FSZ s;
        c.step(s);
        EXPECT_EQ(Broken(s, c.rule), c.broken) << c.name;
    }
}

TEST_F(DaycaseTest, SheetCascadesResetWithoutMarkingTheSheetDirty) {
    FSZ s;
    s.IdSpital(inpatient_test::kSpital);
    s.IdSectie(1);
    s.IdJudet(12);
    s.IdLocalitate(inpatient_test::kLocalitate);
    s.IdDP1(kDiagnostic);
    s.IdDP2(kDiagnostic2);
    s.IdMedicCurant(inpatient_test::kMedic);
    // The specialty follows from the doctor: kMedic gives 7.
    EXPECT_EQ(s.IdSpecialitate(), 7);
    // From here the sheet reads clean, so the checks below show the resets leave it clean.
    s.IsDirty(false, true);
    // Each setter is given the value it already holds and still clears its dependant: the hospital
    // the section, the county the locality, the first diagnosis the second.
    s.IdSpital(inpatient_test::kSpital);
    s.IdJudet(12);
    s.IdDP1(kDiagnostic);
    EXPECT_EQ(s.IdSectie(), -1);
    EXPECT_EQ(s.IdLocalitate(), -1);
    EXPECT_EQ(s.IdDP2(), -1);
    EXPECT_FALSE(s.IsDirty());
    EXPECT_TRUE(Broken(s, "Campul Sectie trebuie completat."));
}

// The two codes give sex 1 with 1 January 1985 and sex 2 with 15 March 2005.
TEST_F(DaycaseTest, ValidCodeGivesSexAndBirthDate) {
    FSZ s;
    s.CNP("1850101123451");
    EXPECT_TRUE(s.CNPValid());
    EXPECT_EQ(s.Sex(), 1);
    EXPECT_EQ(s.DataNastere(), DateSerial(1985, 1, 1));
    s.CNP("6050315123453");
    EXPECT_EQ(s.Sex(), 2);
    EXPECT_EQ(s.DataNastere(), DateSerial(2005, 3, 15));
    s.CNP("1850101123456");  // wrong control digit: nothing derived
    EXPECT_FALSE(s.CNPValid());
    EXPECT_EQ(s.Sex(), 2);
    // A non-digit raises error 13, yet the code is still held as typed.
    EXPECT_EQ(RaisedBy([&] { s.CNP("12345678901x3"); }).number, 13);
    EXPECT_EQ(s.CNP(), "12345678901x3");
}

// Another sheet of hospital 7 opened in 2009 holds number 55, so 55 is refused with a business
// error while the value stays set and the sheet clean.
TEST_F(DaycaseTest, NumberOfAnotherSheetOfTheHospitalAndYearIsRefused) {
    Exec(
        "INSERT INTO Pacient_Fisa___SZ (CazID, IdSpital, NFO, DataDeschidereFisa) VALUES "
        "('C1', 7, 55, " +
        automation::FormatGeneral(DateSerial(2009, 5, 1).value, 17) + ")");
    FSZ s;
    s.IdSpital(7);
    s.DataDeschidereFisa(DateSerial(2009, 2, 1));
    s.IsDirty(false, true);
    const auto raised = RaisedBy([&] { s.NFO(55); });
    EXPECT_EQ(raised.number, automation::errors::kBusiness);
    EXPECT_EQ(raised.description,
              "Document FSZ introdus anterior pentru cu acest numar!\r\nPentru modificari "
              "incarcati documentul respectiv!");
    EXPECT_EQ(s.NFO(), 55);
    EXPECT_FALSE(s.IsDirty());
    s.DataDeschidereFisa(DateSerial(2010, 2, 1));
    // With the opening moved to 2010, 56 and then 55 raise nothing.
    s.NFO(56);
    EXPECT_EQ(RaisedBy([&] { s.NFO(55); }).number, 0);  // another year
}

// Writing by name needs the exact case and skips IdUtilizator; reading by name ignores case and
// reaches any property, an unknown name raising 438.
TEST_F(DaycaseTest, RowInterfaceWritesByExactNameAndReadsAnyProperty) {
    FSZ s;
    EXPECT_EQ(s.GetFieldCount(), 33);
    EXPECT_EQ(s.GetFieldName(1), "ctlCazID");
    EXPECT_EQ(s.GetFieldName(33), "chkFinalizat");
    // Past the 33rd field the name is empty, not an error.
    EXPECT_EQ(s.GetFieldName(34), "");
    s.SetDataByName("nfo", 12, false);
    EXPECT_EQ(s.NFO(), 0);
    s.SetDataByName("NFO", 12, false);
    EXPECT_EQ(s.NFO(), 12);
    EXPECT_TRUE(s.IsDirty());
    s.IsDirty(false, true);
    // CNPValid is written but leaves the sheet clean.
    s.SetDataByName("CNPValid", true, false);
    EXPECT_TRUE(s.CNPValid());
    EXPECT_FALSE(s.IsDirty());
    s.SetDataByName("IdUtilizator", 5, false);
    EXPECT_EQ(s.IdUtilizator(), -1);
    s.IdMedicCurant(inpatient_test::kMedic);
    EXPECT_EQ(s.GetDataByName("idspecialitate").ToLong(), 7);
    EXPECT_EQ(RaisedBy([&] { s.GetDataByName("Nimic"); }).number, 438);
    EXPECT_TRUE(s.GetData(1).IsEmpty());
}

}  // namespace
}  // namespace daycase_test
