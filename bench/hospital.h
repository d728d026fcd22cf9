// A large hospital's application database for the benchmarks that measure work at scale:
// the lists every path reads (20 wards, 100 doctors, 2,000 diagnoses with injuries and
// external causes, 3,000 procedures in blocks and chapters, 1,000 localities, 50 DRG
// codes) and kSheetsPerYear discharged sheets a year from kFirstDay on, each with 5
// secondary diagnoses, 3 procedures and 2 ward stays, finalised, one in a hundred deleted.
// Built directly with SQLite in one transaction, so that a program builds it once in
// seconds; then its workgroup file beside it.
#pragma once

#include <sqlite3.h>

#include <string>

#include "bench/support.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"

namespace bench_support {

inline constexpr int kSheetsPerYear = 100000;
inline constexpr double kFirstDay = 43466;  // 1 January 2019
inline constexpr int kDaysPerYear = 365;

// The period of month `month` (0 = January) of year `year` (0 = the first), as the
// automation dates of its first day and of its last day's last minute.
struct Period {
    double first, last;
};
inline Period MonthOf(int year, int month) {
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double first = kFirstDay + year * kDaysPerYear;
    for (int m = 0; m < month; ++m) first += days[m];
    return {first, first + days[month] - 1 + 1439.0 / 1440};
}
inline Period YearOf(int year) {
    const double first = kFirstDay + year * kDaysPerYear;
    return {first, first + kDaysPerYear - 1 + 1439.0 / 1440};
}

inline constexpr const char* kHospitalLists = R"(
INSERT INTO Lista_Judete (IdJudet, DenJudet) VALUES (12, 'Salaj');
INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, IdJudet)
    VALUES (1, '100', 'Spitalul Judetean', 12);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Sectii (CodSectie, DenSectie) SELECT 'W' || i, 'Sectia ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie,
    IdTipFinantareSectie) SELECT i, 1, 'W' || i, i, 1 + i % 3 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate)
    SELECT i, 'Medic ' || i, 'M' || i, 1 + i % 7 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999)
INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, Mediu, IdJudet)
    SELECT 55000 + i, CASE WHEN i % 2 = 0 THEN 'Urban' ELSE 'Rural' END, 12 FROM n;
INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, Mediu, IdJudet) VALUES (54975, 'Urban', 12);
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)
INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic, Traumatism,
    CauzaExterna)
    SELECT i + 1, char(65 + i % 26) || printf('%02d.%d', (i / 26) % 100, i % 10),
        'Diagnostic ' || i, CASE WHEN i % 26 IN (18, 19) THEN -1 ELSE 0 END,
        CASE WHEN i % 26 IN (21, 22, 23, 24) THEN -1 ELSE 0 END FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO Lista_Proceduri___Capitole SELECT i, 'Capitolul ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
INSERT INTO Lista_Proceduri___Blocuri SELECT i, 'Blocul ' || i, 1 + i % 20 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, DenProcedura, IdBloc)
    SELECT i, printf('P%05d', i), printf('Q%05d', i), 'Procedura ' || i, 1 + i % 200 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
INSERT INTO Lista_CoduriDRG (IdDRG, CodDRG2011, CodDRG, IdMDC, MC_COD, VR)
    SELECT i, 'G' || i, 'G' || i, 1 + i % 5, 'M', 10000 + i FROM n;
)";

// The sheets: %N% of them, discharged evenly over the years, the one diagnosis in 26
// that is an injury or an external cause never the principal one.
inline constexpr const char* kHospitalSheets = R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %N%)
INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, DataInternare, IdTipInternare,
    IdSectieInternare, DataExternare, IdTipExternare, IdStareExternare, IdSectieExternare, CNP,
    Nume, Prenume, IdLocalitate, DataNastere, Sex, GreutateInternare, IdTipCetatenie,
    IdStatutAsigurat, IdMedicCurant, IdMedicOperator, IdDI, IdDP1, IdDP2, IdICP, DataICP,
    IdStareRecord, IdStareValidare, SelectieExport, Finalizat, IdDRG, IdUtilizator)
    SELECT i, '{H' || i || '}', 1, i, d - 3 - i % 9 + 0.25, 1, 1 + i % 20, d, 1,
        CASE WHEN i % 50 = 0 THEN 5 WHEN i % 97 = 0 THEN 6 ELSE 1 END, 1 + (i + 1) % 20,
        printf('18%011d', i), 'Nume ' || i, 'Prenume', 55001 + i % 999,
        d - (i * 37) % 36500, -(i % 2), 0, 1, 2, 1 + i % 100,
        CASE WHEN i % 3 = 0 THEN NULL ELSE 1 + (i * 7) % 100 END,
        1 + 26 * (i % 76) + i % 18, 1 + 26 * ((i * 7) % 76) + i % 18,
        CASE WHEN i % 2 = 0 THEN NULL ELSE 1 + 26 * ((i * 5) % 76) + i % 18 END,
        CASE WHEN i % 5 = 0 THEN NULL ELSE 1 + (i * 11) % 3000 END, d - 1 - i % 3,
        CASE WHEN i % 100 = 0 THEN 2 ELSE 1 END, 0, -(i % 2), -1, 1 + i % 50, 1
    FROM (SELECT i, %FIRST% + CAST((i - 1) * %DAYS%.0 / %N% AS INTEGER) + 0.5 AS d FROM n) AS n;
WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 5)
INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar)
    SELECT IdPacientFisa, 1 + (IdPacientFisa * 13 + j * 397) % 2000 FROM Pacient_Fisa, k;
WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 3)
INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate)
    SELECT IdPacientFisa, 1 + (IdPacientFisa + j * 977) % 3000, j FROM Pacient_Fisa, k;
WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 2)
INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, DataExternare)
    SELECT IdPacientFisa, 1 + (IdPacientFisa + j) % 20, DataInternare, DataExternare
        FROM Pacient_Fisa, k;
)";

// The application database of `sheets` sheets (discharged over sheets / kSheetsPerYear
// years, at least one) in `folder`, and its workgroup file.
struct Hospital {
    TempFolder folder;
    std::string app = folder.File("app.db");
    std::string workgroup = folder.File("system.mdw");
    int sheets;
    int years;
    explicit Hospital(int sheetCount)
        : sheets(sheetCount), years(sheetCount > kSheetsPerYear ? sheetCount / kSheetsPerYear : 1) {
        schema::CreateApplicationDatabase(app);
        schema::CreateWorkgroupFile(workgroup);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(app.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            std::abort();
        std::string data = Replaced(kHospitalSheets, "%N%", std::to_string(sheets));
        data = Replaced(data, "%FIRST%", std::to_string(static_cast<int>(kFirstDay)));
        data = Replaced(data, "%DAYS%", std::to_string(years * kDaysPerYear));
        Exec(db, std::string("BEGIN;") + kHospitalLists + data + "COMMIT;");
        Exec(db, "PRAGMA wal_checkpoint(TRUNCATE);");
        sqlite3_close(db);
    }
    Hospital(const Hospital&) = delete;
    Hospital& operator=(const Hospital&) = delete;
};

}  // namespace bench_support
