// Procedura: one code of the national procedure list (Lista_Proceduri) with its block,
// read-only: `Load` reads one into this object, `LoadList` answers a ProceduraS of new
// objects (by 2011 code; the caller's clause brings its own Where on the aliases
// a = block and b = procedure), and the combo list gives every procedure. Every procedure
// has two codes, its 2011 code (shown and ordered first) and its code. `CodBloc` is the
// block's IdBloc. The lets only store; there are no flags, rules or events. A procedure
// without its block row is neither loaded nor listed.
//
// Creatable by the front end; used on the thread that created it, with that thread's
// shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "business/read_only_record.h"

namespace tarvelin {

class ProceduraS;

struct ProceduraFields {
    int32_t IdProcedura;
    std::string CodProcedura2011;
    std::string CodProcedura;
    std::string DenProcedura;
    int32_t CodBloc;
    std::string DenBloc;
};

class Procedura : public ReadOnlyRecord<Procedura, ProceduraFields, ProceduraS> {
  public:
    static constexpr std::string_view kClassId = "{EA931A84-FD5E-4D66-ABAE-B2E3A33FC670}";
    static constexpr std::string_view kInterfaceId = "{EE95450E-8EFB-4DE5-AA7F-BBB513C910DB}";

    static void Describe(FieldTable<ProceduraFields>& t);

    int32_t IdProcedura() const { return d_.IdProcedura; }
    const std::string& CodProcedura2011() const { return d_.CodProcedura2011; }
    void CodProcedura2011(const std::string& value) { Store(&D::CodProcedura2011, value); }
    const std::string& CodProcedura() const { return d_.CodProcedura; }
    void CodProcedura(const std::string& value) { Store(&D::CodProcedura, value); }
    const std::string& DenProcedura() const { return d_.DenProcedura; }
    void DenProcedura(const std::string& value) { Store(&D::DenProcedura, value); }
    int32_t CodBloc() const { return d_.CodBloc; }
    const std::string& DenBloc() const { return d_.DenBloc; }
    void DenBloc(const std::string& value) { Store(&D::DenBloc, value); }

    // Every procedure, by 2011 code: identifier & "code2011 -- code -- name" (empty when a
    // part is Null).
    std::string GetListaComboProcedura(const std::string& ColDelimeter = "&",
                                       const std::string& RowDelimeter = "|") const;

  private:
    using D = ProceduraFields;
};

}  // namespace tarvelin
