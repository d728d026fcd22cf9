/*
 * Describes each column of the inpatient sheet and its three child tables once, and hands the
 * tables out as spans for the exchange code to read. An entry gives the local name, the column
 * type, the export's source expression, the place in the national file, the place in the internal
 * file, an optional import rule, and optionally a national-only source and type. A place of 0
 * keeps the column out of that file. AnInternare has national place 4 and internal place 0, so it
 * exists only in the national sheet, while Nume and Prenume, with national place 0, exist only in
 * the internal one. A ward code's LocalWard rule names its number column too, such as
 * NrSectieInternare, which then carries no rule of its own.
 */
#include "exchange/inpatient/inpatient_columns.h"

namespace tarvelin {

namespace {

using K = ColumnKind;

// Type strings shared by the tables; kCase and kCipherText spell the same type but mark different
// uses.
constexpr std::string_view kCase = "TEXT(50)";
constexpr std::string_view kCode = "TEXT(10)";
// Thirteen characters hold a personal code in clear. The national CNP and CNPMama columns take
// kCipherText instead, because their national source swaps the code for CriptareCNP's result
// unless the code is '' or '0'.
constexpr std::string_view kPersonalCode = "TEXT(13)";
constexpr std::string_view kCipherText = "TEXT(50)";
constexpr std::string_view kName = "TEXT(50)";
constexpr std::string_view kStreet = "TEXT(100)";
constexpr std::string_view kText = "TEXT(255)";
// The whole-number types hold ids and counts. IdTipFinantareSectie is the only BYTE column, and it
// is still imported as Short.
constexpr std::string_view kLong = "LONG";
constexpr std::string_view kShort = "SHORT";
constexpr std::string_view kByte = "BYTE";
constexpr std::string_view kYesNo = "YESNO";
constexpr std::string_view kDate = "DATETIME";
constexpr std::string_view kCurrency = "CURRENCY";
constexpr std::string_view kDouble = "DOUBLE";

// A personal code left blank ("" or "0") stays as it is in the national file.
constexpr ExchangeColumn kSheetColumns[] = {
    // Pacient_Fisa: name, type, source, national place, internal place, import[, the national
    // file's source and type]
    {"CazID", kCase, "a.CazID", 1, 1, Copied(K::Text)},
    {"CodSpital", kCode, "b.CodSpital", 2, 2, LocalKey(ImportAs::Hospital, "IdSpital")},
    {"NFO", kLong, "a.NFO", 3, 3, Copied(K::Long)},
    {"AnInternare", kLong, "Year(a.DataInternare) AS AnInternare", 4, 0},
    {"DataInternare", kDate, "a.DataInternare", 5, 4, Copied(K::Date)},
    {"IdTipInternare", kShort, "a.IdTipInternare", 6, 5, Copied(K::Short)},
    {"IdCriteriuInternare", kShort, "a.IdCriteriuInternare", 7, 6, Copied(K::Short)},
    {"CodSectieInternare", kCode, "c1.CodSectie AS CodSectieInternare", 8, 7,
     LocalWard("IdSectieInternare", "NrSectieInternare")},
    {"NrSectieInternare", kLong, "c1.NumarSectie AS NrSectieInternare", 9, 8},
    {"DataExternare", kDate, "a.DataExternare", 10, 9, Copied(K::Date)},
    {"IdTipExternare", kShort, "a.IdTipExternare", 11, 10, Copied(K::Short)},
    {"IdStareExternare", kShort, "a.IdStareExternare", 12, 11, Copied(K::Short)},
    {"CodSectieExternare", kCode, "c2.CodSectie AS CodSectieExternare", 13, 12,
     LocalWard("IdSectieExternare", "NrSectieExternare")},
    {"NrSectieExternare", kLong, "c2.NumarSectie AS NrSectieExternare", 14, 13},
    {"CNP", kPersonalCode, "a.CNP", 15, 14, Copied(K::Text),
     "IIf(a.CNP In ('', '0'), a.CNP, CriptareCNP(a.CNP)) AS CNP", kCipherText},
    {"Nume", kName, "a.Nume", 0, 15, Copied(K::Text)},
    {"Prenume", kName, "a.Prenume", 0, 16, Copied(K::Text)},
    {"IdLocalitate", kLong, "a.IdLocalitate", 16, 17, Copied(K::Long)},
    {"Strada", kStreet, "a.Strada", 17, 18, CopiedEmptyAsNull()},
    {"NrStrada", kName, "a.NrStrada", 18, 19, CopiedEmptyAsNull()},
    {"DataNastere", kDate, "a.DataNastere", 19, 20, Copied(K::Date)},
    {"Sex", kYesNo, "a.Sex", 20, 21, Copied(K::YesNo)},
    {"GreutateInternare", kShort, "a.GreutateInternare", 21, 22, Copied(K::Short)},
    {"IdNivelInstruire", kShort, "a.IdNivelInstruire", 22, 23, Copied(K::Short)},
    {"IdOcupatie", kShort, "a.IdOcupatie", 23, 24, Copied(K::Short)},
    {"IdTipCetatenie", kLong, "a.IdTipCetatenie", 24, 25, Copied(K::Long)},
    {"IdCetatenie", kLong, "a.IdCetatenie", 25, 26, Copied(K::Long)},
    {"IdStatutAsigurat", kLong, "a.IdStatutAsigurat", 26, 27, Copied(K::Long)},
    {"IdTipAsigurareCNAS", kLong, "a.IdTipAsigurareCNAS", 27, 28, Copied(K::Long)},
    {"IdCAS", kLong, "a.IdCAS", 28, 29, Copied(K::Long)},
    {"IdCategorieAsiguratCNAS", kLong, "a.IdCategorieAsiguratCNAS", 29, 30, Copied(K::Long)},
    {"CodMedicCurant", kCode, "d1.CodParafa AS CodMedicCurant", 30, 31,
     LocalKey(ImportAs::Doctor, "IdMedicCurant"),
     "CriptareCodParafa(d1.CodParafa) AS CodMedicCurant", kCipherText},
    {"IdSpecialitate", kLong, "d1.IdSpecialitate", 31, 0},
    {"CodDI", kCode, "e1.CodDiagnostic AS CodDI", 32, 32, LocalKey(ImportAs::Diagnosis, "IdDI")},
    {"CodDP1", kCode, "e2.CodDiagnostic AS CodDP1", 33, 33, LocalKey(ImportAs::Diagnosis, "IdDP1")},
    {"CodDP2", kCode, "e3.CodDiagnostic AS CodDP2", 34, 34,
     LocalKey(ImportAs::DiagnosisOrNull, "IdDP2")},
    {"CodICP", kCode, "f.CodProcedura2011 AS CodICP", 35, 35,
     LocalKey(ImportAs::ProcedureOrNull, "IdICP")},
    {"CodMedicOperator", kCode, "d2.CodParafa AS CodMedicOperator", 36, 36,
     LocalKey(ImportAs::DoctorOrNull, "IdMedicOperator"),
     "CriptareCodParafa(d2.CodParafa) AS CodMedicOperator", kCipherText},
    {"DataICP", kDate, "a.DataICP", 37, 37, Copied(K::Date)},
    {"IdAccident", kShort, "a.IdAccident", 39, 38, Copied(K::Short)},
    {"IdStareValidare", kShort, "a.IdStareValidare", 0, 39, Copied(K::Short)},
    {"IdStareRecord", kShort, "a.IdStareRecord", 38, 40, Copied(K::Short)},
    // The national file's financing type is filled by the export's confidential pass.
    {"IdTipFinantareSectie", kByte, "Null AS IdTipFinantareSectie", 40, 41, Copied(K::Short)},
    {"SelectieExport", kYesNo, "a.SelectieExport", 0, 42, Copied(K::YesNo)},
    {"Finalizat", kYesNo, "a.Finalizat", 0, 43, Copied(K::YesNo)},
    {"CodDRG", kCode, "g.CodDRG2011 As CodDRG", 0, 44, LocalKey(ImportAs::DrgOrNull, "IdDRG")},
    {"CodValiditateDRG", kShort, "a.CodValiditateDRG", 0, 45, Copied(K::Short)},
    {"CodValiditateICP", kYesNo, "a.CodValiditateICP", 0, 46, Copied(K::YesNo)},
    {"CodValiditateDP1", kYesNo, "a.CodValiditateDP1", 0, 47, Copied(K::YesNo)},
    {"CodValiditateDP2", kYesNo, "a.CodValiditateDP2", 0, 48, Copied(K::YesNo)},
    {"VR", kCurrency, "a.VR", 0, 49, Copied(K::Currency)},
    {"DMS", kDouble, "a.DMS", 0, 50, Copied(K::Double)},
    {"LI", kDouble, "a.LI", 0, 51, Copied(K::Double)},
    {"LS", kDouble, "a.LS", 0, 52, Copied(K::Double)},
    {"RegulaIncalcata", kText, "a.RegulaIncalcata", 0, 53, Copied(K::Text)},
    {"SerieBilet", kName, "a.SerieBilet", 0, 54, Copied(K::Text)},
    {"NumarBilet", kName, "a.NumarBilet", 0, 55, Copied(K::Text)},
    {"CNPMama", kPersonalCode, "a.CNPMama", 41, 56, Copied(K::Text),
     "IIf(a.CNPMama In ('', '0'), a.CNPMama, CriptareCNP(a.CNPMama)) AS CNPMama", kCipherText},
    {"NFOMama", kLong, "a.NFOMama", 42, 57, Copied(K::Long)},
    {"ReinternatTransfer", kYesNo, "a.ReinternatTransfer", 43, 58, Copied(K::YesNo)},
    {"AvizComisie", kYesNo, "a.AvizComisie", 44, 59, Copied(K::YesNo)},
    // The case identifier in cipher text, written by the export's pass over the internal
    // file; the import reads it and leaves it.
    {"Info", kText, "", 0, 60},
};

// The child tables: a row's CazID names its sheet in the file; the import hangs the row on
// the local sheet instead.
constexpr ExchangeColumn kProcedureColumns[] = {
    {"CazID", kCase, "a.CazID", 1, 1},
    {"CodProcedura", kCode, "c.CodProcedura2011", 2, 2,
     LocalKey(ImportAs::Procedure, "IdProcedura")},
    {"Cantitate", kLong, "b.Cantitate", 3, 3, Copied(K::Long)},
    {"Invalid", kYesNo, "b.Invalid", 0, 4, Copied(K::YesNo)},
};

// A secondary diagnosis uses the plain Diagnosis rule, not DiagnosisOrNull as the sheet's CodDP2
// does. Invalid has national place 0, so it travels in the internal file only.
constexpr ExchangeColumn kDiagnosisColumns[] = {
    {"CazID", kCase, "a.CazID", 1, 1},
    {"CodDiagnosticSecundar", kCode, "c.CodDiagnostic", 2, 2,
     LocalKey(ImportAs::Diagnosis, "IdDiagnosticSecundar")},
    {"Invalid", kYesNo, "b.Invalid", 0, 3, Copied(K::YesNo)},
};

// A stay's CodSpital has no import rule, and the ward rule names IdSectie together with
// NumarSectie, which has none of its own. Every stay column has both places, so the national and
// the internal Pacient_Sectii share one layout.
constexpr ExchangeColumn kStayColumns[] = {
    {"CazID", kCase, "a.CazID", 1, 1},
    {"CodSpital", kCode, "d.CodSpital", 2, 2},
    {"CodSectie", kCode, "c.CodSectie", 3, 3, LocalWard("IdSectie", "NumarSectie")},
    {"NumarSectie", kLong, "c.NumarSectie", 4, 4},
    {"DataInternare", kDate, "b.DataInternare", 5, 5, Copied(K::Date)},
    {"DataExternare", kDate, "b.DataExternare", 6, 6, Copied(K::Date)},
};

}  // namespace

// Spans over static arrays stay valid for the program's life. Entries are listed in internal-file
// order, but the national places differ: IdAccident is 39 and IdStareRecord 38, so the national
// sheet puts IdStareRecord first.
std::span<const ExchangeColumn> InpatientSheetColumns() {
    return kSheetColumns;
}
std::span<const ExchangeColumn> InpatientProcedureColumns() {
    return kProcedureColumns;
}
std::span<const ExchangeColumn> InpatientDiagnosisColumns() {
    return kDiagnosisColumns;
}
std::span<const ExchangeColumn> InpatientStayColumns() {
    return kStayColumns;
}

}  // namespace tarvelin
