// What the inpatient tests share: the shared fixture's fresh database, seeded with the few
// nomenclature rows a sheet names (testing/seed_rows.h); a case-identifier generator that
// counts; a sheet that passes every rule; a reader of the history rows.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/global_bl.h"
#include "core/password_hash.h"
#include "inpatient/focg.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_transferuri.h"
#include "inpatient/focgs.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/com/case_id_generator.h"
#include "platform/com/thread_state.h"
#include "testing/automation_error_test_util.h"
#include "testing/seed_rows.h"
#include "testing/shared_database_fixture.h"
#include "testing/test_database.h"

namespace inpatient_test {

using automation::DateSerial;
using automation::OleDate;
using automation::Variant;
using test_support::Raised;
using test_support::RaisedBy;

// Case identifiers {CASE-1}, {CASE-2}, ... in the order asked.
class CountingGenerator : public com::CaseIdGenerator {
  public:
    std::string Generate(std::string&) override { return "{CASE-" + std::to_string(++n) + "}"; }
    std::atomic<int> n{0};
};

// The seeded identifiers.
using test_support::seed::kCauzaExterna;
using test_support::seed::kDiagnostic;
using test_support::seed::kDiagnostic2;
using test_support::seed::kDRG;
using test_support::seed::kLocalitate;
using test_support::seed::kMedic;
using test_support::seed::kMedicFaraSpecialitate;
using test_support::seed::kProcedura;
using test_support::seed::kProcedura2;
using test_support::seed::kSectieA;
using test_support::seed::kSectieB;
using test_support::seed::kSpital;
using test_support::seed::kTraumaCauza;
using test_support::seed::kTraumatism;

class InpatientTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        generator = std::make_shared<CountingGenerator>();
        tarvelin::FOCG::UseCaseIdGenerator(generator);
        test_support::seed::SheetNomenclatures(*tarvelin::SharedConnection());
    }
    void TearDown() override {
        tarvelin::FOCG::UseCaseIdGenerator(nullptr);
        SharedDatabaseTest::TearDown();
    }
    // The history rows, each "Tabela|Id|CampModificat|Tip|Old|New|User", in order.
    std::vector<std::string> History() {
        std::vector<std::string> rows;
        ado::Recordset rs;
        rs.Open(
            "SELECT Tabela, IdPacientFisa, CampModificat, TipModificare, OldValue, "
            "NewValue, IdUtilizator FROM IstoricModificari ORDER BY IdIstoricModificare",
            tarvelin::SharedConnection());
        while (!rs.Eof()) {
            std::string row;
            for (int32_t i = 0; i < 7; ++i) {
                const Variant v = rs.Fields(i).Value();
                row += (i ? "|" : "") + (v.IsNull() ? std::string("<null>") : v.ToString());
            }
            rows.push_back(row);
            rs.MoveNext();
        }
        return rows;
    }

    // A sheet that breaks no rule: admitted 01/03/2011 08:00, discharged 10/03/2011.
    std::shared_ptr<tarvelin::FOCG> CompleteSheet(int32_t nfo = 15) {
        auto s = std::make_shared<tarvelin::FOCG>();
        s->IdSpital(kSpital);
        s->IdSectieInternare(kSectieA);
        s->IdSectieExternare(kSectieB);
        s->NFO(nfo);
        s->DataInternare(OleDate{DateSerial(2011, 3, 1).value + 8.0 / 24});
        s->DataExternare(DateSerial(2011, 3, 10));
        s->IdTipInternare(1);
        s->IdTipExternare(1);
        s->IdStareExternare(1);
        s->CNP("1850101123456");  // not a valid control digit: no derivation
        s->DataNastere(DateSerial(1985, 1, 1));
        s->Sex(1);
        s->Nume("Popescu");
        s->Prenume("Ion");
        s->IdJudet(12);
        s->IdLocalitate(kLocalitate);
        s->IdTipCetatenie(1);
        s->IdStatutAsigurat(2);
        s->IdMedicCurant(kMedic);
        s->IdDI(kDiagnostic);
        s->IdDP1(kDiagnostic);
        s->IdStareRecord(1);
        s->IdUtilizator(7);
        return s;
    }

    std::shared_ptr<CountingGenerator> generator;
};

}  // namespace inpatient_test
