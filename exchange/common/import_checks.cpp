/*
 * Holds the checks an import makes before it writes. The receiving hospital's row is looked up on
 * the shared connection, and a sheet's CazID is read as text. Each check raises a business error
 * when it fails.
 */
#include "exchange/common/import_checks.h"

#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

void CheckReceivingHospital(int32_t IdSpital) {
    ado::Statement hospital = SharedConnection()->PrepareNative(
        "SELECT 1 FROM Lista_Spitale___Filtrat WHERE IdSpital = ?");
    hospital.BindAll({automation::Variant(IdSpital)});
    if (!hospital.Step())
        automation::RaiseError(
            automation::errors::kBusiness,
            "Spitalul ales (IdSpital " + std::to_string(IdSpital) + ") nu exista in baza de date!");
}

std::string RequireCaseId(const automation::Variant& CazID) {
    // Null and Empty are tested before ToString, so each ends as empty text and is refused like an
    // empty string.
    std::string text = CazID.IsNull() || CazID.IsEmpty() ? std::string() : CazID.ToString();
    if (text.empty())
        automation::RaiseError(automation::errors::kBusiness, std::string(kSheetWithoutCaseId));
    return text;
}

}  // namespace tarvelin
