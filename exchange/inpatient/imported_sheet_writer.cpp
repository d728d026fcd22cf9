#include "exchange/inpatient/imported_sheet_writer.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/global_bl.h"
#include "exchange/common/column_value.h"
#include "exchange/common/run_prepared.h"

namespace tarvelin {

namespace {

using automation::Variant;
using K = ColumnKind;

// How a local sheet column gets its value.
enum class From {
    Copy,          // the file's column of the same name
    EmptyAsNull,   // the same, the empty text stored as Null
    IdSpital,      // the receiving hospital
    User,          // the import's user, 1
    Ward,          // the local ward of the file's code (source) and number (number)
    Doctor,        // the local doctor of the file's stamp code; a Null code fails
    DoctorOrNull,  // the same, Null for a Null code
    Diagnosis,
    DiagnosisOrNull,
    ProcedureOrNull,
    DrgOrNull,
};

struct SheetColumn {
    const char* name;  // local column
    From from;
    K kind;
    const char* source = nullptr;  // the file's column when it is named otherwise
    const char* number = nullptr;  // the ward number's column
};

constexpr SheetColumn kSheetColumns[] = {
    {"CazID", From::Copy, K::Text},
    {"IdSpital", From::IdSpital, K::Long},
    {"NFO", From::Copy, K::Long},
    {"DataInternare", From::Copy, K::Date},
    {"IdTipInternare", From::Copy, K::Short},
    {"IdCriteriuInternare", From::Copy, K::Short},
    {"IdSectieInternare", From::Ward, K::Long, "CodSectieInternare", "NrSectieInternare"},
    {"DataExternare", From::Copy, K::Date},
    {"IdTipExternare", From::Copy, K::Short},
    {"IdStareExternare", From::Copy, K::Short},
    {"IdSectieExternare", From::Ward, K::Long, "CodSectieExternare", "NrSectieExternare"},
    {"CNP", From::Copy, K::Text},
    {"Nume", From::Copy, K::Text},
    {"Prenume", From::Copy, K::Text},
    {"IdLocalitate", From::Copy, K::Long},
    {"Strada", From::EmptyAsNull, K::Text},
    {"NrStrada", From::EmptyAsNull, K::Text},
    {"DataNastere", From::Copy, K::Date},
    {"Sex", From::Copy, K::YesNo},
    {"GreutateInternare", From::Copy, K::Short},
    {"IdNivelInstruire", From::Copy, K::Short},
    {"IdOcupatie", From::Copy, K::Short},
    {"IdTipCetatenie", From::Copy, K::Long},
    {"IdCetatenie", From::Copy, K::Long},
    {"IdStatutAsigurat", From::Copy, K::Long},
    {"IdTipAsigurareCNAS", From::Copy, K::Long},
    {"IdCAS", From::Copy, K::Long},
    {"IdCategorieAsiguratCNAS", From::Copy, K::Long},
    {"IdMedicCurant", From::Doctor, K::Long, "CodMedicCurant"},
    {"IdDI", From::Diagnosis, K::Long, "CodDI"},
    {"IdDP1", From::Diagnosis, K::Long, "CodDP1"},
    {"IdDP2", From::DiagnosisOrNull, K::Long, "CodDP2"},
    {"IdICP", From::ProcedureOrNull, K::Long, "CodICP"},
    {"IdMedicOperator", From::DoctorOrNull, K::Long, "CodMedicOperator"},
    {"DataICP", From::Copy, K::Date},
    {"IdAccident", From::Copy, K::Short},
    {"IdStareValidare", From::Copy, K::Short},
    {"IdStareRecord", From::Copy, K::Short},
    {"IdTipFinantareSectie", From::Copy, K::Short},
    {"SelectieExport", From::Copy, K::YesNo},
    {"Finalizat", From::Copy, K::YesNo},
    {"IdDRG", From::DrgOrNull, K::Long, "CodDRG"},
    {"CodValiditateDRG", From::Copy, K::Short},
    {"CodValiditateICP", From::Copy, K::YesNo},
    {"CodValiditateDP1", From::Copy, K::YesNo},
    {"CodValiditateDP2", From::Copy, K::YesNo},
    {"VR", From::Copy, K::Currency},
    {"DMS", From::Copy, K::Double},
    {"LI", From::Copy, K::Double},
    {"LS", From::Copy, K::Double},
    {"RegulaIncalcata", From::Copy, K::Text},
    {"IdUtilizator", From::User, K::Long},
    {"SerieBilet", From::Copy, K::Text},
    {"NumarBilet", From::Copy, K::Text},
    {"CNPMama", From::Copy, K::Text},
    {"NFOMama", From::Copy, K::Long},
    {"ReinternatTransfer", From::Copy, K::YesNo},
    {"AvizComisie", From::Copy, K::YesNo},
};

std::string SheetInsert() {
    std::string columns, marks;
    for (const SheetColumn& c : kSheetColumns) {
        if (!columns.empty()) columns += ", ", marks += ", ";
        columns += c.name;
        marks += '?';
    }
    return "INSERT INTO Pacient_Fisa (" + columns + ") VALUES (" + marks + ")";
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
      sheet_(Prepare(SheetInsert())),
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

    std::vector<Variant> values;
    values.reserve(std::size(kSheetColumns));
    for (const SheetColumn& c : kSheetColumns) {
        const bool read = c.from != From::IdSpital && c.from != From::User;
        const Variant v = read ? file.SheetValue(c.source ? c.source : c.name) : Variant();
        switch (c.from) {
            case From::Copy:
                values.push_back(AsColumn(v, c.kind));
                break;
            case From::EmptyAsNull:
                values.push_back(v.IsString() && v.ToString().empty() ? Variant(automation::Null)
                                                                      : AsColumn(v, c.kind));
                break;
            case From::IdSpital:
                values.emplace_back(IdSpital_);
                break;
            case From::User:
                values.emplace_back(int32_t{1});
                break;
            case From::Ward:
                values.emplace_back(ward_(Code(v), file.SheetValue(c.number).ToLong()));
                break;
            case From::Doctor:
                values.emplace_back(doctor_(Code(v)));
                break;
            case From::DoctorOrNull:
                values.push_back(v.IsNull() ? Variant(automation::Null)
                                            : Variant(doctor_(Code(v))));
                break;
            case From::Diagnosis:
                values.emplace_back(diagnosis_(Code(v)));
                break;
            case From::DiagnosisOrNull:
                values.push_back(v.IsNull() ? Variant(automation::Null)
                                            : Variant(diagnosis_(Code(v))));
                break;
            case From::ProcedureOrNull:
                values.push_back(v.IsNull() ? Variant(automation::Null)
                                            : Variant(procedure_(Code(v))));
                break;
            case From::DrgOrNull:
                values.push_back(v.IsNull() ? Variant(automation::Null) : Variant(drg_(Code(v))));
                break;
        }
    }
    RunPrepared(sheet_, values);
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
