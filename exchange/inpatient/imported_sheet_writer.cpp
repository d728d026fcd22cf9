/*
 * Imports one sheet of an internal file, with its ward stays, procedures and diagnoses, into the
 * local tables. The constructor builds the code lookups and prepares every statement once on
 * SharedConnection, so Write only binds and steps. Write finds the local sheet by CazID, then
 * either returns or deletes it, inserts the new sheet, and hangs each child row on the new sheet's
 * key. The four ImportedRow descriptions are built once and shared by every writer.
 */
#include "exchange/inpatient/imported_sheet_writer.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/global_bl.h"
#include "exchange/common/column_value.h"
#include "exchange/common/import_checks.h"
#include "exchange/common/imported_row.h"
#include "exchange/common/run_prepared.h"
#include "exchange/inpatient/inpatient_columns.h"

namespace tarvelin {

namespace {

using automation::Variant;
using K = ColumnKind;

// The local rows of the internal file's sheets, ward stays, procedures and diagnoses.
struct LocalRows {
    ImportedRow sheet{InpatientSheetColumns(), "Pacient_Fisa"};
    ImportedRow stay{InpatientStayColumns(), "Pacient_Sectii", "IdPacientFisa"};
    ImportedRow procedure{InpatientProcedureColumns(), "Pacient_Proceduri", "IdPacientFisa"};
    ImportedRow diagnosis{InpatientDiagnosisColumns(), "Pacient_DiagnosticeSecundare",
                          "IdPacientFisa"};
};

// Built on the first call and kept for the program's life; C++ runs this initialisation once, even
// across threads.
const LocalRows& Local() {
    static const LocalRows rows;
    return rows;
}

ado::Statement Prepare(std::string_view sql) {
    return SharedConnection()->PrepareNative(sql);
}

}  // namespace

ImportedSheetWriter::ImportedSheetWriter(int32_t IdSpital)
    : IdSpital_(IdSpital),
      doctor_("Lista_Medici", "IdMedic", "CodParafa"),
      diagnosis_("Lista_Diagnostice", "IdDiagnostic", "CodDiagnostic"),
      procedure_("Lista_Proceduri", "IdProcedura", "CodProcedura2011"),
      drg_("Lista_CoduriDRG", "IdDRG", "CodDRG2011"),
      ward_(IdSpital),
      find_(Prepare("SELECT IdPacientFisa FROM Pacient_Fisa WHERE CazID = ?")),
      remove_(Prepare("DELETE FROM Pacient_Fisa WHERE IdPacientFisa = ?")),
      sheet_(Prepare(Local().sheet.InsertSql())),
      stay_(Prepare(Local().stay.InsertSql())),
      procedureRow_(Prepare(Local().procedure.InsertSql())),
      diagnosisRow_(Prepare(Local().diagnosis.InsertSql())) {}

void ImportedSheetWriter::Write(const InternalFileReader& file, bool SuprascrieFOCG) {
    // The case id is converted to the Text kind before RequireCaseId sees it, so the lookup binds
    // the same kind that the sheet's CazID column is imported as.
    const Variant CazID(RequireCaseId(AsColumn(file.SheetValue("CazID"), K::Text)));

    // The local sheet of that CazID, whatever its hospital (the file's NOCASE compare).
    find_.Reset();
    find_.BindAll({CazID});
    const bool exists = find_.Step();
    const Variant existing =
        exists ? Variant(static_cast<int32_t>(find_.Integer(0))) : Variant(automation::Null);
    // Reset again before any write, so no step of the lookup stays pending while the delete and
    // the inserts run on the same connection.
    find_.Reset();
    if (exists && !SuprascrieFOCG) return;
    if (exists) RunPrepared(remove_, {existing});  // its rows go with it

    const CodeLookups lookups{&doctor_, &diagnosis_, &procedure_, &drg_, nullptr, &ward_};
    RunPrepared(sheet_, Local().sheet.SheetValues(file.Sheet(), IdSpital_, lookups));
    // Read straight after the sheet's insert and before any child insert, because each child
    // insert would move the last inserted key; e.g. a new sheet keyed 42 gives 42 to every stay,
    // procedure and diagnosis row below.
    const Variant id(static_cast<int32_t>(SharedConnection()->LastInsertedKey()));

    for (const auto& row : file.Stays())
        RunPrepared(stay_, Local().stay.ChildValues(row, id, lookups));
    for (const auto& row : file.Procedures())
        RunPrepared(procedureRow_, Local().procedure.ChildValues(row, id, lookups));
    for (const auto& row : file.Diagnoses())
        RunPrepared(diagnosisRow_, Local().diagnosis.ChildValues(row, id, lookups));
}

}  // namespace tarvelin
