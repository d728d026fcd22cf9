// The set-based statements with which ImportDravel takes the sheets over from a database
// of the earlier version: they run on the application database and read the earlier
// database through an IN clause (its path quoted, so that the data layer attaches it by
// a bound path). Local identifiers of hospitals, wards and doctors are found again by
// their codes; national identifiers are copied as they are.
//
// Each delete removes only the local sheets that its pass's sheet insert brings back
// (the same joins and, for day cases, the same date cut), so that no sheet is lost. A
// sheet without a case identifier (Null or empty) is neither brought nor lets a local one
// go: withoutCaseId lists the numbers (NFO) of those the pass leaves out. The
// row inserts name the new sheets (or visits) by a bound parameter: rows whose key is
// above the highest one before the sheet insert (the database never reuses a key), so
// that a local sheet the pass did not replace never receives the earlier sheet's rows.
//
// Pure functions; thread-safe.
#pragma once

#include <string>

namespace tarvelin {

struct InpatientTakeOverStatements {
    std::string deleteSheets;
    std::string sheets;         // Pacient_Fisa
    std::string withoutCaseId;  // NFO of the sheets left out for want of a CazID
    std::string procedures;     // Pacient_Proceduri; parameter: the highest sheet key before
    std::string diagnoses;      // Pacient_DiagnosticeSecundare; the same parameter
    std::string stays;          // Pacient_Sectii; the same parameter
};

struct DayCaseTakeOverStatements {
    std::string deleteSheets;
    std::string sheets;         // Pacient_Fisa___SZ
    std::string withoutCaseId;  // NFO of the sheets left out for want of a CazID
    std::string diagnoses;      // Pacient_DiagnosticeSecundare___SZ; parameter: highest sheet key
    std::string visits;         // Pacient_Vizite___SZ; the same parameter
    std::string procedures;     // Pacient_Proceduri___SZ; parameter: highest visit key before
    std::string analyses;       // Pacient_AnalizeLaborator___SZ; the same parameter
    std::string services;       // Pacient_TipServicii___SZ; the same parameter
};

// The statements over the earlier database at `file`.
InpatientTakeOverStatements InpatientTakeOver(const std::string& file);
DayCaseTakeOverStatements DayCaseTakeOver(const std::string& file);

}  // namespace tarvelin
