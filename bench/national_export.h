// The national export of inpatient sheets (Export with file type 1) through the library
// and the same work written directly for SQLite, for the benchmarks that compare them.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/export_period.h"
#include "bench/support.h"
#include "cipher/cipher_factory.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/c_number.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"

namespace bench_support {

// The export's selection: hospital 1's finalised sheets discharged from the day `first`
// to the end of the day `last`.
inline std::string NationalSelection(double first, double last) {
    return " WHERE a.IdSpital = 1 AND a.Finalizat = -1 AND a.DataExternare BETWEEN " +
           automation::FormatGeneral(first, 17) + " AND " +
           automation::FormatGeneral(last + 86399.0 / 86400, 17);
}

inline std::string ValueText(sqlite3_value* v) {
    return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                       static_cast<size_t>(sqlite3_value_bytes(v)));
}
inline void ResultText(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}
// The cipher as two SQL functions of a plain connection, Null for Null, as a user would
// register them to encrypt the codes on their way into the file.
inline void RegisterCipher(sqlite3* db, sorvadin::CodeCipher& cipher) {
    sqlite3_create_function(
        db, "CriptareCNP", 1, SQLITE_UTF8, &cipher,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
            auto* c = static_cast<sorvadin::CodeCipher*>(sqlite3_user_data(ctx));
            const automation::Variant code = c->CriptareCNP(ValueText(v[0]));
            if (code.IsNull()) return sqlite3_result_null(ctx);
            ResultText(ctx, code.ToString());
        },
        nullptr, nullptr);
    sqlite3_create_function(
        db, "CriptareCodParafa", 1, SQLITE_UTF8, &cipher,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
            auto* c = static_cast<sorvadin::CodeCipher*>(sqlite3_user_data(ctx));
            ResultText(ctx, c->CriptareCodParafa(ValueText(v[0])));
        },
        nullptr, nullptr);
}

// The sheets with their codes encrypted and the exit ward's financing type (Null for 0)
// in the copying statement itself.
inline std::string DirectSheets(const std::string& selection) {
    return "INSERT INTO main.Pacient_Fisa (CazID, CodSpital, NFO, AnInternare, DataInternare, "
           "IdTipInternare, IdCriteriuInternare, CodSectieInternare, NrSectieInternare, "
           "DataExternare, IdTipExternare, IdStareExternare, CodSectieExternare, "
           "NrSectieExternare, CNP, IdLocalitate, Strada, NrStrada, DataNastere, Sex, "
           "GreutateInternare, IdNivelInstruire, IdOcupatie, IdTipCetatenie, IdCetatenie, "
           "IdStatutAsigurat, IdTipAsigurareCNAS, IdCAS, IdCategorieAsiguratCNAS, "
           "CodMedicCurant, IdSpecialitate, CodDI, CodDP1, CodDP2, CodICP, CodMedicOperator, "
           "DataICP, IdStareRecord, IdAccident, IdTipFinantareSectie, CNPMama, NFOMama, "
           "ReinternatTransfer, AvizComisie) SELECT a.CazID, b.CodSpital, a.NFO, "
           "jet_year(a.DataInternare), a.DataInternare, a.IdTipInternare, a.IdCriteriuInternare, "
           "c1.CodSectie, c1.NumarSectie, a.DataExternare, a.IdTipExternare, a.IdStareExternare, "
           "c2.CodSectie, c2.NumarSectie, CASE WHEN a.CNP IN ('', '0') THEN a.CNP ELSE "
           "CriptareCNP(a.CNP) END, a.IdLocalitate, a.Strada, a.NrStrada, a.DataNastere, a.Sex, "
           "a.GreutateInternare, a.IdNivelInstruire, a.IdOcupatie, a.IdTipCetatenie, "
           "a.IdCetatenie, a.IdStatutAsigurat, a.IdTipAsigurareCNAS, a.IdCAS, "
           "a.IdCategorieAsiguratCNAS, CriptareCodParafa(d1.CodParafa), d1.IdSpecialitate, "
           "e1.CodDiagnostic, e2.CodDiagnostic, e3.CodDiagnostic, f.CodProcedura2011, "
           "CriptareCodParafa(d2.CodParafa), a.DataICP, a.IdStareRecord, a.IdAccident, "
           "NULLIF(c2.IdTipFinantareSectie, 0), CASE WHEN a.CNPMama IN ('', '0') THEN a.CNPMama "
           "ELSE CriptareCNP(a.CNPMama) END, a.NFOMama, a.ReinternatTransfer, a.AvizComisie "
           "FROM app.Pacient_Fisa a JOIN app.Lista_Sectii___Filtrat c1 ON c1.IdSectie = "
           "a.IdSectieInternare JOIN app.Lista_Medici d1 ON d1.IdMedic = a.IdMedicCurant JOIN "
           "app.Lista_Diagnostice e1 ON e1.IdDiagnostic = a.IdDI JOIN app.Lista_Diagnostice e2 ON "
           "e2.IdDiagnostic = a.IdDP1 LEFT JOIN app.Lista_Diagnostice e3 ON e3.IdDiagnostic = "
           "a.IdDP2 LEFT JOIN app.Lista_Medici d2 ON d2.IdMedic = a.IdMedicOperator LEFT JOIN "
           "app.Lista_Proceduri f ON f.IdProcedura = a.IdICP JOIN app.Lista_Sectii___Filtrat c2 ON "
           "c2.IdSectie = a.IdSectieExternare JOIN app.Lista_Spitale___Filtrat b ON b.IdSpital = "
           "a.IdSpital" +
           selection;
}

inline std::vector<std::string> DirectChildren(const std::string& selection) {
    return {
        "INSERT INTO main.Pacient_Proceduri (CazID, CodProcedura, Cantitate) SELECT a.CazID, "
        "c.CodProcedura2011, b.Cantitate FROM app.Pacient_Fisa a JOIN app.Pacient_Proceduri b ON "
        "a.IdPacientFisa = b.IdPacientFisa JOIN app.Lista_Proceduri c ON c.IdProcedura = "
        "b.IdProcedura" +
            selection + " ORDER BY a.CazID COLLATE JETTEXT, b.IdPacientProcedura",
        "INSERT INTO main.Pacient_DiagnosticeSecundare (CazID, CodDiagnosticSecundar) SELECT "
        "a.CazID, c.CodDiagnostic FROM app.Pacient_Fisa a JOIN app.Pacient_DiagnosticeSecundare b "
        "ON a.IdPacientFisa = b.IdPacientFisa JOIN app.Lista_Diagnostice c ON c.IdDiagnostic = "
        "b.IdDiagnosticSecundar" +
            selection + " ORDER BY a.CazID COLLATE JETTEXT, b.IdPacientDiagnosticSecundar",
        "INSERT INTO main.Pacient_Sectii (CazID, CodSpital, CodSectie, NumarSectie, DataInternare, "
        "DataExternare) SELECT a.CazID, d.CodSpital, c.CodSectie, c.NumarSectie, b.DataInternare, "
        "b.DataExternare FROM app.Pacient_Fisa a JOIN app.Pacient_Sectii b ON a.IdPacientFisa = "
        "b.IdPacientFisa JOIN app.Lista_Sectii___Filtrat c ON b.IdSectie = c.IdSectie JOIN "
        "app.Lista_Spitale___Filtrat d ON a.IdSpital = d.IdSpital" +
            selection + " ORDER BY a.CazID COLLATE JETTEXT, b.IdPacientSectie",
    };
}

// The library's export: its transfer (the copies, codes encrypted on the way, up to the
// pass's message) and its pass (the financing types); the direct export's whole time.
struct Split {
    double transfer = 0, pass = 0;
    double Total() const { return transfer + pass; }
};

// The export account's check against the workgroup file, as the export's opening makes
// it: a deliberately slow password hash (Argon2id at its interactive limits), a fixed
// cost of every export that the direct side has no counterpart for.
inline double AccountCheck(const std::string& workgroup) {
    const auto& settings = automation::Settings::Get();
    const auto start = Clock::now();
    ado::Workgroup::Verify(workgroup, settings.WorkgroupExportAccount(),
                           settings.WorkgroupExportPassword());
    return Seconds(Clock::now() - start);
}

// Export::ExecutaExport of the period into a new national file `file`.
inline Split LibraryExport(const std::string& app, const std::string& workgroup,
                           const std::string& file, double first, double last) {
    tarvelin::CreateNationalExchangeFile(file);
    SharedConnectionScope scope(app, workgroup);
    tarvelin::Export e;
    ExportPeriod(e, 1, file, workgroup, first, last);
    Clock::time_point passStart;
    e.MesajExportFOCG.Subscribe([&](const std::string& m) {
        if (m.rfind("Criptare", 0) == 0) passStart = Clock::now();
    });
    const auto start = Clock::now();
    if (!e.ExecutaExport()) std::abort();
    const auto end = Clock::now();
    return {Seconds(passStart - start), Seconds(end - passStart)};
}

// The same file written directly: the application database ATTACHed, the hospital row,
// the four copies with the codes encrypted and the financing type set in the sheets' copy,
// one transaction. Returns the whole time.
inline double DirectExport(const std::string& app, const std::string& file, double first,
                           double last, sorvadin::CodeCipher& cipher) {
    tarvelin::CreateNationalExchangeFile(file);
    const std::string selection = NationalSelection(first, last);
    const auto start = Clock::now();
    sqlite3* db = OpenPlain(file);
    RegisterCipher(db, cipher);
    Exec(db, "PRAGMA foreign_keys=ON; PRAGMA secure_delete=ON; ATTACH '" + app + "' AS app");
    Exec(db,
         "BEGIN; INSERT INTO main.Lista_Spitale___Filtrat (CodSpital, IsPublic, CUI) SELECT "
         "CodSpital, IsPublic, CUI FROM app.Lista_Spitale___Filtrat WHERE IdSpital = 1; "
         "COMMIT; BEGIN");
    Exec(db, DirectSheets(selection));
    for (const std::string& sql : DirectChildren(selection)) Exec(db, sql);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return Seconds(Clock::now() - start);
}

}  // namespace bench_support
