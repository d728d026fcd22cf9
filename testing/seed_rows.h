// The nomenclature rows that the sheet tests name, written once: a hospital with two
// wards, two doctors, diagnoses plain, external-cause and trauma, procedures, a county
// with a locality, a DRG; and, for the day-case tests, laboratory analyses and service
// types. The constants are the seeded identifiers.
// Use on the connection's thread.
#pragma once

#include <cstdint>

namespace ado {
class Connection;
}

namespace test_support::seed {

inline constexpr int32_t kSpital = 1;
inline constexpr int32_t kSectieA = 1;  // ward code "1010", number 1
inline constexpr int32_t kSectieB = 2;  // ward code "1020", number 2
inline constexpr int32_t kMedic = 1;    // specialty 7
inline constexpr int32_t kMedicFaraSpecialitate = 2;
inline constexpr int32_t kDiagnostic = 10;    // plain
inline constexpr int32_t kDiagnostic2 = 11;   // plain
inline constexpr int32_t kCauzaExterna = 20;  // external cause
inline constexpr int32_t kTraumatism = 30;    // trauma
inline constexpr int32_t kTraumaCauza = 40;   // trauma and external cause
inline constexpr int32_t kProcedura = 100;
inline constexpr int32_t kProcedura2 = 101;
inline constexpr int32_t kLocalitate = 54975;  // county 12
inline constexpr int32_t kDRG = 5;
inline constexpr int32_t kAnaliza = 200;
inline constexpr int32_t kAnaliza2 = 201;
inline constexpr int32_t kServiciu = 3;
inline constexpr int32_t kServiciu2 = 4;

// The rows an inpatient sheet names.
void SheetNomenclatures(ado::Connection& c);
// The analyses and service types a day-case visit names.
void DaycaseNomenclatures(ado::Connection& c);

}  // namespace test_support::seed
