/*
 * Refuses a pair of main diagnoses by reading each one's CauzaExterna and Traumatism flags from
 * Lista_Diagnostice with a bound identifier. It raises kBusiness, with the sheet's text, at the
 * first rule the pair breaks.
 */
#include "business/main_diagnoses.h"

#include <string>
#include <string_view>

#include "core/queries.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {
// The Yes/No column of a Lista_Diagnostice row; false when no row has the identifier.
bool DiagnosisFlag(std::string_view column, int32_t IdDiagnostic) {
    auto rs = OpenReadOnly(
        "Select " + std::string(column) + " From Lista_Diagnostice Where IdDiagnostic=?",
        {automation::Variant(IdDiagnostic)});
    // An empty result counts as false, so an identifier absent from the table is neither an
    // external cause nor a trauma.
    const bool flag = !rs->Eof() && rs->Fields(0).Value().ToBoolean();
    rs->Close();
    return flag;
}
}  // namespace

void CheckMainDiagnoses(int32_t IdDP1, int32_t IdDP2) {
    // This check runs before the trauma test, so an external cause as the first diagnosis is
    // refused whatever the second is.
    if (DiagnosisFlag("CauzaExterna", IdDP1))
        automation::RaiseError(
            automation::errors::kBusiness,
            "Diagnostic principal 1 invalid - nu poate fi setat de tip Cauza externa!");
    if (!DiagnosisFlag("Traumatism", IdDP1)) return;
    // A second identifier of -1 is refused without a query. Any other must have CauzaExterna set;
    // a trauma first with a second whose flag is false raises kBusiness.
    if (IdDP2 == -1 || !DiagnosisFlag("CauzaExterna", IdDP2))
        automation::RaiseError(automation::errors::kBusiness,
                               "Diagnostic principal la externare invalid!\r\nDiagnostic "
                               "principal 1 de tip traumatism fara diagnostic principal 2 de tip "
                               "cauza externa!");
}

}  // namespace tarvelin
