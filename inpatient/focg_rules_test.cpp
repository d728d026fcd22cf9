// The sheet in memory: its state when new, its rules (as a table of field values and the
// rules they break), the cascades of its setters and the dirty marking.
#include <functional>
#include <string>
#include <vector>

#include "business/patient_block.h"
#include "business/pattern_test_util.h"
#include "inpatient/focg_rules.h"
#include "inpatient/inpatient_test_fixture.h"
#include "inpatient/internal/focg_internal_access.h"

namespace inpatient_test {
namespace {

using tarvelin::FOCG;
namespace r = tarvelin::focg_rules;
namespace p = tarvelin::patient_block;

// A rule counts as broken when the sheet's Errors collection holds an item keyed by the rule's
// full text.
bool Broken(const FOCG& s, std::string_view rule) {
    return s.Errors()->Item(std::string(rule)) != nullptr;
}

// Hours become a fraction of a day, so At(2050, 12, 31, 23) is that day's serial plus 23/24.
OleDate At(int y, int m, int d, double hours = 0) {
    return OleDate{DateSerial(y, m, d).value + hours / 24};
}

// A new sheet breaks exactly the sixteen kRequired rules, in that order, and starts with today in
// its three dates, a zero procedure date and CNP "0".
TEST_F(InpatientTest, NewSheetBreaksTheSixteenRequiredRulesAndNoOther) {
    FOCG s;
    EXPECT_TRUE(s.IsNew());
    EXPECT_FALSE(s.IsDirty());
    EXPECT_FALSE(s.IsValid());
    ASSERT_EQ(s.Errors()->Count(), 16);
    // Errors items are 1-based, so item i + 1 holds kRequired[i].
    for (size_t i = 0; i < r::kRequired.size(); ++i)
        EXPECT_EQ(s.Errors()->Item(static_cast<int32_t>(i + 1))->Rule(), r::kRequired[i]);
    const OleDate today = automation::Today();
    EXPECT_EQ(s.DataInternare(), today);
    EXPECT_EQ(s.DataExternare(), today);
    EXPECT_EQ(s.DataNastere(), today);
    EXPECT_EQ(s.DataICP().value, 0);
    EXPECT_EQ(s.CNP(), "0");
    EXPECT_EQ(s.IdICP(), 0);

    int validTrue = 0;
    // The handler adds only true notifications, so validTrue counts the times the sheet turned
    // valid.
    auto sub = s.Valid.Connect([&](bool v) { validTrue += v; });
    // Clearing every rule fires Valid(true) once; setting them again restores the same sixteen.
    s.ReSetBrokenRule(false);
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(validTrue, 1);
    s.ReSetBrokenRule(true);
    EXPECT_EQ(s.Errors()->Count(), 16);
}

// One row of the rule table: a name for failure messages, the setter calls run on a fresh sheet,
// the rule text looked up, and whether it must be broken.
struct RuleCase {
    const char* name;
    std::function<void(FOCG&)> set;
    std::string_view rule;
    bool broken;
};

TEST_F(InpatientTest, RulesFollowTheFieldsTheyRead) {
    // A fixed day keeps the age and stay cases apart from today's date. Only the cases about "now"
    // use Today.
    const OleDate day = DateSerial(2011, 3, 10);
    const std::vector<RuleCase> cases = {
        {"six-digit NFO", [](FOCG& s) { s.NFO(999999, true); }, p::kNFO6, false},
        {"seven-digit NFO", [](FOCG& s) { s.NFO(1000000, true); }, p::kNFO6, true},
        {"negative five digits", [](FOCG& s) { s.NFO(-99999, true); }, p::kNFO6, false},
        {"negative six digits", [](FOCG& s) { s.NFO(-999999, true); }, p::kNFO6, true},
        {"NFO 0", [](FOCG& s) { s.NFO(0, true); }, r::kNFO, true},
        {"admission 31/12/2050 23:00", [](FOCG& s) { s.DataInternare(At(2050, 12, 31, 23)); },
         r::kDataInternare, false},
        {"admission 0", [](FOCG& s) { s.DataInternare(OleDate{}); }, r::kDataInternare, true},
        {"admission 31/12/1799", [](FOCG& s) { s.DataInternare(At(1799, 12, 31)); },
         r::kDataInternare, true},
        {"birth 31/12/2050 12:00", [](FOCG& s) { s.DataNastere(At(2050, 12, 31, 12)); },
         r::kDataNastere, true},
        {"birth 01/01/1800", [](FOCG& s) { s.DataNastere(At(1800, 1, 1)); }, r::kDataNastere,
         false},
        {"discharge two hours before admission",
         [&](FOCG& s) {
             // Admission at 12:00 and discharge at 10:00 fall on the same calendar day, but the
             // full times are out of order.
             s.DataInternare(OleDate{day.value + 0.5});
             s.DataExternare(OleDate{day.value + 10.0 / 24});
         },
         r::kOrdine, true},
        {"admission tomorrow",
         [](FOCG& s) { s.DataInternare(OleDate{automation::Today().value + 1}); },
         r::kInternareCurenta, true},
        {"discharge tomorrow",
         [](FOCG& s) { s.DataExternare(OleDate{automation::Today().value + 1}); },
         r::kExternareCurenta, true},
        {"birth after admission",
         [](FOCG& s) { s.DataInternare(OleDate{automation::Today().value - 1}); },
         r::kNastereInternare, true},
        {"newborn without weight",
         [&](FOCG& s) {
             // At 10 days old the weight must lie in 1..20000, and the sheet's untouched weight
             // fails that range.
             s.DataInternare(day);
             s.DataNastere(OleDate{day.value - 10});
         },
         r::kGreutate, true},
        {"newborn with weight",
         [&](FOCG& s) {
             s.DataInternare(day);
             s.DataNastere(OleDate{day.value - 10});
             s.GreutateInternare(3200);
         },
         r::kGreutate, false},
        {"newborn too heavy",
         [&](FOCG& s) {
             s.DataInternare(day);
             s.DataNastere(OleDate{day.value - 10});
             s.GreutateInternare(20001);
         },
         r::kGreutate, true},
        {"weight of an older child",
         [&](FOCG& s) {
             s.DataInternare(day);
             // At 400 days the age is past 364, so any weight other than 0 breaks the rule.
             s.DataNastere(OleDate{day.value - 400});
             s.GreutateInternare(3200);
         },
         r::kGreutate, true},
        {"main procedure on the discharge day",
         [&](FOCG& s) {
             // The stay runs from noon five days before to noon on the day. The procedure at
             // midnight of the discharge day sits on the upper bound and passes.
             s.DataInternare(OleDate{day.value - 5 + 0.5});
             s.DataExternare(OleDate{day.value + 0.5});
             s.DataICP(day);
         },
         r::kICPSpitalizare, false},
        {"main procedure before the admission day",
         [&](FOCG& s) {
             s.DataInternare(OleDate{day.value + 0.5});
             // The procedure lies a day before the admission day, while the discharge keeps the
             // new sheet's date of today.
             s.DataICP(OleDate{day.value - 1});
         },
         r::kICPSpitalizare, true},
        {"main procedure, discharge cleared",
         [&](FOCG& s) {
             s.DataInternare(OleDate{day.value + 0.5});
             s.DataICP(OleDate{day.value - 1});
             // Clearing the discharge afterwards drops the rule, because ICPOutsideStay passes
             // whenever one of its three dates is zero.
             s.DataExternare(OleDate{});
         },
         r::kICPSpitalizare, false},
        {"CNP of 12 characters", [](FOCG& s) { s.CNP("123456789012"); }, p::kCNP, true},
        {"CNP with a sign", [](FOCG& s) { s.CNP("+123456789012"); }, p::kCNP, true},
        {"CNP empty", [](FOCG& s) { s.CNP(""); }, p::kCNP, false},
        {"CNP wrong control digit", [](FOCG& s) { s.CNP("1850101123456"); }, p::kCNP, false},
        {"mother's NFO of 7 digits", [](FOCG& s) { s.NFOMama(1234567); }, r::kNFOMama, true},
        {"foreign citizen", [](FOCG& s) { s.IdTipCetatenie(2); }, p::kCetatenie, true},
        {"citizen", [](FOCG& s) { s.IdTipCetatenie(1); }, p::kCetatenie, false},
        {"type -1", [](FOCG& s) { s.IdTipCetatenie(-1); }, p::kCetatenie, true},
        {"insured 3", [](FOCG& s) { s.IdStatutAsigurat(3); }, p::kTipAsigurare, true},
        {"insured 2", [](FOCG& s) { s.IdStatutAsigurat(2); }, p::kTipAsigurare, false},
        {"insurance 2 without house", [](FOCG& s) { s.IdTipAsigurareCNAS(2); }, p::kCAS, true},
        {"insurance 2 without category", [](FOCG& s) { s.IdTipAsigurareCNAS(2); }, p::kCategorie,
         true},
        {"insurance 3", [](FOCG& s) { s.IdTipAsigurareCNAS(3); }, p::kCAS, false},
        {"procedure code alone", [](FOCG& s) { s.IdICP(kProcedura); }, r::kICP, true},
        {"procedure complete",
         [&](FOCG& s) {
             // The stay is set first, so the procedure date falls inside it and only the
             // completeness rule is tested.
             s.DataInternare(OleDate{day.value - 1});
             s.DataExternare(day);
             s.IdICP(kProcedura);
             s.DataICP(day);
             s.IdMedicOperator(kMedic);
         },
         r::kICP, false},
        {"procedure without date",
         [&](FOCG& s) {
             s.IdICP(kProcedura);
             s.IdMedicOperator(kMedic);
             // The code and the doctor are set but the date is cleared: two of the three fields
             // are set, which counts as a mix.
             s.DataICP(OleDate{});
         },
         r::kICP, true},
        {"procedure date 1799", [](FOCG& s) { s.DataICP(At(1799, 1, 1)); }, r::kICPInterval, true},
        {"procedure date 0", [](FOCG& s) { s.DataICP(OleDate{}); }, r::kICPInterval, false},
        {"commission approval without readmission", [](FOCG& s) { s.AvizComisie(true); },
         r::kAvizComisie, true},
        {"approval stays broken after the readmission",
         [](FOCG& s) {
             s.AvizComisie(true);
             // Setting ReinternatTransfer after the approval does not clear the rule. Only the
             // silent set of the last case leaves it unbroken.
             s.ReinternatTransfer(true);
         },
         r::kAvizComisie, true},
        {"approval set silently", [](FOCG& s) { s.AvizComisie(true, true); }, r::kAvizComisie,
         false},
    };
    // A fresh sheet for each case keeps one case's fields out of the next. Only the named rule is
    // checked; the sheet may break others at the same time.
    for (const auto& c : cases) {
        FOCG s;
        c.set(s);
        EXPECT_EQ(Broken(s, c.rule), c.broken) << c.name;
    }
}

// The count runs by calendar days. From 1 March 12:00 to 4 March 10:00 it is 3, not 2.9, and a
// discharge before the admission gives 0.
TEST_F(InpatientTest, StayDatesGiveTheDayCountClampedToSixteenBits) {
    FOCG s;
    s.DataInternare(At(2011, 3, 1, 12));
    s.DataExternare(At(2011, 3, 4, 10));
    EXPECT_EQ(s.NrZileSpitalizare(), 3);
    s.DataExternare(At(2011, 3, 1, 10));
    EXPECT_EQ(s.NrZileSpitalizare(), 0);
    s.DataInternare(At(1900, 1, 1));
    s.DataExternare(At(2050, 1, 1));
    // 1900 to 2050 is over 54000 days. The count clamps to 32767 while the discharge date itself
    // is stored unchanged.
    EXPECT_EQ(s.NrZileSpitalizare(), 32767);
    EXPECT_EQ(s.DataExternare(), At(2050, 1, 1));
    s.DataExternare(OleDate{});
    EXPECT_EQ(s.NrZileSpitalizare(), 0);
}

// Per these cases, a first digit of 1 gives sex 1 and a 1900s birth, 6 gives sex 2 and a 2000s
// birth, and 4 gives sex 2 and an 1800s birth. The next six digits give year, month and day.
TEST_F(InpatientTest, ValidCodeGivesSexAndBirthDateWithoutMarkingTheSheetDirty) {
    struct Case {
        const char* cnp;
        int32_t sex;
        OleDate birth;
    };
    // Control digits worked out by hand for each code.
    for (const Case& c : {Case{"1850101125801", 1, DateSerial(1985, 1, 1)},
                          Case{"6010203125804", 2, DateSerial(2001, 2, 3)},
                          Case{"4501231125806", 2, DateSerial(1850, 12, 31)}}) {
        FOCG s;
        // The code is checked as a Currency number, converted by Variant from its digit text.
        ASSERT_TRUE(tarvelin::IsValidCNP(Variant(c.cnp).ToCurrency())) << c.cnp;
        int dirtyEvents = 0;
        auto sub = s.OnDirty.Connect([&](bool) { ++dirtyEvents; });
        s.CNP(c.cnp);
        EXPECT_TRUE(s.CNPValid()) << c.cnp;
        EXPECT_EQ(s.Sex(), c.sex) << c.cnp;
        EXPECT_EQ(s.DataNastere(), c.birth) << c.cnp;
        EXPECT_EQ(dirtyEvents, 1) << c.cnp;  // the code's own change only
    }
}

// A code holding a letter raises a type mismatch after its text is already stored. The CNP rule
// stays broken and the sheet stays clean.
TEST_F(InpatientTest, CodeThatIsNoNumberFailsAndLeavesTheRestAsItWas) {
    FOCG s;
    s.CNP("123456789012");
    ASSERT_TRUE(Broken(s, p::kCNP));
    // The dirty flag is cleared, so the failing set can be shown not to mark it.
    s.IsDirty(false, true);
    const Raised e = RaisedBy([&] { s.CNP("123456789012X"); });
    EXPECT_EQ(e.number, automation::errors::kTypeMismatch);
    EXPECT_EQ(s.CNP(), "123456789012X");
    EXPECT_TRUE(Broken(s, p::kCNP));
    EXPECT_FALSE(s.IsDirty());
    s.CNP("1850101123456");  // 13 digits, wrong control digit
    EXPECT_FALSE(s.CNPValid());
    // Thirteen digits with a wrong control digit leave CNPValid false, and the sex falls back to
    // -1.
    EXPECT_EQ(s.Sex(), -1);
}

// Setting a parent field, even to its current value, resets its dependents to -1 and breaks their
// required rules again, all without a dirty mark.
TEST_F(InpatientTest, CascadesResetDependentFieldsWithoutMarkingTheSheetDirty) {
    FOCG s;
    s.IdSpital(kSpital);
    s.IdSectieInternare(kSectieA);
    s.IdSectieExternare(kSectieB);
    s.IdTipCetatenie(2);
    s.IdCetatenie(5);
    s.IdStatutAsigurat(1);
    s.IdTipAsigurareCNAS(1);
    s.IdCAS(3);
    s.IdCategorieAsiguratCNAS(4);
    s.IdDP1(kDiagnostic);
    s.IdDP2(kDiagnostic2);
    s.IdJudet(12);
    s.IdLocalitate(kLocalitate);
    s.IsDirty(false, true);

    // The same values again: every reset runs, nothing becomes dirty.
    s.IdSpital(kSpital);
    EXPECT_EQ(s.IdSectieInternare(), -1);
    EXPECT_EQ(s.IdSectieExternare(), -1);
    EXPECT_TRUE(Broken(s, r::kSectieInternare));
    EXPECT_TRUE(Broken(s, r::kSectieExternare));
    s.IdTipCetatenie(2);
    EXPECT_EQ(s.IdCetatenie(), -1);
    EXPECT_TRUE(Broken(s, p::kCetatenie));
    s.IdStatutAsigurat(1);
    // The insured status clears the insurance type, house and category. With the type at -1, the
    // house rule (kCAS) is not broken, but kTipAsigurare is.
    EXPECT_EQ(s.IdTipAsigurareCNAS(), -1);
    EXPECT_EQ(s.IdCAS(), -1);
    EXPECT_EQ(s.IdCategorieAsiguratCNAS(), -1);
    EXPECT_TRUE(Broken(s, p::kTipAsigurare));
    EXPECT_FALSE(Broken(s, p::kCAS));
    s.IdDP1(kDiagnostic);
    EXPECT_EQ(s.IdDP2(), -1);
    s.IdJudet(12);
    EXPECT_EQ(s.IdLocalitate(), -1);
    EXPECT_TRUE(Broken(s, r::kLocalitate));
    EXPECT_FALSE(s.IsDirty());

    // A dependent field set by hand marks the sheet dirty and clears its own rule.
    s.IdSectieInternare(kSectieA);
    EXPECT_TRUE(s.IsDirty());
    EXPECT_FALSE(Broken(s, r::kSectieInternare));
}

// The mother's code and number are kept up to an age of 28 days at admission. From 29 days on they
// are cleared.
TEST_F(InpatientTest, MotherDataResetSilentlyByAdmissionAndThroughSettersByBirth) {
    const OleDate admission = DateSerial(2011, 3, 10);
    auto prepare = [&](FOCG& s, int ageDays) {
        s.DataInternare(admission);
        s.DataNastere(OleDate{admission.value - ageDays});
        s.CNPMama("2850101125801");
        s.NFOMama(12);
        s.IsDirty(false, true);
    };
    {
        FOCG s;
        prepare(s, 28);
        s.DataInternare(admission);
        EXPECT_EQ(s.CNPMama(), "2850101125801");  // 28 days: kept
        EXPECT_TRUE(s.CNPMamaValid());
    }
    {
        FOCG s;
        prepare(s, 29);
        int dirtyEvents = 0;
        auto sub = s.OnDirty.Connect([&](bool) { ++dirtyEvents; });
        s.DataInternare(admission);
        // Through the admission setter the clearing is silent: the values are reset and no OnDirty
        // event fires.
        EXPECT_EQ(s.CNPMama(), "0");
        EXPECT_FALSE(s.CNPMamaValid());
        EXPECT_EQ(s.NFOMama(), 0);
        EXPECT_EQ(dirtyEvents, 0);
    }
    {
        FOCG s;
        prepare(s, 29);
        int dirtyEvents = 0;
        auto sub = s.OnDirty.Connect([&](bool) { ++dirtyEvents; });
        s.DataNastere(OleDate{admission.value - 29}, true);
        EXPECT_EQ(s.CNPMama(), "0");
        EXPECT_EQ(s.NFOMama(), 0);
        EXPECT_TRUE(s.IsDirty());
        // Through the birth setter the clearing goes via the mother's setters, which marks the
        // sheet and raises two events.
        EXPECT_EQ(dirtyEvents, 2);
    }
}

// The specialty follows the attending doctor: 7 for kMedic, and -1 for a doctor without a
// specialty or for no doctor.
TEST_F(InpatientTest, AttendingDoctorGivesTheSpecialty) {
    FOCG s;
    s.IdMedicCurant(kMedic);
    EXPECT_EQ(s.IdSpecialitate(), 7);
    s.IdMedicCurant(kMedicFaraSpecialitate);
    EXPECT_EQ(s.IdSpecialitate(), -1);
    s.IdMedicCurant(kMedic);
    s.IdMedicCurant(-1);
    EXPECT_EQ(s.IdSpecialitate(), -1);
}

// Grouping results (DRG, VR, broken rule) never mark the sheet. The validation state marks it only
// when set without the silent flag, raising one event.
TEST_F(InpatientTest, GroupingResultsAndTheValidationStateMarkNothingButTheirOwnWay) {
    FOCG s;
    int dirtyEvents = 0;
    auto sub = s.OnDirty.Connect([&](bool) { ++dirtyEvents; });
    s.IdDRG(kDRG);
    s.VR(automation::Currency::FromUnits(3));
    s.RegulaIncalcata("x");
    EXPECT_FALSE(s.IsDirty());
    tarvelin::FocgInternalAccess::SetIdStareValidare(s, 1, true);
    EXPECT_FALSE(s.IsDirty());
    tarvelin::FocgInternalAccess::SetIdStareValidare(s, 2);
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(dirtyEvents, 1);
}

// The row interface has sixty 1-based positions. Position 52, 0 and 61 have no name, and an empty
// sheet's first field is Empty.
TEST_F(InpatientTest, RowInterfaceByPositionAndByName) {
    FOCG s;
    EXPECT_EQ(s.GetFieldCount(), 60);
    EXPECT_EQ(s.GetFieldName(1), "cmbSpital");
    EXPECT_EQ(s.GetFieldName(51), "cmbMedicOperator");
    EXPECT_EQ(s.GetFieldName(52), "");
    EXPECT_EQ(s.GetFieldName(53), "cmbDRG");
    EXPECT_EQ(s.GetFieldName(60), "chkCodValiditateICP");
    EXPECT_EQ(s.GetFieldName(0), "");
    EXPECT_EQ(s.GetFieldName(61), "");
    EXPECT_TRUE(s.GetData(1).IsEmpty());

    // SetDataByName ignores "nfo" with the wrong case, as well as IdUtilizator and CazID: the
    // values stay put and nothing becomes dirty.
    s.SetDataByName("nfo", 7, true);
    s.SetDataByName("IdUtilizator", 5, true);
    s.SetDataByName("CazID", "x", true);
    EXPECT_EQ(s.NFO(), 0);
    EXPECT_EQ(s.IdUtilizator(), -1);
    EXPECT_FALSE(s.IsDirty());
    // CNPValid is stored directly, without a dirty mark.
    s.SetDataByName("CNPValid", true, true);
    EXPECT_TRUE(s.CNPValid());
    EXPECT_FALSE(s.IsDirty());
    s.SetDataByName("NFO", 7, true);  // through the setter and its duplicate query
    EXPECT_EQ(s.NFO(), 7);
    EXPECT_TRUE(s.IsDirty());
    // The text "3" is converted and runs the hospital cascade. Text that is no number raises a
    // type mismatch.
    s.SetDataByName("IdSpital", "3", true);
    EXPECT_EQ(s.IdSectieInternare(), -1);
    EXPECT_EQ(RaisedBy([&] { s.SetDataByName("IdSpital", "x", true); }).number,
              automation::errors::kTypeMismatch);

    s.IdMedicCurant(kMedic);
    // Reads by name match regardless of case, unlike the writes above. An unknown name raises
    // member-not-found.
    EXPECT_EQ(s.GetDataByName("idspecialitate"), Variant(7));
    EXPECT_EQ(s.GetDataByName("FOCG_Proceduri").As<tarvelin::FOCG_Proceduri>(), s.FOCG_Proceduri());
    EXPECT_EQ(RaisedBy([&] { s.GetDataByName("Nimic"); }).number,
              automation::errors::kMemberNotFound);
}

// Editing a procedure row marks the sheet. The row asks the sheet for "Sex" by its exact name, and
// "sex" answers Empty.
TEST_F(InpatientTest, RowsDriveTheDirtyFlagAndProceduresAskForTheSex) {
    FOCG s;
    s.Sex(2);
    auto row = s.FOCG_Proceduri()->Add(0, 0, -1, 0, false, ":1");
    s.IsDirty(false, true);
    row->IdProcedura(kProcedura);
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(row->ObtainFromParent(tarvelin::ObtainPropertyValueFromParent, "Sex"), Variant(2));
    EXPECT_TRUE(row->ObtainFromParent(tarvelin::ObtainPropertyValueFromParent, "sex").IsEmpty());

    // A replaced collection answers and notifies; the old one no longer reaches the sheet.
    auto old = s.FOCG_Proceduri();
    s.FOCG_Proceduri(std::make_shared<tarvelin::FOCG_Proceduri>());
    s.IsDirty(false, true);
    // An edit in the replaced collection no longer reaches the sheet, while the new collection is
    // wired for both the sex query and the dirty mark.
    old->Add(0, 0, kProcedura, 1, false, ":2")->Delete();
    EXPECT_FALSE(s.IsDirty());
    auto fresh = s.FOCG_Proceduri()->Add(0, 0, -1, 0, false, ":1");
    EXPECT_EQ(fresh->ObtainFromParent(tarvelin::ObtainPropertyValueFromParent, "Sex"), Variant(2));
    fresh->Cantitate(3);
    EXPECT_TRUE(s.IsDirty());

    // Delete and UnDelete mark the sheet and its rows.
    int dirtyEvents = 0;
    auto sub = s.OnDirty.Connect([&](bool) { ++dirtyEvents; });
    s.IsDirty(false, true);
    // The row is cleaned first, so that Delete marking it again shows as an event.
    tarvelin::PatternTestAccess::MarkDirty(*fresh, false, true);
    s.Delete();
    EXPECT_TRUE(s.IsDeleted());
    EXPECT_TRUE(fresh->IsDeleted());
    s.UnDelete();
    EXPECT_FALSE(s.IsDeleted());
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(dirtyEvents, 3);  // the row's OnDirtyGrid, then the sheet's two marks
}

// A row turning clean reports OnDirtyGrid(false), and the sheet then reads clean despite its
// header edit. Save still writes the edited name.
TEST_F(InpatientTest, RowTurningCleanDoesNotHideHeaderEdits) {
    auto s = CompleteSheet();
    ASSERT_TRUE(s->Save());
    s->Nume("Ionescu");
    auto row = s->FOCG_Diagnostice()->Add(0, s->IdPacientFisa(), kDiagnostic, false, ":1");
    tarvelin::PatternTestAccess::MarkDirty(*row, true);
    tarvelin::PatternTestAccess::MarkDirty(*row,
                                           false);  // OnDirtyGrid(False): the sheet reads clean
    EXPECT_FALSE(s->IsDirty());
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(Scalar("SELECT Nume FROM Pacient_Fisa"), Variant("Ionescu"));

    // Only a row dirty: the row is written, the header is not.
    Exec("UPDATE Pacient_Fisa SET Nume = 'Altul'");
    // The value takes the id|text form that the row collections' GetData returns.
    s->FOCG_Diagnostice()->SetData(1, 1, Variant("11|A01 -- Febra"), true);
    EXPECT_TRUE(s->IsDirty());
    ASSERT_TRUE(s->Save());
    // With only a row dirty, the header is not written: the name set directly in the table
    // survives, and the diagnosis row is inserted.
    EXPECT_EQ(Scalar("SELECT Nume FROM Pacient_Fisa"), Variant("Altul"));
    EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare"), 1);
}

}  // namespace
}  // namespace inpatient_test
