// Procedura: one code of the national procedure list (Lista_Proceduri) with its block,
// read-only: `Load` reads one into this object, `LoadList` answers a ProceduraS of new
// objects (by 2011 code), and the combo list gives every procedure. Every procedure has
// two codes, its 2011 code (shown and ordered first) and its code. `CodBloc` is the
// block's IdBloc. The lets only store; there are no flags, rules or events.
//
// Creatable by the front end; used on the thread that created it, with that thread's
// shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace ado {
class Recordset;
}

namespace tarvelin {

class ProceduraS;

class Procedura : public automation::Object {
  public:
    static constexpr std::string_view kClassId = "{EA931A84-FD5E-4D66-ABAE-B2E3A33FC670}";
    static constexpr std::string_view kInterfaceId = "{EE95450E-8EFB-4DE5-AA7F-BBB513C910DB}";

    Procedura() = default;

    int32_t IdProcedura() const { return idProcedura_; }
    const std::string& CodProcedura2011() const { return codProcedura2011_; }
    void CodProcedura2011(const std::string& value) { codProcedura2011_ = value; }
    const std::string& CodProcedura() const { return codProcedura_; }
    void CodProcedura(const std::string& value) { codProcedura_ = value; }
    const std::string& DenProcedura() const { return denProcedura_; }
    void DenProcedura(const std::string& value) { denProcedura_ = value; }
    int32_t CodBloc() const { return codBloc_; }
    const std::string& DenBloc() const { return denBloc_; }
    void DenBloc(const std::string& value) { denBloc_ = value; }

    // Identifiers 0, texts empty.
    void Clear();
    // Clears, then reads the procedure with that identifier and its block name; false when
    // there is none (or its block row is missing). A Null column fails the call.
    bool Load(int32_t vIdProcedura);
    // The procedures that have a block row and that the caller's clause (its own Where, on
    // the aliases a = block and b = procedure) selects, by 2011 code, each keyed ":" and
    // its identifier. This object is not changed.
    std::shared_ptr<ProceduraS> LoadList(const std::string& SQLWhereClause = "") const;
    // Every procedure, by 2011 code: identifier & "code2011 -- code -- name" (empty when a
    // part is Null).
    std::string GetListaComboProcedura(const std::string& ColDelimeter = "&",
                                       const std::string& RowDelimeter = "|") const;

  private:
    // Library-internal: set while a row is read.
    void SetIdProcedura(int32_t value) { idProcedura_ = value; }
    void SetCodBloc(int32_t value) { codBloc_ = value; }
    // Reads the current row; a Null fails with the conversion's error (94).
    static void Read(ado::Recordset& rs, Procedura& target);

    int32_t idProcedura_ = 0;
    std::string codProcedura2011_;
    std::string codProcedura_;
    std::string denProcedura_;
    int32_t codBloc_ = 0;
    std::string denBloc_;
};

}  // namespace tarvelin
