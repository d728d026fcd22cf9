/*
 * Lists every procedure chapter as identifier and name, ordered by name, ignoring the delimiters
 * passed in.
 */
#include "nomenclatures/procedura_capitol.h"

#include "core/queries.h"

namespace tarvelin {

std::string ProceduraCapitol::GetListaComboCapitolProcedura(const std::string&,
                                                            const std::string&) const {
    return ComboList(
        "SELECT a.IdCapitol, a.DenCapitol FROM Lista_Proceduri___Capitole a Order By "
        "a.DenCapitol");
}

}  // namespace tarvelin
