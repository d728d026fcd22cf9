#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "business/change_history.h"
#include "business/istoric_modificari.h"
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

// A logged field: the name written to CampModificat (the stored column), the property
// compared, and how.
struct LoggedField {
    HistoryField history;
    std::string_view property;
};

// The 26 fields a finalised sheet logs, in the order it compares them.
const std::vector<LoggedField>& LoggedFields() {
    using K = HistoryKind;
    static const std::vector<LoggedField> fields{
        {{"IdSectie", K::Plain, {}}, "IdSectie"},
        {{"NFO", K::Plain, {}}, "NFO"},
        {{"DataDeschidereFisa", K::Plain, {}}, "DataDeschidereFisa"},
        {{"DataInchidereFisa", K::Plain, {}}, "DataInchidereFisa"},
        {{"CNP", K::Text, "0"}, "CNP"},
        {{"Nume", K::Text, ""}, "Nume"},
        {{"Prenume", K::Text, ""}, "Prenume"},
        {{"IdLocalitate", K::Plain, {}}, "IdLocalitate"},
        {{"Strada", K::Text, ""}, "Strada"},
        {{"NrStrada", K::Text, ""}, "NrStrada"},
        {{"DataNastere", K::Plain, {}}, "DataNastere"},
        {{"Sex", K::YesNoCode, {}}, "Sex"},
        {{"IdNivelInstruire", K::Plain, {}}, "IdNivelInstruire"},
        {{"IdOcupatie", K::IdentifierWithBlank, -1}, "IdOcupatie"},
        {{"IdTipCetatenie", K::Plain, {}}, "IdTipCetatenie"},
        {{"IdCetatenie", K::IdentifierWithBlank, -1}, "IdCetatenie"},
        {{"IdStatutAsigurat", K::Plain, {}}, "IdStatutAsigurat"},
        {{"IdTipAsigurareCNAS", K::IdentifierWithBlank, -1}, "IdTipAsigurareCNAS"},
        {{"IdCAS", K::IdentifierWithBlank, -1}, "IdCAS"},
        {{"IdCategorieAsiguratCNAS", K::IdentifierWithBlank, -1}, "IdCategorieAsiguratCNAS"},
        {{"IdMedic", K::IdentifierWithBlank, -1}, "IdMedicCurant"},
        {{"IdDP1", K::Plain, {}}, "IdDP1"},
        {{"IdDP2", K::IdentifierWithBlank, -1}, "IdDP2"},
        {{"IdAccident", K::IdentifierWithBlank, -1}, "IdAccident"},
        {{"IdStareRecord", K::Plain, {}}, "IdStareRecord"},
        {{"IdTipFinantare", K::Plain, {}}, "IdTipServiciu"},
    };
    return fields;
}

}  // namespace

void FSZ::CheckBeforeSave() {
    CheckMainDiagnoses(d_.IdDP1, d_.IdDP2);
}

void FSZ::BeforeInsert() {
    d_.CazID = NewCaseId();
}

void FSZ::BeforeDeleteOwnRow(ado::Recordset& rs) {
    patient_block::LogFinalisedDeletion(rs, kTabela, d_.IdPacientFisa, d_.IdUtilizator);
}

void FSZ::BeforeWriteColumns(ado::Recordset& rs, RowWrite write) {
    // A row just added holds no True: a new sheet logs nothing.
    if (write != RowWrite::Update || !patient_block::StoredTrue(rs, "Finalizat")) return;
    const FieldTable<D>& t = Particulars();
    for (const LoggedField& f : LoggedFields()) {
        const int32_t i = t.IndexOf(f.property);
        const Variant column = rs.Fields(f.history.column).Value();
        // A field this save leaves alone is not logged when another save changed its
        // column since the load.
        if (!WillWrite(i)) {
            const std::optional<Variant> raw = BaselineRaw(i);
            if (raw && !SameColumnValue(column, *raw)) continue;
        }
        if (auto e = CompareForHistory(f.history, column, t.At(i).Get(d_)))
            IstoricModificari::LogChange(kTabela, "IdPacientFisa", d_.IdPacientFisa,
                                         f.history.column, IstoricModificari::kChanged, e->oldText,
                                         e->newText, d_.IdUtilizator);
    }
}

bool FSZ::SaveRow(RowBase& row) {
    // A visit writes what was edited under it too.
    if (auto* sheetRow = dynamic_cast<SheetRowSave*>(&row))
        return sheetRow->SaveInOwner(d_.Finalizat, d_.IdUtilizator);
    return row.Save(false);
}

}  // namespace tarvelin
