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

// The 37 fields a finalised sheet logs, in the order it compares them.
const std::vector<HistoryField>& LoggedFields() {
    using K = HistoryKind;
    static const std::vector<HistoryField> fields{
        {"NFO", K::Plain, {}},
        {"DataInternare", K::Plain, {}},
        {"IdTipInternare", K::Plain, {}},
        {"IdCriteriuInternare", K::IdentifierWithBlank, -1},
        {"IdSectieInternare", K::Plain, {}},
        {"DataExternare", K::Plain, {}},
        {"IdTipExternare", K::Plain, {}},
        {"IdStareExternare", K::Plain, {}},
        {"IdSectieExternare", K::Plain, {}},
        {"CNP", K::Text, "0"},
        {"Nume", K::Text, ""},
        {"Prenume", K::Text, ""},
        {"IdLocalitate", K::Plain, {}},
        {"Strada", K::Text, ""},
        {"NrStrada", K::Text, ""},
        {"DataNastere", K::Plain, {}},
        {"Sex", K::YesNoCode, {}},
        {"GreutateInternare", K::Plain, {}},
        {"IdNivelInstruire", K::Plain, {}},
        {"IdOcupatie", K::IdentifierWithBlank, -1},
        {"IdTipCetatenie", K::Plain, {}},
        {"IdCetatenie", K::IdentifierWithBlank, -1},
        {"IdStatutAsigurat", K::Plain, {}},
        {"IdTipAsigurareCNAS", K::IdentifierWithBlank, -1},
        {"IdCAS", K::IdentifierWithBlank, -1},
        {"IdCategorieAsiguratCNAS", K::IdentifierWithBlank, -1},
        {"IdMedicCurant", K::IdentifierWithBlank, -1},
        {"SerieBilet", K::Text, ""},
        {"NumarBilet", K::Text, ""},
        {"IdDI", K::Plain, {}},
        {"IdDP1", K::Plain, {}},
        {"IdDP2", K::IdentifierWithBlank, -1},
        {"IdICP", K::IdentifierWithBlank, 0},
        {"IdMedicOperator", K::IdentifierWithBlank, -1},
        {"DataICP", K::ZeroDate, {}},
        {"IdAccident", K::IdentifierWithBlank, -1},
        {"IdStareRecord", K::Plain, {}},
    };
    return fields;
}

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

void FOCG::BeforeWriteColumns(ado::Recordset& rs, RowWrite write) {
    // A row just added holds no True: a new sheet logs nothing.
    if (write == RowWrite::Update && patient_block::StoredTrue(rs, "Finalizat"))
        LogHeaderChanges(rs);
}

void FOCG::LogHeaderChanges(ado::Recordset& stored) {
    // A field this save leaves alone is not logged when another save changed its column
    // since the load.
    const auto changedElsewhere = [&](int32_t field, const Variant& column) {
        if (WillWrite(field)) return false;
        const std::optional<Variant> raw = BaselineRaw(field);
        return raw && !SameColumnValue(column, *raw);
    };
    LogChangedFields<D>(Particulars(), LoggedFields(), d_, stored, changedElsewhere,
                        [&](std::string_view column, const HistoryEntry& e) {
                            IstoricModificari::LogChange(kTabela, "IdPacientFisa", d_.IdPacientFisa,
                                                         column, IstoricModificari::kChanged,
                                                         e.oldText, e.newText, d_.IdUtilizator);
                        });
}

bool FOCG::SaveRow(RowBase& row) {
    if (auto* sheetRow = dynamic_cast<SheetRowSave*>(&row))
        return sheetRow->SaveInOwner(d_.Finalizat, d_.IdUtilizator);
    return row.Save(false);
}

void FOCG::ReloadRows() {
    // Procedures first, then diagnoses, then stays.
    OwnedCollection(1)->LoadRelated(d_.IdPacientFisa);
    OwnedCollection(0)->LoadRelated(d_.IdPacientFisa);
    OwnedCollection(2)->LoadRelated(d_.IdPacientFisa);
}

}  // namespace tarvelin
