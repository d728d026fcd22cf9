/*
 * Builds the observation-sheet search list from one of two sources: the application database over
 * its shared connection, or an exchange file opened read-only on a connection of its own. LoadList
 * chooses the source by whether a file is given and runs the chosen loader under WithHandler. Each
 * loader joins fixed SQL text, the caller's clause and a fixed ORDER BY. It then turns every
 * record into a new FOCGSearch line added to a FOCGSearchS. The two loaders differ in keys, ward
 * text and read-only flags, and DisplayText serves the four stay texts they fill directly.
 */
#include "inpatient/focg_search.h"

#include "core/caller_file.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "inpatient/focg_search_s.h"
#include "platform/ado/connection.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/settings.h"

namespace tarvelin {

namespace {

// Grid field names in grid order; DisplayText's numbers count from one in this array, so 4 is
// ctlDataInternare and 7 is ctlSectieExternare.
constexpr std::array<std::string_view, 7> kFieldNames = {
    "chkSelectieExport", "ctlCazID",          "ctlNFO", "ctlDataInternare", "ctlSectieInternare",
    "ctlDataExternare",  "ctlSectieExternare"};

// The front end's filters name the aliases a, b1, b2, c1, c2. The dates are read as stored
// and shown by the line (ListedDate).
constexpr std::string_view kListSelect =
    "SELECT a.IdPacientFisa, a.CazID, a.NFO, a.DataInternare AS DataInternare, c1.DenSectie & "
    "' -- ' & b1.NumarSectie & ' -- ' & b1.CodSectie  As SectieInternare, a.DataExternare AS "
    "DataExternare, c2.DenSectie & ' -- ' & b2.NumarSectie & ' -- ' & b2.CodSectie As "
    "SectieExternare, a.SelectieExport ";
// Each sheet's admission ward (b1, c1) and discharge ward (b2, c2) are joined with INNER JOIN, so
// a sheet with a ward missing from either list is dropped rather than shown with an empty ward.
constexpr std::string_view kListFrom =
    "FROM Lista_Sectii AS c1 INNER JOIN (Lista_Sectii___Filtrat AS b1 INNER JOIN "
    "((Lista_Sectii___Filtrat AS b2 INNER JOIN Pacient_Fisa AS a ON b2.IdSectie = "
    "a.IdSectieExternare) INNER JOIN Lista_Sectii AS c2 ON b2.CodSectie = c2.CodSectie) ON "
    "b1.IdSectie = a.IdSectieInternare) ON c1.CodSectie = b1.CodSectie ";
// An exchange file carries ward codes and numbers, described from the local list.
constexpr std::string_view kFileSelect =
    "SELECT a.IdPacientFisa, a.CazID, a.NFO, a.DataInternare AS DataInternare, "
    "a.CodSectieInternare, a.NrSectieInternare, a.DataExternare AS DataExternare, "
    "a.CodSectieExternare, a.NrSectieExternare FROM Pacient_Fisa a ";
// Starts with a blank so it can follow a clause that has no trailing space; both loaders append it
// last.
constexpr std::string_view kListOrder = " ORDER By a.NFO";

// The exchange file, read only, after the check of a caller's file: the path goes to the
// data layer as a value, and the account is checked against the workgroup file the caller
// names (an empty one would leave the account unchecked, so it is refused as missing).
std::shared_ptr<ado::Connection> OpenExchangeFile(const std::string& file,
                                                  const std::string& workgroup) {
    // The connection is made first because CheckCallerFile takes it, but Open is reached only
    // after the caller file and workgroup checks.
    auto connection = std::make_shared<ado::Connection>();
    CheckCallerFile(file, {*connection});
    // An empty workgroup raises the provider error with the missing-workgroup text, the exact
    // description the refusals test expects.
    if (workgroup.empty())
        RaiseError(automation::errors::kProviderError, std::string(ado::texts::kWorkgroupMissing));
    const auto& settings = automation::Settings::Get();
    ado::ConnectionOptions options;
    options.dataSource = file;
    options.workgroupFile = workgroup;
    // Account and password come from the settings, never from the caller; the caller chooses only
    // the workgroup file they are checked against.
    options.userId = settings.WorkgroupDefaultAccount();
    options.password = settings.WorkgroupDefaultPassword();
    // A client-side cursor is what lets LoadFromFile ask RecordCount before reading.
    connection->CursorLocation(ado::adUseClient);
    connection->Mode(ado::adModeRead);
    connection->Open(options);
    return connection;
}

}  // namespace

// Gives the base line the Pacient_Fisa table and the grid field names.
FOCGSearch::FOCGSearch() : SearchLine("Pacient_Fisa", kFieldNames) {}

std::span<const std::string_view> FOCGSearch::FieldNames() {
    return kFieldNames;
}

// Resets the base line first, then the four stay texts held only by this class.
void FOCGSearch::Clear() {
    ClearLine();
    dataInternare_.clear();
    sectieInternare_.clear();
    dataExternare_.clear();
    sectieExternare_.clear();
}

// 4 and 6 give the dates and 5 the admission ward; any other number, 7 included, gives the
// discharge ward text.
const std::string& FOCGSearch::DisplayText(int32_t field) const {
    switch (field) {
        case 4:
            return dataInternare_;
        case 5:
            return sectieInternare_;
        case 6:
            return dataExternare_;
        default:
            return sectieExternare_;
    }
}

std::shared_ptr<FOCGSearchS> FOCGSearch::LoadList(const std::string& SQLWhereClause,
                                                  const std::string& pFisierExtern,
                                                  const std::string& mstrMyFisierMdwAccess) const {
    // An empty pFisierExtern selects the application database, and mstrMyFisierMdwAccess is used
    // only on the file path.
    return WithHandler([&] {
        return pFisierExtern.empty()
                   ? LoadFromDatabase(SQLWhereClause)
                   : LoadFromFile(SQLWhereClause, pFisierExtern, mstrMyFisierMdwAccess);
    });
}

std::shared_ptr<FOCGSearchS> FOCGSearch::LoadFromDatabase(const std::string& SQLWhereClause) const {
    std::string sql;
    // Reserves the exact final length of the four pieces appended below.
    sql.reserve(kListSelect.size() + kListFrom.size() + SQLWhereClause.size() + kListOrder.size());
    sql += kListSelect;
    sql += kListFrom;
    sql += SQLWhereClause;
    sql += kListOrder;
    auto list = std::make_shared<FOCGSearchS>();
    ado::Recordset rs;
    rs.Open(sql, SharedConnection());  // read as it goes: no count first
    int32_t n = 0;
    while (!rs.Eof()) {
        // Each record becomes a fresh line; this object only runs the search and stays unchanged.
        auto line = std::make_shared<FOCGSearch>();
        line->IdPacientFisa(automation::CLng(rs.Fields(0).Value()));
        line->CazID(ListedCaseId(rs.Fields(1).Value()));
        line->NFO(automation::CLng(rs.Fields(2).Value()));
        line->dataInternare_ = ListedDate(rs.Fields(3).Value());
        line->sectieInternare_ = automation::CStr(rs.Fields(4).Value());
        line->dataExternare_ = ListedDate(rs.Fields(5).Value());
        line->sectieExternare_ = automation::CStr(rs.Fields(6).Value());
        line->SelectieExport(automation::CBool(rs.Fields(7).Value()), true);
        // Keys count records in read order; the pre-increment makes the lowest NFO ":1", not ":0".
        list->AddExisting(line, std::string(":").append(std::to_string(++n)));
        rs.MoveNext();
    }
    rs.Close();
    return list;
}

std::shared_ptr<FOCGSearchS> FOCGSearch::LoadFromFile(const std::string& SQLWhereClause,
                                                      const std::string& file,
                                                      const std::string& workgroup) const {
    auto connection = OpenExchangeFile(file, workgroup);
    std::string sql;
    sql += kFileSelect;
    sql += SQLWhereClause;
    sql += kListOrder;
    auto list = std::make_shared<FOCGSearchS>();
    // The list is made read-only before any line is added, as each line is below before its fields
    // are set.
    list->SetReadOnly(true);
    ado::Recordset rs;
    rs.Open(sql, connection);
    // Sizes the list from the count the client cursor reports up front.
    list->Reserve(rs.RecordCount());
    while (!rs.Eof()) {
        // The file's mark column is not selected, so every line keeps its default mark, which the
        // tests read as False.
        auto line = std::make_shared<FOCGSearch>();
        line->SetReadOnly(true);
        line->IdPacientFisa(automation::CLng(rs.Fields(0).Value()));
        line->CazID(ListedCaseId(rs.Fields(1).Value()));
        line->NFO(automation::CLng(rs.Fields(2).Value()));
        line->dataInternare_ = ListedDate(rs.Fields(3).Value());
        // The file holds a code and a number per ward, so DescribeSectie builds the text from the
        // local list: code 1010 with number 1 gives "Interne -- 1 -- 1010", and an unknown code
        // gives "".
        line->sectieInternare_ = DescribeSectie(automation::CStr(rs.Fields(4).Value()),
                                                automation::CStr(rs.Fields(5).Value()));
        line->dataExternare_ = ListedDate(rs.Fields(6).Value());
        line->sectieExternare_ = DescribeSectie(automation::CStr(rs.Fields(7).Value()),
                                                automation::CStr(rs.Fields(8).Value()));
        // A line whose key is taken already is left out, as the grid's keys must be unique.
        list->AddExisting(line, std::string(":").append(std::to_string(line->IdPacientFisa())));
        rs.MoveNext();
    }
    rs.Close();
    // Closes only this call's exchange connection once all records are read; the shared
    // application connection is not used on this path.
    connection->Close();
    return list;
}

}  // namespace tarvelin
