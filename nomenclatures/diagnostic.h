// Diagnostic: one code of the national diagnosis list (Lista_Diagnostice) with its
// subclass, read-only: `Load` reads one into this object, `LoadList` answers a DiagnosticS
// of new objects (by name; the caller's clause brings its own Where on the aliases
// a = subclass and b = diagnosis), and the combo lists give every code and the choices of
// a principal diagnosis's second code. The lets only store; there are no flags, rules or
// events. A diagnosis without its subclass row is neither loaded nor listed.
//
// Creatable by the front end; used on the thread that created it, with that thread's
// shared connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "business/read_only_record.h"

namespace tarvelin {

class DiagnosticS;

struct DiagnosticFields {
    int32_t IdDiagnostic;
    std::string CodDiagnostic;
    std::string DenDiagnostic;
    int32_t IdSubClasaDiagnostic;
    std::string DenSubClasaDiagnostic;
};

class Diagnostic : public ReadOnlyRecord<Diagnostic, DiagnosticFields, DiagnosticS> {
  public:
    static constexpr std::string_view kClassId = "{6BFBE42F-DC03-4317-A2B3-94E1DC119B4D}";
    static constexpr std::string_view kInterfaceId = "{BCE23133-F405-4420-A12A-2A709188D61F}";

    static void Describe(FieldTable<DiagnosticFields>& t);

    int32_t IdDiagnostic() const { return d_.IdDiagnostic; }
    const std::string& CodDiagnostic() const { return d_.CodDiagnostic; }
    void CodDiagnostic(const std::string& value) { Store(&D::CodDiagnostic, value); }
    const std::string& DenDiagnostic() const { return d_.DenDiagnostic; }
    void DenDiagnostic(const std::string& value) { Store(&D::DenDiagnostic, value); }
    int32_t IdSubClasaDiagnostic() const { return d_.IdSubClasaDiagnostic; }
    const std::string& DenSubClasaDiagnostic() const { return d_.DenSubClasaDiagnostic; }
    void DenSubClasaDiagnostic(const std::string& value) {
        Store(&D::DenSubClasaDiagnostic, value);
    }

    // Every diagnosis, by code: identifier & "code -- name" (empty when a part is Null).
    std::string GetListaComboDiagnostic(const std::string& ColDelimeter = "&",
                                        const std::string& RowDelimeter = "|") const;
    // The choices of the second code: for a dagger code its paired codes, for a trauma
    // code every external cause, otherwise (or for an unknown identifier) the empty string.
    std::string GetListaComboDiagnosticCod2(int32_t vIdDiagnosticCod1,
                                            const std::string& ColDelimeter = "&",
                                            const std::string& RowDelimeter = "|") const;

  private:
    using D = DiagnosticFields;
};

}  // namespace tarvelin
