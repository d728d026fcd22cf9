#include "exchange/daycase/daycase_file_reader.h"

#include <algorithm>

#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

using automation::Variant;

const std::vector<std::string_view>& DaycaseFileReader::SheetColumns() {
    static const std::vector<std::string_view> columns = {"CazID",
                                                          "CodSpital",
                                                          "CodSectie",
                                                          "NrSectie",
                                                          "NFO",
                                                          "DataDeschidereFisa",
                                                          "DataInchidereFisa",
                                                          "CNP",
                                                          "Nume",
                                                          "Prenume",
                                                          "IdLocalitate",
                                                          "Strada",
                                                          "NrStrada",
                                                          "DataNastere",
                                                          "Sex",
                                                          "IdNivelInstruire",
                                                          "IdOcupatie",
                                                          "IdTipCetatenie",
                                                          "IdCetatenie",
                                                          "IdStatutAsigurat",
                                                          "IdTipAsigurareCNAS",
                                                          "IdCAS",
                                                          "IdCategorieAsiguratCNAS",
                                                          "CodMedic",
                                                          "CodDP1",
                                                          "CodDP2",
                                                          "IdAccident",
                                                          "IdStareRecord",
                                                          "IdTipFinantare",
                                                          "SelectieExport",
                                                          "Finalizat"};
    return columns;
}

DaycaseFileReader::DaycaseFileReader(const std::shared_ptr<ado::Connection>& source,
                                     const std::string& where, const std::vector<Variant>& params) {
    const std::string columns = SheetSelectList(SheetColumns());
    sheets_ =
        ReadFileRows(source, "SELECT " + columns + " FROM   Pacient_Fisa___SZ a " + where, params);
    auto child = [&](const std::string& select, const std::string& table, const std::string& key) {
        return ReadCaseGroups(source,
                              "SELECT " + select + " FROM " + table +
                                  " b Inner Join Pacient_Fisa___SZ a On b.CazID=a.CazID " + where +
                                  " Order By b.CazID, b." + key,
                              params);
    };
    diagnoses_ = child("b.CazID, b.CodDiagnosticSecundar", "Pacient_DiagnosticeSecundare___SZ",
                       "IdPacientDiagnosticSecundar");
    visits_ = child("b.CazID, b.DataVizita, b.Descriere", "Pacient_Vizite___SZ", "IdPacientVizita");
    analyses_ = child("b.CazID, b.DataVizita, b.CodAnaliza, b.Cantitate",
                      "Pacient_AnalizeLaborator___SZ", "IdPacientAnaliza");
    procedures_ = child("b.CazID, b.DataVizita, b.CodProcedura, b.Cantitate",
                        "Pacient_Proceduri___SZ", "IdPacientProcedura");
    services_ = child("b.CazID, b.DataVizita, b.IdTipServiciu", "Pacient_TipServicii___SZ",
                      "IdPacientTipServiciu");
}

const Variant& DaycaseFileReader::SheetValue(size_t i, std::string_view column) const {
    return SheetColumnValue(SheetColumns(), Sheet(i), column);
}

std::vector<const DaycaseFileReader::Row*> DaycaseFileReader::OfVisit(const CaseGroups& groups,
                                                                      const Variant& CazID,
                                                                      double day) {
    std::vector<const Row*> rows;
    for (const Row& row : RowsOfCase(groups, CazID)) {
        const Variant date = ado::CoerceToColumn(row[1], ado::JetType::DateTime);
        if (!date.IsNull() && date.ToDouble() == day) rows.push_back(&row);
    }
    return rows;
}

const std::vector<DaycaseFileReader::Row>& DaycaseFileReader::Diagnoses(
    const Variant& CazID) const {
    return RowsOfCase(diagnoses_, CazID);
}
const std::vector<DaycaseFileReader::Row>& DaycaseFileReader::Visits(const Variant& CazID) const {
    return RowsOfCase(visits_, CazID);
}
std::vector<const DaycaseFileReader::Row*> DaycaseFileReader::Analyses(const Variant& CazID,
                                                                       double day) const {
    return OfVisit(analyses_, CazID, day);
}
std::vector<const DaycaseFileReader::Row*> DaycaseFileReader::Procedures(const Variant& CazID,
                                                                         double day) const {
    return OfVisit(procedures_, CazID, day);
}
std::vector<const DaycaseFileReader::Row*> DaycaseFileReader::Services(const Variant& CazID,
                                                                       double day) const {
    return OfVisit(services_, CazID, day);
}

}  // namespace tarvelin
