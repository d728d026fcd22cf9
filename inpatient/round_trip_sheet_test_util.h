// The inpatient sheets of the round trips: a full sheet (every optional field filled, a row
// of each kind) and the sheet with every stored field other than its blank, which the save
// and load round trip and the internal file's round trip both compare field by field.
#pragma once

#include <memory>

#include "inpatient/inpatient_test_fixture.h"
#include "inpatient/internal/focg_internal_access.h"

namespace inpatient_test {

// A sheet with every optional field filled and one row of each kind.
inline std::shared_ptr<tarvelin::FOCG> FullSheet(InpatientTest& t,
                                                 std::shared_ptr<tarvelin::FOCG> s) {
    s->IdCriteriuInternare(2);
    s->Strada("Str. O'Neill");
    s->NrStrada("3A");
    s->IdNivelInstruire(0);  // stored as Null, loaded as 0
    s->IdOcupatie(4);
    s->IdTipCetatenie(2);
    s->IdCetatenie(6);
    s->IdStatutAsigurat(1);
    s->IdTipAsigurareCNAS(1);
    s->IdCAS(8);
    s->IdCategorieAsiguratCNAS(9);
    s->SerieBilet("AB");
    s->NumarBilet("123");
    s->IdDP2(kDiagnostic2);
    s->IdICP(kProcedura);
    s->DataICP(DateSerial(2011, 3, 2));
    s->IdMedicOperator(kMedicFaraSpecialitate);
    s->IdAccident(3);
    s->IdTipFinantareSectie(3);
    s->SelectieExport(true);
    s->ReinternatTransfer(true);
    s->IdDRG(kDRG);
    s->IdMDC(3);
    s->MC("M");
    s->CodValiditateDRG(2);
    s->CodValiditateICP(true);
    s->RegulaIncalcata("R1");
    s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic, false);
    s->FOCG_Diagnostice()->Add(0, 0, kDiagnostic2, true);
    s->FOCG_Proceduri()->Add(0, 0, kProcedura, 2, false);
    s->FOCG_Transferuri()->Add(0, 0, kSectieA, DateSerial(2011, 3, 1), DateSerial(2011, 3, 10));
    (void)t;
    return s;
}

// The full sheet made a newborn's (born 20/02/2011) with every stored field other than its
// blank: a field that its column, stored form or load gets wrong comes back different, where
// a blank would come back blank all the same.
inline std::shared_ptr<tarvelin::FOCG> EveryFieldSheet(InpatientTest& t,
                                                       std::shared_ptr<tarvelin::FOCG> s) {
    FullSheet(t, s);
    // The dates' lets drop the mother data of a sheet past the newborn age: set after them.
    s->DataNastere(DateSerial(2011, 2, 20));
    s->GreutateInternare(3200);
    s->CNPMama("2850101123456");
    s->NFOMama(12);
    s->IdNivelInstruire(3);
    s->Finalizat(true);  // a new sheet logs nothing of its own
    // The commission's approval holds for a validated readmission.
    tarvelin::FocgInternalAccess::SetIdStareValidare(*s, 1);
    s->AvizComisie(true);
    s->CodValiditateDP1(true);
    s->CodValiditateDP2(true);
    return s;
}

}  // namespace inpatient_test
