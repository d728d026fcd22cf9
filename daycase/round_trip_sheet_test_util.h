// The day-case sheets of the round trips: a complete sheet, and the sheet with every stored
// field other than its blank, which the save and load round trip and the internal file's
// round trip both compare field by field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "daycase/daycase_test_fixture.h"
#include "daycase/fsz.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_vizita.h"
#include "daycase/fsz_vizite.h"

namespace daycase_test {

// A sheet that breaks no field rule, with two visits (each with a procedure, an analysis
// and a service) and one secondary diagnosis.
inline std::shared_ptr<tarvelin::FSZ> CompleteDaycaseSheet(int32_t nfo = 15) {
    auto s = std::make_shared<tarvelin::FSZ>();
    s->IdSpital(inpatient_test::kSpital);
    s->IdSectie(inpatient_test::kSectieA);
    s->IdTipServiciu(2);
    s->DataDeschidereFisa(DateSerial(2011, 3, 1));
    s->DataInchidereFisa(DateSerial(2011, 3, 10));
    s->NFO(nfo);
    s->CNP("1850101123456");
    s->Nume("Popescu");
    s->Prenume("Ion");
    s->IdJudet(12);
    s->IdLocalitate(inpatient_test::kLocalitate);
    s->Strada("Lunga");
    s->NrStrada("3");
    s->DataNastere(DateSerial(1985, 1, 1));
    s->Sex(1);
    s->IdNivelInstruire(2);
    s->IdOcupatie(0);
    s->IdTipCetatenie(1);
    s->IdStatutAsigurat(1);
    s->IdTipAsigurareCNAS(1);
    s->IdCAS(4);
    s->IdCategorieAsiguratCNAS(5);
    s->IdMedicCurant(inpatient_test::kMedic);
    s->IdDP1(kDiagnostic);
    s->IdStareRecord(1);
    s->IdUtilizator(7);
    for (int day : {3, 4}) {
        auto v = s->FSZ_Vizite()->Add(0, 0, DateSerial(2011, 3, day), "Control",
                                      ":" + std::to_string(day - 2));
        v->FSZ_Proceduri()->Add(0, 0, kProcedura, 2, ":1");
        v->FSZ_Analize()->Add(0, 0, kAnaliza, 1, ":1");
        v->FSZ_Servicii()->Add(0, 0, kServiciu, ":1");
    }
    s->FSZ_Diagnostice()->Add(0, 0, kDiagnostic2, ":1");
    s->ReSetBrokenRule(false);
    return s;
}

// The complete sheet with every stored field other than its blank: a field that its column,
// stored form or load gets wrong comes back different, where a blank would come back blank
// all the same.
inline std::shared_ptr<tarvelin::FSZ> EveryFieldDaycaseSheet() {
    auto s = CompleteDaycaseSheet();
    s->IdAccident(3);
    s->IdOcupatie(4);
    s->IdTipCetatenie(2);
    s->IdCetatenie(6);
    s->IdDP2(kDiagnostic2);
    s->SelectieExport(true);
    s->Finalizat(true);  // a new sheet logs nothing of its own
    return s;
}

}  // namespace daycase_test
