#include "core/queries.h"

#include "core/global_bl.h"

namespace tarvelin {

std::shared_ptr<ado::Recordset> OpenReadOnly(std::string_view jetSql,
                                             const std::vector<automation::Variant>& params) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(jetSql, SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, params);
    return rs;
}

std::shared_ptr<ado::Recordset> OpenForUpdate(std::string_view jetSql,
                                              const std::vector<automation::Variant>& params) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(jetSql, SharedConnection(), ado::adOpenKeyset, ado::adLockOptimistic, params);
    return rs;
}

std::string ComboList(std::string_view jetSql, const std::vector<automation::Variant>& params) {
    auto rs = OpenReadOnly(jetSql, params);
    std::string list;
    if (!rs->Eof()) list = rs->GetString(ado::adClipString, -1, "&", "|", "");
    rs->Close();
    return list;
}

}  // namespace tarvelin
