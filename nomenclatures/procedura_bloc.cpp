/*
 * Lists one chapter's blocks by name. The chapter identifier goes into the query as its decimal
 * digits, and the delimiters are ignored.
 */
#include "nomenclatures/procedura_bloc.h"

#include "core/queries.h"

namespace tarvelin {

std::string ProceduraBloc::GetListaComboBlocProcedura(int32_t vIdCapitol, const std::string&,
                                                      const std::string&) const {
    return ComboList(
        "SELECT a.IdBloc, a.DenBloc FROM Lista_Proceduri___Blocuri a Where a.IdCapitol=" +
        std::to_string(vIdCapitol) + " Order By a.DenBloc");
}

}  // namespace tarvelin
