// The public enumerations of the statistical summaries: which summary
// Centralizator::CentralizatorRecordset rebuilds (RaportCentralizator) and for which
// breakdown of the period's sheets (TipCentralizator). Values outside them are accepted
// as they are and make the call fail. Constants; any thread.
#pragma once

#include <cstdint>

namespace tarvelin {

enum RaportCentralizator : int32_t {
    BOLI = 0,          // diseases, into CentralizatorBoli
    CAUZEEXTERNE = 1,  // external causes, into CentralizatorCauzeExterne
    PROCEDURI = 2,     // procedures, into CentralizatorProceduri
};

enum TipCentralizator : int32_t {
    TOTAL = 0,     // all sheets
    URBAN = 1,     // urban residence
    RURAL = 2,     // rural residence
    MASCULIN = 3,  // men
    FEMININ = 4,   // women
};

}  // namespace tarvelin
