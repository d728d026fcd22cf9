// Diagnostic: one code of the national diagnosis list (Lista_Diagnostice) with its
// subclass, read-only: `Load` reads one into this object, `LoadList` answers a DiagnosticS
// of new objects, and the combo lists give every code and the choices of a principal
// diagnosis's second code. The lets only store; there are no flags, rules or events.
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

class DiagnosticS;

class Diagnostic : public automation::Object {
  public:
    static constexpr std::string_view kClassId = "{6BFBE42F-DC03-4317-A2B3-94E1DC119B4D}";
    static constexpr std::string_view kInterfaceId = "{BCE23133-F405-4420-A12A-2A709188D61F}";

    Diagnostic() = default;

    int32_t IdDiagnostic() const { return idDiagnostic_; }
    const std::string& CodDiagnostic() const { return codDiagnostic_; }
    void CodDiagnostic(const std::string& value) { codDiagnostic_ = value; }
    const std::string& DenDiagnostic() const { return denDiagnostic_; }
    void DenDiagnostic(const std::string& value) { denDiagnostic_ = value; }
    int32_t IdSubClasaDiagnostic() const { return idSubClasaDiagnostic_; }
    const std::string& DenSubClasaDiagnostic() const { return denSubClasaDiagnostic_; }
    void DenSubClasaDiagnostic(const std::string& value) { denSubClasaDiagnostic_ = value; }

    // Identifiers 0, texts empty.
    void Clear();
    // Clears, then reads the diagnosis with that identifier and its subclass name; false
    // when there is none (or its subclass row is missing). A Null column fails the call.
    bool Load(int32_t vIdDiagnostic);
    // The diagnoses that have a subclass row and that the caller's clause (its own Where,
    // on the aliases a = subclass and b = diagnosis) selects, by name, each keyed ":" and
    // its identifier. This object is not changed.
    std::shared_ptr<DiagnosticS> LoadList(const std::string& SQLWhereClause = "") const;
    // Every diagnosis, by code: identifier & "code -- name" (empty when a part is Null).
    std::string GetListaComboDiagnostic(const std::string& ColDelimeter = "&",
                                        const std::string& RowDelimeter = "|") const;
    // The choices of the second code: for a dagger code its paired codes, for a trauma
    // code every external cause, otherwise (or for an unknown identifier) the empty string.
    std::string GetListaComboDiagnosticCod2(int32_t vIdDiagnosticCod1,
                                            const std::string& ColDelimeter = "&",
                                            const std::string& RowDelimeter = "|") const;

  private:
    // Library-internal: set while a row is read.
    void SetIdDiagnostic(int32_t value) { idDiagnostic_ = value; }
    void SetIdSubClasaDiagnostic(int32_t value) { idSubClasaDiagnostic_ = value; }
    // Reads the current row; a Null fails with the conversion's error (94).
    static void Read(ado::Recordset& rs, Diagnostic& target);

    int32_t idDiagnostic_ = 0;
    std::string codDiagnostic_;
    std::string denDiagnostic_;
    int32_t idSubClasaDiagnostic_ = 0;
    std::string denSubClasaDiagnostic_;
};

}  // namespace tarvelin
