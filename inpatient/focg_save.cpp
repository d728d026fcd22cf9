#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "business/change_history.h"
#include "business/istoric_modificari.h"
#include "business/main_diagnoses.h"
#include "business/patient_block.h"
#include "business/row_collection_base.h"
#include "business/sheet_row.h"
#include "core/global_bl.h"
#include "core/queries.h"
#include "core/transaction_scope.h"
#include "inpatient/focg.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/com/case_id_generator.h"

namespace tarvelin {

namespace {
using automation::Variant;

constexpr std::string_view kTabela = "Pacient_Fisa";

}  // namespace

void FOCG::CheckBeforeSave() {
    CheckMainDiagnoses(d_.IdDP1, d_.IdDP2);
}

void FOCG::BeforeInsert() {
    d_.CazID = NewCaseId();
}

void FOCG::BeforeDeleteOwnRow(ado::Recordset& rs) {
    patient_block::LogFinalisedDeletion(rs, kTabela, d_.IdPacientFisa, d_.IdUtilizator);
}

void FOCG::BeforeWriteColumns(ado::Recordset& rs, RowWrite write, const SaveContext&) {
    // A row just added holds no True: a new sheet logs nothing.
    if (write == RowWrite::Update && patient_block::StoredTrue(rs, "Finalizat"))
        LogHeaderChanges(rs);
}

void FOCG::LogHeaderChanges(ado::Recordset& stored) {
    LogChangedFields<D>(
        Particulars(), d_, stored,
        [this](int32_t i, const Variant& column) { return ChangedElsewhere(i, column); },
        [&](std::string_view column, const HistoryEntry& e) {
            IstoricModificari::LogChange(kTabela, "IdPacientFisa", d_.IdPacientFisa, column,
                                         IstoricModificari::kChanged, e.oldText, e.newText,
                                         d_.IdUtilizator);
        });
}

}  // namespace tarvelin
