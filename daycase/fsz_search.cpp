#include "daycase/fsz_search.h"

#include <array>

#include "core/caller_file.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "daycase/fsz_search_s.h"
#include "platform/ado/recordset.h"

namespace tarvelin {

namespace {

constexpr std::array<std::string_view, 6> kFieldNames = {
    "chkSelectieExport",    "ctlCazID", "ctlNFO", "ctlDataDeschidereFisa",
    "ctlDataInchidereFisa", "ctlSectie"};

// The front end's clause names the aliases a, b, c and gives the order. The dates are read
// as stored and shown by the line (ListedDate).
constexpr std::string_view kListSql =
    "SELECT a.IdPacientFisa, a.CazID, a.NFO, a.DataDeschidereFisa AS DataDeschidereFisa, "
    "a.DataInchidereFisa AS DataInchidereFisa, c.DenSectie & ' -- ' & b.NumarSectie & ' -- ' & "
    "b.CodSectie As Sectie, a.SelectieExport FROM Lista_Sectii AS c INNER JOIN "
    "(Pacient_Fisa___SZ AS a INNER JOIN Lista_Sectii___Filtrat AS b ON a.IdSectie = b.IdSectie) "
    "ON c.CodSectie = b.CodSectie ";

}  // namespace

FSZSearch::FSZSearch() : SearchLine("Pacient_Fisa___SZ", kFieldNames) {}

std::span<const std::string_view> FSZSearch::FieldNames() {
    return kFieldNames;
}

void FSZSearch::Clear() {
    ClearLine();
    dataDeschidereFisa_.clear();
    dataInchidereFisa_.clear();
    sectie_.clear();
}

const std::string& FSZSearch::DisplayText(int32_t field) const {
    switch (field) {
        case 4:
            return dataDeschidereFisa_;
        case 5:
            return dataInchidereFisa_;
        default:
            return sectie_;
    }
}

std::shared_ptr<FSZSearchS> FSZSearch::LoadList(
    const std::string& SQLWhereClause, const std::string& pFisierExtern,
    const std::string& /*mstrMyFisierMdwAccess*/) const {
    return WithHandler([&] {
        // The outside file is not read, but a caller that names one is held to the rule
        // of every outside file.
        if (!pFisierExtern.empty()) CheckCallerFile(pFisierExtern);
        std::string sql;
        sql += kListSql;
        sql += SQLWhereClause;
        auto list = std::make_shared<FSZSearchS>();
        ado::Recordset rs;
        rs.Open(sql, SharedConnection());  // read as it goes: no count first
        int32_t n = 0;
        while (!rs.Eof()) {
            auto line = std::make_shared<FSZSearch>();
            line->IdPacientFisa(automation::CLng(rs.Fields(0).Value()));
            line->CazID(ListedCaseId(rs.Fields(1).Value()));
            line->NFO(automation::CLng(rs.Fields(2).Value()));
            line->dataDeschidereFisa_ = ListedDate(rs.Fields(3).Value());
            line->dataInchidereFisa_ = ListedDate(rs.Fields(4).Value());
            line->sectie_ = automation::CStr(rs.Fields(5).Value());
            line->SelectieExport(automation::CBool(rs.Fields(6).Value()), true);
            list->AddExisting(line, std::string(":").append(std::to_string(++n)));
            rs.MoveNext();
        }
        rs.Close();
        return list;
    });
}

}  // namespace tarvelin
