/*
 * Supplies the FOCG sheet's hooks into the save path: the main-diagnosis check before saving, a
 * new case identifier before an insert, and change-history entries under Pacient_Fisa before
 * deleting the row and before updating the columns of a finalised one. Each hook reads the sheet's
 * fields in d_.
 */
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "business/change_history.h"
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
    if (write != RowWrite::Update || !patient_block::StoredTrue(rs, "Finalizat")) return;
    // Each column that LogFieldChanges reports as changed becomes one entry keyed by the sheet id
    // and the user.
    LogFieldChanges(rs, [&](std::string_view column, const HistoryEntry& e) {
        patient_block::LogChangedColumn(kTabela, d_.IdPacientFisa, column, e, d_.IdUtilizator);
    });
}

}  // namespace tarvelin
