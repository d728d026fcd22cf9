#include "exchange/daycase/daycase_file_reader.h"

#include <algorithm>

#include "platform/ado/field.h"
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

std::vector<DaycaseFileReader::Row> ReadRows(const std::shared_ptr<ado::Connection>& source,
                                             const std::string& sql,
                                             const std::vector<Variant>& params) {
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    rs.Open(sql, source, ado::adOpenKeyset, ado::adLockReadOnly, params);
    std::vector<DaycaseFileReader::Row> rows;
    const int32_t columns = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
        DaycaseFileReader::Row row;
        row.reserve(columns);
        for (int32_t c = 0; c < columns; ++c) row.push_back(rs.Fields(c).Value());
        rows.push_back(std::move(row));
    }
    rs.Close();
    return rows;
}

}  // namespace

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
    std::string columns;
    for (std::string_view c : SheetColumns())
        columns += (columns.empty() ? "a." : ", a.") + std::string(c);
    sheets_ =
        ReadRows(source, "SELECT " + columns + " FROM   Pacient_Fisa___SZ a " + where, params);
    auto child = [&](const std::string& select, const std::string& table, const std::string& key) {
        return ReadChildren(source,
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
    const auto& columns = SheetColumns();
    const auto it = std::find(columns.begin(), columns.end(), column);
    if (it == columns.end())
        automation::RaiseError(3265,
                               "Item cannot be found in the collection corresponding to "
                               "the requested name or ordinal.");
    return Sheet(i).at(static_cast<size_t>(it - columns.begin()));
}

DaycaseFileReader::Groups DaycaseFileReader::ReadChildren(
    const std::shared_ptr<ado::Connection>& source, const std::string& sql,
    const std::vector<Variant>& params) {
    Groups groups;
    std::string key;
    for (Row& row : ReadRows(source, sql, params))
        if (GroupKey(row[0], key)) groups[key].push_back(std::move(row));
    return groups;
}

const std::vector<DaycaseFileReader::Row>& DaycaseFileReader::Of(const Groups& groups,
                                                                 const Variant& CazID) {
    static const std::vector<Row> none;
    std::string key;
    if (!GroupKey(CazID, key)) return none;
    const auto it = groups.find(key);
    return it == groups.end() ? none : it->second;
}

std::vector<const DaycaseFileReader::Row*> DaycaseFileReader::OfVisit(const Groups& groups,
                                                                      const Variant& CazID,
                                                                      double day) {
    std::vector<const Row*> rows;
    for (const Row& row : Of(groups, CazID)) {
        const Variant date = ado::CoerceToColumn(row[1], ado::JetType::DateTime);
        if (!date.IsNull() && date.ToDouble() == day) rows.push_back(&row);
    }
    return rows;
}

const std::vector<DaycaseFileReader::Row>& DaycaseFileReader::Diagnoses(
    const Variant& CazID) const {
    return Of(diagnoses_, CazID);
}
const std::vector<DaycaseFileReader::Row>& DaycaseFileReader::Visits(const Variant& CazID) const {
    return Of(visits_, CazID);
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
