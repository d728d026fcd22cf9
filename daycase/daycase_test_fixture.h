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

inline constexpr int32_t kAnaliza = 200;
inline constexpr int32_t kAnaliza2 = 201;
inline constexpr int32_t kServiciu = 3;
inline constexpr int32_t kServiciu2 = 4;
using inpatient_test::kDiagnostic;
using inpatient_test::kDiagnostic2;
using inpatient_test::kProcedura;
using inpatient_test::kProcedura2;

class DaycaseTest : public inpatient_test::InpatientTest {
  protected:
    void SetUp() override {
        InpatientTest::SetUp();
        Exec(
            "INSERT INTO Lista_Analize (IdAnaliza, CodAnaliza, DenAnaliza) VALUES (200, 'L1', "
            "'Glicemie'), (201, 'L2', 'Uree')");
        Exec(
            "INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu) VALUES (3, "
            "'Radioterapie'), (4, 'Chimioterapie')");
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
