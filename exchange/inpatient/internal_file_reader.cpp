#include "exchange/inpatient/internal_file_reader.h"

#include <algorithm>

#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

using automation::Variant;

// A case identifier as the file's NOCASE comparison sees it; Null matches nothing.
bool GroupKey(const Variant& CazID, std::string& key) {
    if (CazID.IsNull() || CazID.IsEmpty()) return false;
    key = CazID.ToString();
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return true;
}

std::vector<InternalFileReader::Row> ReadRows(const std::shared_ptr<ado::Connection>& source,
                                              const std::string& sql,
                                              const std::vector<Variant>& params) {
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    rs.Open(sql, source, ado::adOpenKeyset, ado::adLockReadOnly, params);
    std::vector<InternalFileReader::Row> rows;
    const int32_t columns = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
        InternalFileReader::Row row;
        row.reserve(columns);
        for (int32_t c = 0; c < columns; ++c) row.push_back(rs.Fields(c).Value());
        rows.push_back(std::move(row));
    }
    rs.Close();
    return rows;
}

}  // namespace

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
    std::string columns;
    for (std::string_view c : SheetColumns()) {
        if (!columns.empty()) columns += ", ";
        columns += "a.";
        columns += c;
    }
    sheets_ = ReadRows(source, "SELECT " + columns + " FROM Pacient_Fisa a " + where, params);
    stays_ = ReadChildren(source,
                          "SELECT a.CazID, b.CodSpital, b.CodSectie, b.NumarSectie, "
                          "b.DataInternare, b.DataExternare FROM Pacient_Sectii b Inner Join "
                          "Pacient_Fisa a On b.CazID=a.CazID " +
                              where + " Order By b.CazID, b.IdPacientSectie",
                          params);
    procedures_ = ReadChildren(source,
                               "SELECT a.CazID, b.CodProcedura, b.Cantitate, b.Invalid FROM "
                               "Pacient_Proceduri b Inner Join Pacient_Fisa a On b.CazID=a.CazID " +
                                   where + " Order By b.CazID, b.IdPacientProcedura",
                               params);
    diagnoses_ = ReadChildren(source,
                              "SELECT a.CazID, b.CodDiagnosticSecundar, b.Invalid FROM "
                              "Pacient_DiagnosticeSecundare b Inner Join Pacient_Fisa a On "
                              "b.CazID=a.CazID " +
                                  where + " Order By b.CazID, b.IdPacientDiagnosticSecundar",
                              params);
}

const Variant& InternalFileReader::SheetValue(size_t i, std::string_view column) const {
    const auto& columns = SheetColumns();
    const auto at = std::find(columns.begin(), columns.end(), column);
    if (at == columns.end())
        automation::RaiseError(3265,
                               "Item cannot be found in the collection corresponding to "
                               "the requested name or ordinal.");
    return Sheet(i).at(static_cast<size_t>(at - columns.begin()));
}

InternalFileReader::Groups InternalFileReader::ReadChildren(
    const std::shared_ptr<ado::Connection>& source, const std::string& sql,
    const std::vector<Variant>& params) {
    Groups groups;
    std::string key;
    for (Row& row : ReadRows(source, sql, params))
        if (GroupKey(row.at(0), key)) groups[key].push_back(std::move(row));
    return groups;
}

const std::vector<InternalFileReader::Row>& InternalFileReader::Of(const Groups& groups,
                                                                   const Variant& CazID) {
    static const std::vector<Row> none;
    std::string key;
    if (!GroupKey(CazID, key)) return none;
    const auto it = groups.find(key);
    return it == groups.end() ? none : it->second;
}

const std::vector<InternalFileReader::Row>& InternalFileReader::Stays(const Variant& CazID) const {
    return Of(stays_, CazID);
}
const std::vector<InternalFileReader::Row>& InternalFileReader::Procedures(
    const Variant& CazID) const {
    return Of(procedures_, CazID);
}
const std::vector<InternalFileReader::Row>& InternalFileReader::Diagnoses(
    const Variant& CazID) const {
    return Of(diagnoses_, CazID);
}

}  // namespace tarvelin
