#include "exchange/inpatient/internal_file_reader.h"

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
                                       const std::string& where, const std::vector<Variant>& params)
    : stream_(source, "Pacient_Fisa", SheetColumns(), where, params,
              {{"a.CazID, b.CodSpital, b.CodSectie, b.NumarSectie, b.DataInternare, "
                "b.DataExternare",
                "Pacient_Sectii", "IdPacientSectie"},
               {"a.CazID, b.CodProcedura, b.Cantitate, b.Invalid", "Pacient_Proceduri",
                "IdPacientProcedura"},
               {"a.CazID, b.CodDiagnosticSecundar, b.Invalid", "Pacient_DiagnosticeSecundare",
                "IdPacientDiagnosticSecundar"}}) {}

const Variant& InternalFileReader::SheetValue(std::string_view column) const {
    return SheetColumnValue(SheetColumns(), Sheet(), column);
}

}  // namespace tarvelin
