/*
 * Writes one change-history row per call through an insert on the calling thread's shared
 * connection. It also turns a variant into the text that is stored as an old or a new value.
 */
#include "business/istoric_modificari.h"

#include <vector>

#include "core/global_bl.h"
#include "platform/ado/connection.h"

namespace tarvelin {

void IstoricModificari::LogChange(std::string_view Tabela, std::string_view IdColumn, int32_t Id,
                                  std::string_view CampModificat, int32_t TipModificare,
                                  const std::string& OldValue, const std::string& NewValue,
                                  int32_t IdUtilizator) {
    // The identifier column is one of two fixed names, never outside text.
    const std::string column = IdColumn == "IdPacientVizita" ? "IdPacientVizita" : "IdPacientFisa";
    // Only the column name is spliced into the SQL text. Any IdColumn other than
    // "IdPacientVizita", including an empty one, ends up as IdPacientFisa. The seven values are
    // bound in the order of the column list: Tabela, Id, CampModificat, TipModificare, OldValue,
    // NewValue, IdUtilizator.
    const std::string sql = "INSERT INTO IstoricModificari (Tabela, " + column +
                            ", CampModificat, TipModificare, OldValue, NewValue, IdUtilizator)"
                            "\r\nVALUES(?, ?, ?, ?, ?, ?, ?)";
    SharedConnection()->Execute(
        sql, std::vector<automation::Variant>{automation::Variant(Tabela), Id,
                                              automation::Variant(CampModificat), TipModificare,
                                              OldValue, NewValue, IdUtilizator});
}

std::string IstoricModificari::ValueText(const automation::Variant& value) {
    // Null and Empty both give an empty string, so in the history a cleared value cannot be told
    // from one that was never set.
    if (value.IsNull() || value.IsEmpty()) return {};
    return value.ToString();
}

}  // namespace tarvelin
