// The observation sheet in the benchmarks: a new sheet as a user fills it in, and its
// Load written directly for SQLite.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support.h"
#include "inpatient/focg.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_queries.h"
#include "inpatient/focg_transferuri.h"
#include "platform/ado/jet_sql.h"
#include "platform/automation/ole_date.h"

namespace bench_support {

// A new sheet of hospital 1 admitted on the day `admitted` and discharged five days later,
// with 5 secondary diagnoses and, unless `diagnosesOnly`, 3 procedures and 2 stays (wards 1
// and 2, doctor 1, locality 54975, diagnoses 1 to 6, procedures 1 to 3).
inline std::shared_ptr<tarvelin::FOCG> NewSheet(int32_t nfo, double admitted,
                                                bool diagnosesOnly = false) {
    auto s = std::make_shared<tarvelin::FOCG>();
    s->IdSpital(1);
    s->IdSectieInternare(1);
    s->IdSectieExternare(2);
    s->NFO(nfo);
    s->DataInternare(automation::OleDate{admitted});
    s->DataExternare(automation::OleDate{admitted + 5});
    s->IdTipInternare(1);
    s->IdTipExternare(1);
    s->IdStareExternare(1);
    s->CNP("1850101125801");
    s->Nume("Popescu");
    s->IdLocalitate(54975);
    s->IdTipCetatenie(1);
    s->IdStatutAsigurat(2);
    s->IdMedicCurant(1);
    s->IdDI(1);
    s->IdDP1(1);
    s->IdStareRecord(1);
    for (int d = 0; d < 5; ++d) s->FOCG_Diagnostice()->Add(0, 0, 2 + d, false);
    if (diagnosesOnly) return s;
    for (int p = 0; p < 3; ++p) s->FOCG_Proceduri()->Add(0, 0, 1 + p, 1, false);
    s->FOCG_Transferuri()->Add(0, 0, 1, automation::OleDate{admitted},
                               automation::OleDate{admitted + 2});
    s->FOCG_Transferuri()->Add(0, 0, 2, automation::OleDate{admitted + 2},
                               automation::OleDate{admitted + 5});
    return s;
}

// The SQLite text of a Jet statement, as the layer runs it.
inline std::string Sqlite(const std::string& jet) {
    return ado::jet_sql::Translate(jet)->sql;
}

// Load's four statements prepared once on a plain connection, every value read typed.
struct DirectLoad {
    Prepared load, diagnoses, procedures, stays;
    explicit DirectLoad(sqlite3* db)
        : load(db, Sqlite(std::string(tarvelin::focg_queries::kLoadSql) + "?")),
          diagnoses(db, Sqlite(std::string(tarvelin::focg_queries::kDiagnostice) + "?" +
                               std::string(tarvelin::focg_queries::kDiagnosticeOrder))),
          procedures(db, Sqlite(std::string(tarvelin::focg_queries::kProceduri) + "?" +
                                std::string(tarvelin::focg_queries::kProceduriOrder))),
          stays(db, Sqlite(std::string(tarvelin::focg_queries::kTransferuri) + "?" +
                           std::string(tarvelin::focg_queries::kTransferuriOrder))) {}
    void Run(int64_t id) {
        if (load.Run({id}) != 1) std::abort();
        diagnoses.Run({id});
        procedures.Run({id});
        stays.Run({id});
    }
};

}  // namespace bench_support
