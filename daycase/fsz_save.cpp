/*
 * Supplies the sheet's hooks around its save: the main-diagnosis check, a new case identifier
 * before insert, and history entries when a finalised sheet is deleted or updated.
 */
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "business/change_history.h"
#include "business/main_diagnoses.h"
#include "business/patient_block.h"
#include "business/row_base.h"
#include "business/sheet_row.h"
#include "core/queries.h"
#include "core/transaction_scope.h"
#include "daycase/fsz.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/com/case_id_generator.h"

namespace tarvelin {

namespace {
using automation::Variant;

constexpr std::string_view kTabela = "Pacient_Fisa___SZ";

}  // namespace

void FSZ::CheckBeforeSave() {
    CheckMainDiagnoses(d_.IdDP1, d_.IdDP2);
}

// Each insert draws a new case identifier, the one the row queries match a row's sheet by.
void FSZ::BeforeInsert() {
    d_.CazID = NewCaseId();
}

void FSZ::BeforeDeleteOwnRow(ado::Recordset& rs) {
    patient_block::LogFinalisedDeletion(rs, kTabela, d_.IdPacientFisa, d_.IdUtilizator);
}

void FSZ::BeforeWriteColumns(ado::Recordset& rs, RowWrite write, const SaveContext&) {
    // A row just added holds no True: a new sheet logs nothing.
    if (write != RowWrite::Update || !patient_block::StoredTrue(rs, "Finalizat")) return;
    LogFieldChanges(rs, [&](std::string_view column, const HistoryEntry& e) {
        patient_block::LogChangedColumn(kTabela, d_.IdPacientFisa, column, e, d_.IdUtilizator);
    });
}

}  // namespace tarvelin
