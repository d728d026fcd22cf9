#include "inpatient/focg_search.h"

#include <array>
#include <string_view>

#include "core/global_bl.h"
#include "core/transaction_scope.h"
#include "inpatient/focg_search_s.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

constexpr std::array<std::string_view, FOCGSearch::kFieldCount> kFieldNames = {
    "chkSelectieExport", "ctlCazID",          "ctlNFO", "ctlDataInternare", "ctlSectieInternare",
    "ctlDataExternare",  "ctlSectieExternare"};

// The front end's filters name the aliases a, b1, b2, c1, c2.
constexpr std::string_view kListSelect =
    "SELECT a.IdPacientFisa, a.CazID, a.NFO, Format(a.DataInternare,'dd/mm/yyyy hh:nn') AS "
    "DataInternare, c1.DenSectie & ' -- ' & b1.NumarSectie & ' -- ' & b1.CodSectie  As "
    "SectieInternare, Format(a.DataExternare,'dd/mm/yyyy hh:nn') AS DataExternare, "
    "c2.DenSectie & ' -- ' & b2.NumarSectie & ' -- ' & b2.CodSectie As SectieExternare, "
    "a.SelectieExport ";
constexpr std::string_view kListFrom =
    "FROM Lista_Sectii AS c1 INNER JOIN (Lista_Sectii___Filtrat AS b1 INNER JOIN "
    "((Lista_Sectii___Filtrat AS b2 INNER JOIN Pacient_Fisa AS a ON b2.IdSectie = "
    "a.IdSectieExternare) INNER JOIN Lista_Sectii AS c2 ON b2.CodSectie = c2.CodSectie) ON "
    "b1.IdSectie = a.IdSectieInternare) ON c1.CodSectie = b1.CodSectie ";
constexpr std::string_view kListOrder = " ORDER By a.NFO";

}  // namespace

void FOCGSearch::Clear() {
    isNew_ = false;
    isDirty_ = false;
    idPacientFisa_ = 0;
    cazID_.clear();
    nfo_ = 0;
    dataInternare_.clear();
    sectieInternare_.clear();
    dataExternare_.clear();
    sectieExternare_.clear();
    selectieExport_ = false;
}

void FOCGSearch::SelectieExport(bool value, bool bNotMakeDirty) {
    if (value != selectieExport_ && !bNotMakeDirty) isDirty_ = true;
    selectieExport_ = value;
}

std::shared_ptr<FOCGSearchS> FOCGSearch::LoadList(const std::string& SQLWhereClause) const {
    std::string sql;
    sql += kListSelect;
    sql += kListFrom;
    sql += SQLWhereClause;
    sql += kListOrder;
    auto list = std::make_shared<FOCGSearchS>();
    ado::Recordset rs;
    rs.Open(sql, SharedConnection());
    int32_t n = 0;
    while (!rs.Eof()) {
        auto line = std::make_shared<FOCGSearch>();
        line->idPacientFisa_ = automation::CLng(rs.Fields(0).Value());
        line->cazID_ = automation::CStr(rs.Fields(1).Value());
        line->nfo_ = automation::CLng(rs.Fields(2).Value());
        line->dataInternare_ = automation::CStr(rs.Fields(3).Value());
        line->sectieInternare_ = automation::CStr(rs.Fields(4).Value());
        line->dataExternare_ = automation::CStr(rs.Fields(5).Value());
        line->sectieExternare_ = automation::CStr(rs.Fields(6).Value());
        line->SelectieExport(automation::CBool(rs.Fields(7).Value()), true);
        list->AddExisting(line, ":" + std::to_string(++n));
        rs.MoveNext();
    }
    rs.Close();
    return list;
}

bool FOCGSearch::Save(bool bolStartTran) {
    if (isDirty_ && !readOnly_) {
        TransactionScope scope(bolStartTran);
        // Only the mark of an existing sheet is written: a vanished sheet (or a line the
        // grid appended) must neither add a row nor report success.
        const int32_t written = SharedConnection()->Execute(
            "UPDATE Pacient_Fisa SET SelectieExport = ? WHERE IdPacientFisa = ?",
            {automation::Variant(selectieExport_), automation::Variant(idPacientFisa_)});
        if (written == 0)
            automation::RaiseError(automation::errors::kBusiness,
                                   "Documentul nu mai exista in baza de date!");
        scope.Commit();
    }
    isNew_ = false;
    isDirty_ = false;
    return true;
}

void FOCGSearch::SetData(int32_t field, const automation::Variant& value, bool /*flag*/) {
    if (field == 1) SelectieExport(automation::CBool(value), false);
}

std::string FOCGSearch::GetFieldName(int32_t field) {
    if (field < 1 || field > kFieldCount) return {};
    return std::string(kFieldNames[static_cast<size_t>(field - 1)]);
}

automation::Variant FOCGSearch::GetData(int32_t field) {
    switch (field) {
        case 1:
            return automation::Variant(selectieExport_);
        case 2:
            return automation::Variant(cazID_);
        case 3:
            return automation::Variant(nfo_);
        case 4:
            return automation::Variant(dataInternare_);
        case 5:
            return automation::Variant(sectieInternare_);
        case 6:
            return automation::Variant(dataExternare_);
        case 7:
            return automation::Variant(sectieExternare_);
        default:
            return automation::Variant(std::string());
    }
}

}  // namespace tarvelin
