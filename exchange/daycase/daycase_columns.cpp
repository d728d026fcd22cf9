/*
 * Holds the day-case exchange layouts as constant tables of ExchangeColumn, one per file table,
 * exposed as spans. Each entry gives the column's name and type, and the SQL expression the export
 * reads it with. It also gives the column's places in the national and internal files, where 0
 * stands for a file that lacks the column, and optionally how the internal import turns the value
 * back into a local one. A sheet entry may also name the national file's own source and type, as
 * the encrypted CNP and stamp code do.
 */
#include "exchange/daycase/daycase_columns.h"

namespace tarvelin {

namespace {

using K = ColumnKind;

// Column type texts for the files' schemas. kCipherText is the 50-character type that the national
// file uses for the encrypted CNP and stamp code, in place of their 13- and 10-character plain
// types.
constexpr std::string_view kCase = "TEXT(50)";
constexpr std::string_view kCode = "TEXT(10)";
constexpr std::string_view kPersonalCode = "TEXT(13)";
constexpr std::string_view kCipherText = "TEXT(50)";
constexpr std::string_view kName = "TEXT(50)";
constexpr std::string_view kStreet = "TEXT(100)";
constexpr std::string_view kText = "TEXT(255)";
constexpr std::string_view kAnalysisCode = "TEXT(50)";
constexpr std::string_view kLong = "LONG";
constexpr std::string_view kShort = "SHORT";
constexpr std::string_view kYesNo = "YESNO";
constexpr std::string_view kDate = "DATETIME";

// The sheet's ward, doctor and diagnoses come from the lists of the export's FROM clause.
constexpr ExchangeColumn kSheetColumns[] = {
    // Pacient_Fisa___SZ: name, type, source, national place, internal place, import[, the national
    // file's source and type]
    {"CazID", kCase, "a.CazID", 1, 1, Copied(K::Text)},
    {"CodSpital", kCode, "b.CodSpital", 2, 2, LocalKey(ImportAs::Hospital, "IdSpital")},
    {"CodSectie", kCode, "c.CodSectie", 3, 3, LocalWard("IdSectie", "NrSectie")},
    {"NrSectie", kLong, "c.NumarSectie", 4, 4},
    {"NFO", kLong, "a.NFO", 5, 5, Copied(K::Long)},
    {"DataDeschidereFisa", kDate, "a.DataDeschidereFisa", 6, 6, Copied(K::Date)},
    {"AnDeschidereFisa", kLong, "Year(a.DataDeschidereFisa) As AnDeschidereFisa", 7, 0},
    {"DataInchidereFisa", kDate, "a.DataInchidereFisa", 8, 7, Copied(K::Date)},
    {"CNP", kPersonalCode, "a.CNP", 9, 8, Copied(K::Text), "CriptareCNP(a.CNP) AS CNP",
     kCipherText},
    {"Nume", kName, "a.Nume", 0, 9, Copied(K::Text)},
    {"Prenume", kName, "a.Prenume", 0, 10, Copied(K::Text)},
    {"IdLocalitate", kLong, "a.IdLocalitate", 10, 11, Copied(K::Long)},
    {"Strada", kStreet, "a.Strada", 11, 12, CopiedEmptyAsNull()},
    {"NrStrada", kName, "a.NrStrada", 12, 13, CopiedEmptyAsNull()},
    {"DataNastere", kDate, "a.DataNastere", 13, 14, Copied(K::Date)},
    {"Sex", kYesNo, "a.Sex", 14, 15, Copied(K::YesNo)},
    {"IdNivelInstruire", kShort, "a.IdNivelInstruire", 15, 16, Copied(K::Short)},
    {"IdOcupatie", kShort, "a.IdOcupatie", 16, 17, Copied(K::Short)},
    {"IdTipCetatenie", kLong, "a.IdTipCetatenie", 17, 18, Copied(K::Long)},
    {"IdCetatenie", kLong, "a.IdCetatenie", 18, 19, Copied(K::Long)},
    {"IdStatutAsigurat", kLong, "a.IdStatutAsigurat", 19, 20, Copied(K::Long)},
    {"IdTipAsigurareCNAS", kLong, "a.IdTipAsigurareCNAS", 20, 21, Copied(K::Long)},
    {"IdCAS", kLong, "a.IdCAS", 21, 22, Copied(K::Long)},
    {"IdCategorieAsiguratCNAS", kLong, "a.IdCategorieAsiguratCNAS", 22, 23, Copied(K::Long)},
    {"CodMedic", kCode, "Lista_Medici.CodParafa", 23, 24, LocalKey(ImportAs::Doctor, "IdMedic"),
     "CriptareCodParafa(Lista_Medici.CodParafa) AS CodMedic", kCipherText},
    {"IdSpecialitate", kLong, "Lista_Medici.IdSpecialitate", 24, 0},
    {"CodDP1", kCode, "Lista_Diagnostice.CodDiagnostic AS CodDP1", 25, 25,
     LocalKey(ImportAs::Diagnosis, "IdDP1")},
    {"CodDP2", kCode, "Lista_Diagnostice_1.CodDiagnostic AS CodDP2", 26, 26,
     LocalKey(ImportAs::DiagnosisOrNull, "IdDP2")},
    {"IdAccident", kShort, "a.IdAccident", 27, 27, Copied(K::Short)},
    {"IdStareRecord", kShort, "a.IdStareRecord", 28, 28, Copied(K::Short)},
    {"IdTipFinantare", kShort, "a.IdTipFinantare", 29, 29, Copied(K::Short)},
    {"SelectieExport", kYesNo, "a.SelectieExport", 0, 30, Copied(K::YesNo)},
    {"Finalizat", kYesNo, "a.Finalizat", 0, 31, Copied(K::YesNo)},
};

// The child tables: a row's CazID names its sheet in the file; the import hangs the row on
// the local sheet, or on the local visit of its DataVizita.
constexpr ExchangeColumn kDiagnosisColumns[] = {
    {"CazID", kCase, "a.CazID", 1, 1},
    {"CodDiagnosticSecundar", kCode, "c.CodDiagnostic As CodDiagnosticSecundar", 2, 2,
     LocalKey(ImportAs::Diagnosis, "IdDiagnosticSecundar")},
};

// A visit is identified in the file by its sheet's CazID together with its DataVizita; the
// procedure, analysis and service rows repeat both to name their visit.
constexpr ExchangeColumn kVisitColumns[] = {
    {"CazID", kCase, "a.CazID", 1, 1},
    {"DataVizita", kDate, "b.DataVizita", 2, 2, Copied(K::Date)},
    {"Descriere", kText, "b.Descriere", 3, 3, Copied(K::Text)},
};

// DataVizita has no import of its own here: it only locates the local visit that the row hangs on.
// The procedure code becomes a local IdProcedura.
constexpr ExchangeColumn kProcedureColumns[] = {
    {"CazID", kCase, "a.CazID", 1, 1},
    {"DataVizita", kDate, "b.DataVizita", 2, 2},
    {"CodProcedura", kCode, "d.CodProcedura2011", 3, 3,
     LocalKey(ImportAs::Procedure, "IdProcedura")},
    {"Cantitate", kLong, "c.Cantitate", 4, 4, Copied(K::Long)},
};

// This is the same layout as the procedures, except that the analysis code has the wider
// 50-character type and becomes a local IdAnaliza.
constexpr ExchangeColumn kAnalysisColumns[] = {
    {"CazID", kCase, "a.CazID", 1, 1},
    {"DataVizita", kDate, "b.DataVizita", 2, 2},
    {"CodAnaliza", kAnalysisCode, "d.CodAnaliza", 3, 3, LocalKey(ImportAs::Analysis, "IdAnaliza")},
    {"Cantitate", kLong, "c.Cantitate", 4, 4, Copied(K::Long)},
};

// Service rows carry a type identifier that is copied as a long, with no code look-up.
constexpr ExchangeColumn kServiceColumns[] = {
    {"CazID", kCase, "a.CazID", 1, 1},
    {"DataVizita", kDate, "b.DataVizita", 2, 2},
    {"IdTipServiciu", kLong, "c.IdTipServiciu", 3, 3, Copied(K::Long)},
};

}  // namespace

// Each accessor returns a span over a constant table with static storage, so the span stays valid
// for the whole program and can be shared between threads.
std::span<const ExchangeColumn> DaycaseSheetColumns() {
    return kSheetColumns;
}
std::span<const ExchangeColumn> DaycaseDiagnosisColumns() {
    return kDiagnosisColumns;
}
std::span<const ExchangeColumn> DaycaseVisitColumns() {
    return kVisitColumns;
}
std::span<const ExchangeColumn> DaycaseProcedureColumns() {
    return kProcedureColumns;
}
std::span<const ExchangeColumn> DaycaseAnalysisColumns() {
    return kAnalysisColumns;
}
std::span<const ExchangeColumn> DaycaseServiceColumns() {
    return kServiceColumns;
}

}  // namespace tarvelin
