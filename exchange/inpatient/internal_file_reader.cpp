#include "exchange/inpatient/internal_file_reader.h"

#include <algorithm>

#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

using automation::Variant;

const std::vector<std::string_view>& InternalFileReader::SheetColumns() {
    static const std::vector<std::string_view> columns = {"CazID",
                                                          "CodSpital",
                                                          "NFO",
                                                          "DataInternare",
                                                          "IdTipInternare",
                                                          "IdCriteriuInternare",
                                                          "CodSectieInternare",
                                                          "NrSectieInternare",
                                                          "DataExternare",
                                                          "IdTipExternare",
                                                          "IdStareExternare",
                                                          "CodSectieExternare",
                                                          "NrSectieExternare",
                                                          "CNP",
                                                          "Nume",
                                                          "Prenume",
                                                          "IdLocalitate",
                                                          "Strada",
                                                          "NrStrada",
                                                          "DataNastere",
                                                          "Sex",
                                                          "GreutateInternare",
                                                          "IdNivelInstruire",
                                                          "IdOcupatie",
                                                          "IdTipCetatenie",
                                                          "IdCetatenie",
                                                          "IdStatutAsigurat",
                                                          "IdTipAsigurareCNAS",
                                                          "IdCAS",
                                                          "IdCategorieAsiguratCNAS",
                                                          "CodMedicCurant",
                                                          "CodDI",
                                                          "CodDP1",
                                                          "CodDP2",
                                                          "CodICP",
                                                          "CodMedicOperator",
                                                          "DataICP",
                                                          "IdAccident",
                                                          "IdStareValidare",
                                                          "IdStareRecord",
                                                          "IdTipFinantareSectie",
                                                          "SelectieExport",
                                                          "Finalizat",
                                                          "CodDRG",
                                                          "CodValiditateDRG",
                                                          "CodValiditateICP",
                                                          "CodValiditateDP1",
                                                          "CodValiditateDP2",
                                                          "VR",
                                                          "DMS",
                                                          "LI",
                                                          "LS",
                                                          "RegulaIncalcata",
                                                          "Info",
                                                          "SerieBilet",
                                                          "NumarBilet",
                                                          "CNPMama",
                                                          "NFOMama",
                                                          "ReinternatTransfer",
                                                          "AvizComisie"};
    return columns;
}

InternalFileReader::InternalFileReader(const std::shared_ptr<ado::Connection>& source,
                                       const std::string& where,
                                       const std::vector<Variant>& params) {
    const std::string columns = SheetSelectList(SheetColumns());
    sheets_ = ReadFileRows(source, "SELECT " + columns + " FROM Pacient_Fisa a " + where, params);
    stays_ = ReadCaseGroups(source,
                            "SELECT a.CazID, b.CodSpital, b.CodSectie, b.NumarSectie, "
                            "b.DataInternare, b.DataExternare FROM Pacient_Sectii b Inner Join "
                            "Pacient_Fisa a On b.CazID=a.CazID " +
                                where + " Order By b.CazID, b.IdPacientSectie",
                            params);
    procedures_ =
        ReadCaseGroups(source,
                       "SELECT a.CazID, b.CodProcedura, b.Cantitate, b.Invalid FROM "
                       "Pacient_Proceduri b Inner Join Pacient_Fisa a On b.CazID=a.CazID " +
                           where + " Order By b.CazID, b.IdPacientProcedura",
                       params);
    diagnoses_ = ReadCaseGroups(source,
                                "SELECT a.CazID, b.CodDiagnosticSecundar, b.Invalid FROM "
                                "Pacient_DiagnosticeSecundare b Inner Join Pacient_Fisa a On "
                                "b.CazID=a.CazID " +
                                    where + " Order By b.CazID, b.IdPacientDiagnosticSecundar",
                                params);
}

const Variant& InternalFileReader::SheetValue(size_t i, std::string_view column) const {
    return SheetColumnValue(SheetColumns(), Sheet(i), column);
}

const std::vector<InternalFileReader::Row>& InternalFileReader::Stays(const Variant& CazID) const {
    return RowsOfCase(stays_, CazID);
}
const std::vector<InternalFileReader::Row>& InternalFileReader::Procedures(
    const Variant& CazID) const {
    return RowsOfCase(procedures_, CazID);
}
const std::vector<InternalFileReader::Row>& InternalFileReader::Diagnoses(
    const Variant& CazID) const {
    return RowsOfCase(diagnoses_, CazID);
}

}  // namespace tarvelin
