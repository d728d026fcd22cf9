// The rule texts of the observation sheet FOCG and the conditions under which each is
// broken, worked out from the sheet's current fields. Several setters re-check the same
// rule (the stay rule of the main procedure, for instance); each rule is defined once here
// and stated once in the sheet's field table, with the fields it reads.
// The patient block's rules, which the day-case sheet shares, are business/patient_block.h.
// Constants and pure functions; any thread.
#pragma once

#include <array>
#include <string_view>

#include "business/patient_block.h"
#include "platform/automation/variant.h"

namespace tarvelin {

struct FOCGFields;

namespace focg_rules {

inline constexpr std::string_view kSectieInternare = "Campul Sectie Internare trebuie completat.";
inline constexpr std::string_view kSectieExternare = "Campul Sectie Externare trebuie completat.";
inline constexpr std::string_view kDataInternare =
    "Campul Data si Ora internare trebuie completat in intervalul 01/01/1800 - 31/12/2050.";
inline constexpr std::string_view kDataExternare =
    "Campul Data si Ora externare trebuie completat in intervalul 01/01/1800 - 31/12/2050.";
inline constexpr std::string_view kDataNastere =
    "Campul Data Nastere trebuie completat in intervalul 01/01/1800 - 31/12/2050.";
inline constexpr std::string_view kTipInternare = "Campul Tip Internare trebuie completat.";
inline constexpr std::string_view kStareExternare = "Campul Stare la Externare trebuie completat.";
inline constexpr std::string_view kTipExternare = "Campul Tip Externare trebuie completat.";
inline constexpr std::string_view kDI =
    "Campul Diagnostic la Internare trebuie completat conform nomenclatorului de diagnostice.";

// The sixteen required-field rules, in the order ReSetBrokenRule sets them: the sheet's
// field table checks the list against the rules it marks required. The patient block's
// required rules, which the sheet also sets and clears.
using patient_block::kDP1;
using patient_block::kLocalitate;
using patient_block::kMedicCurant;
using patient_block::kNFO;
using patient_block::kSex;
using patient_block::kSpital;
using patient_block::kStatutAsigurat;

inline constexpr std::array<std::string_view, 16> kRequired = {kSpital,
                                                               kSectieInternare,
                                                               kSectieExternare,
                                                               kNFO,
                                                               kDataInternare,
                                                               kDataExternare,
                                                               kDataNastere,
                                                               kSex,
                                                               kLocalitate,
                                                               kStatutAsigurat,
                                                               kTipInternare,
                                                               kStareExternare,
                                                               kTipExternare,
                                                               kMedicCurant,
                                                               kDP1,
                                                               kDI};

inline constexpr std::string_view kOrdine =
    "Data Externarii trebuie sa fie cel putin egala cu Data Internarii.";
inline constexpr std::string_view kInternareCurenta =
    "Data Internarii trebuie sa fie mai mica sau egala cu data curenta.";
inline constexpr std::string_view kExternareCurenta =
    "Data Externarii trebuie sa fie mai mica sau egala cu data curenta.";
inline constexpr std::string_view kNastereInternare =
    "Data Nastere trebuie sa fie mai mica sau egala cu Data Internarii.";
inline constexpr std::string_view kGreutate =
    "Campul Greutate internare trebuie completat pentru copii sub un an.";
inline constexpr std::string_view kICPSpitalizare =
    "Campul Data int. chirurgicala principala trebuie completat in intervalul de "
    "spitalizare.";
inline constexpr std::string_view kNFOMama =
    "Campul NFO pentru mama suporta un numar cu 6 cifre maxim.";
inline constexpr std::string_view kICP =
    "Informatiile despre interventia chirugicala principala trebuie completate in totalitate "
    "(campurile: cod interventie, data interventie si medic operator).";
inline constexpr std::string_view kICPInterval =
    "Campul Data int. chirurgicala principala trebuie completat in intervalul 01/01/1800 - "
    "31/12/2050.";
inline constexpr std::string_view kAvizComisie =
    "Campul Aviz comisie se completeaza numai pentru cazuri validate, reinternate si "
    "transferate in mai putin de 48 de ore.";

// Conditions (true: broken).
bool DataInternareOutOfRange(const FOCGFields& d);
bool DataExternareOutOfRange(const FOCGFields& d);
bool DataNastereOutOfRange(const FOCGFields& d);
bool ExternareBeforeInternare(const FOCGFields& d);
bool InternareAfterNow(const FOCGFields& d);
bool ExternareAfterNow(const FOCGFields& d);
bool NastereAfterInternare(const FOCGFields& d);
bool GreutateMissing(const FOCGFields& d);
bool ICPOutsideStay(const FOCGFields& d);
bool ICPIncomplete(const FOCGFields& d);
bool DataICPOutOfRange(const FOCGFields& d);

}  // namespace focg_rules
}  // namespace tarvelin
