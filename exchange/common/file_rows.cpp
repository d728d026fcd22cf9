#include "exchange/common/file_rows.h"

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

}  // namespace

std::vector<FileRow> ReadFileRows(const std::shared_ptr<ado::Connection>& source,
                                  const std::string& sql, const std::vector<Variant>& params) {
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    rs.Open(sql, source, ado::adOpenKeyset, ado::adLockReadOnly, params);
    std::vector<FileRow> rows;
    const int32_t columns = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
        FileRow row;
        row.reserve(columns);
        for (int32_t c = 0; c < columns; ++c) row.push_back(rs.Fields(c).Value());
        rows.push_back(std::move(row));
    }
    rs.Close();
    return rows;
}

CaseGroups ReadCaseGroups(const std::shared_ptr<ado::Connection>& source, const std::string& sql,
                          const std::vector<Variant>& params) {
    CaseGroups groups;
    std::string key;
    for (FileRow& row : ReadFileRows(source, sql, params))
        if (GroupKey(row.at(0), key)) groups[key].push_back(std::move(row));
    return groups;
}

const std::vector<FileRow>& RowsOfCase(const CaseGroups& groups, const Variant& CazID) {
    static const std::vector<FileRow> none;
    std::string key;
    if (!GroupKey(CazID, key)) return none;
    const auto it = groups.find(key);
    return it == groups.end() ? none : it->second;
}

std::string SheetSelectList(const std::vector<std::string_view>& columns) {
    std::string list;
    for (std::string_view c : columns) {
        if (!list.empty()) list += ", ";
        list += "a.";
        list += c;
    }
    return list;
}

const Variant& SheetColumnValue(const std::vector<std::string_view>& columns, const FileRow& row,
                                std::string_view column) {
    const auto at = std::find(columns.begin(), columns.end(), column);
    if (at == columns.end())
        automation::RaiseError(3265,
                               "Item cannot be found in the collection corresponding to "
                               "the requested name or ordinal.");
    return row.at(static_cast<size_t>(at - columns.begin()));
}

}  // namespace tarvelin
