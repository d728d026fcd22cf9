#include "exchange/inpatient/imported_sheet_writer.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/global_bl.h"
#include "exchange/common/column_value.h"
#include "exchange/common/run_prepared.h"
#include "exchange/common/sheet_import.h"
#include "exchange/inpatient/inpatient_columns.h"

namespace tarvelin {

namespace {

using automation::Variant;
using K = ColumnKind;

// The local sheet row of the internal file's sheet columns.
const ImportedSheet& Sheet() {
    static const ImportedSheet sheet(InpatientSheetColumns(), "Pacient_Fisa");
    return sheet;
}

ado::Statement Prepare(std::string_view sql) {
    auto connection = SharedConnection();
    connection->RequireOpen();
    return ado::Statement(connection->Handle(), sql);
}

// A code read as text: a Null code fails (94), as the look-up needs a text.
std::string Code(const Variant& v) {
    return v.ToString();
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
      sheet_(Prepare(Sheet().InsertSql())),
      stay_(Prepare("INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, "
                    "DataExternare) VALUES (?, ?, ?, ?)")),
      procedureRow_(Prepare("INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, "
                            "Cantitate, Invalid) VALUES (?, ?, ?, ?)")),
      diagnosisRow_(Prepare("INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, "
                            "IdDiagnosticSecundar, Invalid) VALUES (?, ?, ?)")) {}

void ImportedSheetWriter::Write(const InternalFileReader& file, bool SuprascrieFOCG) {
    const Variant CazID = AsColumn(file.SheetValue("CazID"), K::Text);

    // The local sheet of that CazID, whatever its hospital (the file's NOCASE compare).
    find_.Reset();
    find_.BindAll({CazID});
    const bool exists = find_.Step();
    const Variant existing =
        exists ? Variant(static_cast<int32_t>(sqlite3_column_int64(find_.Handle(), 0)))
               : Variant(automation::Null);
    find_.Reset();
    if (exists && !SuprascrieFOCG) return;
    if (exists) RunPrepared(remove_, {existing});  // its rows go with it

    const SheetLookups lookups{&doctor_, &diagnosis_, &procedure_, &drg_, &ward_};
    RunPrepared(sheet_, Sheet().Values(file.Sheet(), IdSpital_, lookups));
    const Variant id(static_cast<int32_t>(sqlite3_last_insert_rowid(SharedConnection()->Handle())));

    for (const auto& stay : file.Stays())
        RunPrepared(stay_, {id, Variant(ward_(Code(stay.at(2)), stay.at(3).ToLong())),
                            AsColumn(stay.at(4), K::Date), AsColumn(stay.at(5), K::Date)});
    for (const auto& row : file.Procedures())
        RunPrepared(procedureRow_, {id, Variant(procedure_(Code(row.at(1)))),
                                    AsColumn(row.at(2), K::Long), AsColumn(row.at(3), K::YesNo)});
    for (const auto& row : file.Diagnoses())
        RunPrepared(diagnosisRow_,
                    {id, Variant(diagnosis_(Code(row.at(1)))), AsColumn(row.at(2), K::YesNo)});
}

}  // namespace tarvelin
