/*
 * Copies local lists into an exchange file. Each list is read forward-only from the shared
 * connection, and each row is inserted into the file with bound parameters.
 * CopyInternalNomenclatures writes all doctors, the chosen hospital and the wards sharing its
 * code. CopyHospitalCodes writes only the hospital's code, kind and fiscal code.
 * RaiseNomenclatureFailure rolls the file back and re-raises a caught failure as a business error.
 */
#include "exchange/common/nomenclature_copy.h"

#include "core/error_handler.h"
#include "core/global_bl.h"
#include "exchange/common/staged_failure.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

using automation::Variant;

// "" stands for no value in the files' fiscal code column.
Variant NullIfEmpty(const Variant& v) {
    return v.IsString() && v.ToString().empty() ? Variant(automation::Null) : v;
}

}  // namespace

void CopyInternalNomenclatures(ado::Connection& file, int32_t IdSpital) {
    ado::Recordset doctors;
    doctors.Open("Select DenMedic, CodParafa, IdSpecialitate From Lista_Medici", SharedConnection(),
                 ado::adOpenForwardOnly, ado::adLockReadOnly);
    // The doctor query has no filter, so every doctor of the installation is copied, whatever its
    // hospital.
    for (; !doctors.Eof(); doctors.MoveNext())
        file.Execute(
            "INSERT INTO Lista_Medici (DenMedic, CodParafa, IdSpecialitate) VALUES (?, ?, ?)",
            {doctors.Fields(0).Value(), doctors.Fields(1).Value(), doctors.Fields(2).Value()});
    doctors.Close();

    ado::Recordset hospital;
    hospital.Open(
        "SELECT a.CodSpital, a.DenSpital, a.IdJudet, a.IsPublic, a.NumarPaturi, a.Implicit, "
        "a.CUI FROM Lista_Spitale___Filtrat AS a WHERE a.IdSpital=?",
        SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, {Variant(IdSpital)});
    // When IdSpital has no row, neither the hospital nor any wards are copied, but the doctors
    // already written stay in the file.
    if (hospital.Eof()) return;
    // The wards are selected by this code rather than by IdSpital, and the file's rows carry
    // CodSpital in place of a local identifier.
    const Variant code = hospital.Fields("CodSpital").Value();
    file.Execute(
        "INSERT INTO Lista_Spitale___Filtrat (CodSpital, DenSpital, IdJudet, IsPublic, "
        "NumarPaturi, CUI) VALUES (?, ?, ?, ?, ?, ?)",
        {code, hospital.Fields("DenSpital").Value(), hospital.Fields("IdJudet").Value(),
         hospital.Fields("IsPublic").Value(), hospital.Fields("NumarPaturi").Value(),
         NullIfEmpty(hospital.Fields("CUI").Value())});
    // The wards of every installation hospital with this code, compared as text.
    ado::Recordset wards;
    // The inner join with Lista_Sectii, which supplies DenSectie, drops any ward whose CodSectie
    // has no row there.
    wards.Open(
        "SELECT b.CodSpital, a.CodSectie, a.NumarSectie, a.IdTipFinantareSectie, c.DenSectie "
        "FROM (Lista_Spitale___Filtrat AS b INNER JOIN Lista_Sectii___Filtrat AS a ON "
        "b.IdSpital = a.IdSpital) INNER JOIN Lista_Sectii AS c ON a.CodSectie = c.CodSectie "
        "WHERE b.CodSpital=?",
        SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, {code});
    for (; !wards.Eof(); wards.MoveNext())
        file.Execute(
            "INSERT INTO Lista_Sectii___Filtrat (CodSpital, CodSectie, NumarSectie, "
            "IdTipFinantareSectie, DenSectie) VALUES (?, ?, ?, ?, ?)",
            {wards.Fields(0).Value(), wards.Fields(1).Value(), wards.Fields(2).Value(),
             wards.Fields(3).Value(), wards.Fields(4).Value()});
}

void CopyHospitalCodes(ado::Connection& file, int32_t IdSpital) {
    ado::Recordset hospital;
    hospital.Open(
        "SELECT a.CodSpital, a.IsPublic, a.CUI FROM Lista_Spitale___Filtrat AS a WHERE "
        "a.IdSpital=?",
        SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, {Variant(IdSpital)});
    // A missing hospital writes nothing and raises no error.
    if (!hospital.Eof())
        file.Execute(
            "INSERT INTO Lista_Spitale___Filtrat (CodSpital, IsPublic, CUI) VALUES (?, ?, ?)",
            {hospital.Fields(0).Value(), hospital.Fields(1).Value(),
             NullIfEmpty(hospital.Fields(2).Value())});
}

void RaiseNomenclatureFailure(ado::Connection& file) {
    // The caught error is read before the rollback, and the rollback is quiet, so the raised
    // message carries the copy's own failure.
    const CaughtError error = CurrentError();
    RollbackQuietly(file);
    // The raised text is the original description, then CRLF, then the fixed line.
    automation::RaiseError(automation::errors::kBusiness,
                           error.description + "\r\nEroare la preluare nomenclatoare!");
}

}  // namespace tarvelin
