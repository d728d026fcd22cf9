/*
 * Round-trips one complete sheet. It must break no rules, saves with one diagnosis added, and
 * reloads into a new FOCG with its name and diagnosis. It then lists as the only sheet.
 */
#include "inpatient/inpatient_test_fixture.h"

namespace inpatient_test {
namespace {

TEST_F(InpatientTest, Smoke) {
    auto s = CompleteSheet();
    EXPECT_EQ(s->Errors()->BrokenRulesText(), "");
    s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, false);
    ASSERT_TRUE(s->Save());
    auto t = std::make_shared<tarvelin::FOCG>();
    ASSERT_TRUE(t->Load(s->IdPacientFisa()));
    EXPECT_EQ(t->Nume(), "Popescu");
    EXPECT_EQ(t->FOCG_Diagnostice()->Count(), 1);
    auto list = t->LoadList();
    EXPECT_EQ(list->Count(), 1);
}

}  // namespace
}  // namespace inpatient_test
