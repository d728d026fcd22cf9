// What the day-case tests share: the inpatient tests' database and nomenclature rows,
// plus laboratory analyses and service types; a finder of history rows that names both
// the sheet and the visit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inpatient/inpatient_test_fixture.h"

namespace daycase_test {

using automation::DateSerial;
using automation::OleDate;
using automation::Variant;
using test_support::Raised;

using inpatient_test::kDiagnostic;
using inpatient_test::kDiagnostic2;
using inpatient_test::kProcedura;
using inpatient_test::kProcedura2;
using test_support::seed::kAnaliza;
using test_support::seed::kAnaliza2;
using test_support::seed::kServiciu;
using test_support::seed::kServiciu2;

class DaycaseTest : public inpatient_test::InpatientTest {
  protected:
    void SetUp() override {
        InpatientTest::SetUp();
        test_support::seed::DaycaseNomenclatures(*tarvelin::SharedConnection());
    }

    // The history rows, each "Tabela|IdPacientFisa|IdPacientVizita|CampModificat|Tip|Old|New".
    std::vector<std::string> Entries() {
        std::vector<std::string> rows;
        ado::Recordset rs;
        rs.Open(
            "SELECT Tabela, IdPacientFisa, IdPacientVizita, CampModificat, TipModificare, "
            "OldValue, NewValue FROM IstoricModificari ORDER BY IdIstoricModificare",
            tarvelin::SharedConnection());
        while (!rs.Eof()) {
            std::string row;
            for (int32_t i = 0; i < 7; ++i) {
                const Variant v = rs.Fields(i).Value();
                row += (i ? "|" : "") + (v.IsNull() ? std::string("-") : v.ToString());
            }
            rows.push_back(row);
            rs.MoveNext();
        }
        return rows;
    }
};

}  // namespace daycase_test
