// The national export of inpatient sheets (Export with file type 1) through the library
// and the same work written directly for SQLite, for the benchmarks that compare them.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support.h"
#include "cipher/cipher_factory.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "platform/ado/jet_sql.h"
#include "platform/automation/ole_date.h"

namespace bench_support {

// A plain connection with the layer's functions.
inline sqlite3* OpenPlain(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    ado::jet_sql::RegisterFunctions(db);
    sqlite3_busy_timeout(db, 15000);
    return db;
}

// The export's selection: hospital 1's finalised sheets discharged from the day `first`
// to the end of the day `last`.
inline std::string NationalSelection(double first, double last) {
    char text[128];
    std::snprintf(text, sizeof text,
                  " WHERE a.IdSpital = 1 AND a.Finalizat = -1 AND a.DataExternare BETWEEN %.1f "
                  "AND %.17g",
                  first, last + 86399.0 / 86400);
    return text;
}

inline std::string DirectSheets(const std::string& selection) {
    return "INSERT INTO main.Pacient_Fisa (CazID, CodSpital, NFO, AnInternare, DataInternare, "
           "IdTipInternare, IdCriteriuInternare, CodSectieInternare, NrSectieInternare, "
           "DataExternare, "
           "IdTipExternare, IdStareExternare, CodSectieExternare, NrSectieExternare, CNP, "
           "IdLocalitate, Strada, NrStrada, DataNastere, Sex, GreutateInternare, IdNivelInstruire, "
           "IdOcupatie, IdTipCetatenie, IdCetatenie, IdStatutAsigurat, IdTipAsigurareCNAS, IdCAS, "
           "IdCategorieAsiguratCNAS, CodMedicCurant, IdSpecialitate, CodDI, CodDP1, CodDP2, "
           "CodICP, "
           "CodMedicOperator, DataICP, IdStareRecord, IdAccident, IdTipFinantareSectie, CNPMama, "
           "NFOMama, ReinternatTransfer, AvizComisie) SELECT a.CazID, b.CodSpital, a.NFO, "
           "jet_year(a.DataInternare), a.DataInternare, a.IdTipInternare, a.IdCriteriuInternare, "
           "c1.CodSectie, c1.NumarSectie, a.DataExternare, a.IdTipExternare, a.IdStareExternare, "
           "c2.CodSectie, c2.NumarSectie, a.CNP, a.IdLocalitate, a.Strada, a.NrStrada, "
           "a.DataNastere, "
           "a.Sex, a.GreutateInternare, a.IdNivelInstruire, a.IdOcupatie, a.IdTipCetatenie, "
           "a.IdCetatenie, a.IdStatutAsigurat, a.IdTipAsigurareCNAS, a.IdCAS, "
           "a.IdCategorieAsiguratCNAS, d1.CodParafa, d1.IdSpecialitate, e1.CodDiagnostic, "
           "e2.CodDiagnostic, e3.CodDiagnostic, f.CodProcedura2011, d2.CodParafa, a.DataICP, "
           "a.IdStareRecord, a.IdAccident, NULL, a.CNPMama, a.NFOMama, a.ReinternatTransfer, "
           "a.AvizComisie FROM app.Pacient_Fisa a JOIN app.Lista_Sectii___Filtrat c1 ON "
           "c1.IdSectie "
           "= a.IdSectieInternare JOIN app.Lista_Medici d1 ON d1.IdMedic = a.IdMedicCurant JOIN "
           "app.Lista_Diagnostice e1 ON e1.IdDiagnostic = a.IdDI JOIN app.Lista_Diagnostice e2 ON "
           "e2.IdDiagnostic = a.IdDP1 LEFT JOIN app.Lista_Diagnostice e3 ON e3.IdDiagnostic = "
           "a.IdDP2 "
           "LEFT JOIN app.Lista_Medici d2 ON d2.IdMedic = a.IdMedicOperator LEFT JOIN "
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

struct Split {
    double transfer = 0, pass = 0;
};

// Export::ExecutaExport of the period into a new national file `file`: the times of the
// transfer (up to the encryption message) and of the encryption pass.
inline Split LibraryExport(const std::string& app, const std::string& workgroup,
                           const std::string& file, double first, double last) {
    tarvelin::CreateNationalExchangeFile(file);
    SharedConnectionScope scope(app, workgroup);
    tarvelin::Export e;
    e.TipFisierExport(1);
    e.Fisier(file);
    e.MyFisierMdwAccess(workgroup);
    e.IdSpital(1);
    e.IdStareValidare(-3);
    e.Data1(automation::OleDate{first});
    e.Data2(automation::OleDate{last});
    Clock::time_point passStart;
    e.MesajExportFOCG.Subscribe([&](const std::string& m) {
        if (m.rfind("Criptare", 0) == 0) passStart = Clock::now();
    });
    const auto start = Clock::now();
    if (!e.ExecutaExport()) std::abort();
    const auto end = Clock::now();
    return {Seconds(passStart - start), Seconds(end - passStart)};
}

// The same with the application database ATTACHed and the pass's look-up, cipher calls
// and update prepared once.
inline Split DirectExport(const std::string& app, const std::string& file, double first,
                          double last, sorvadin::CodeCipher& cipher) {
    tarvelin::CreateNationalExchangeFile(file);
    const std::string selection = NationalSelection(first, last);
    const auto start = Clock::now();
    sqlite3* db = OpenPlain(file);
    Exec(db, "PRAGMA foreign_keys=ON; PRAGMA secure_delete=ON; ATTACH '" + app + "' AS app");
    Exec(db,
         "BEGIN; INSERT INTO main.Lista_Spitale___Filtrat (CodSpital, IsPublic, CUI) SELECT "
         "CodSpital, IsPublic, CUI FROM app.Lista_Spitale___Filtrat WHERE IdSpital = 1; "
         "COMMIT; BEGIN");
    Exec(db, DirectSheets(selection));
    for (const std::string& sql : DirectChildren(selection)) Exec(db, sql);
    const auto passStart = Clock::now();
    struct Row {
        int64_t id;
        std::string cnp, curant, operator_, ward, mama;
        bool hasOperator;
        int64_t number;
    };
    std::vector<Row> rows;
    {
        Prepared read(db,
                      "SELECT IdPacientFisa, CNP, CodMedicCurant, CodMedicOperator, "
                      "CodSectieExternare, NrSectieExternare, CNPMama FROM main.Pacient_Fisa "
                      "WHERE IdPacientFisa > 0 ORDER BY IdPacientFisa");
        auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(read.stmt, c);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        while (sqlite3_step(read.stmt) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(read.stmt, 0), text(1), text(2), text(3), text(4),
                            text(6), sqlite3_column_type(read.stmt, 3) != SQLITE_NULL,
                            sqlite3_column_int64(read.stmt, 5)});
    }
    Prepared financing(db,
                       "SELECT IdTipFinantareSectie FROM app.Lista_Sectii___Filtrat WHERE "
                       "IdSpital = 1 AND CodSectie = ? AND NumarSectie = ?");
    Prepared update(db,
                    "UPDATE main.Pacient_Fisa SET CNP = ?, CodMedicCurant = ?, CodMedicOperator "
                    "= ?, CNPMama = ?, IdTipFinantareSectie = ? WHERE IdPacientFisa = ?");
    for (const Row& r : rows) {
        const automation::Variant cnp = cipher.CriptareCNP(r.cnp);
        update.Text(1, cnp.IsNull() ? std::string() : cnp.ToString());
        update.Text(2, cipher.CriptareCodParafa(r.curant));
        if (r.hasOperator)
            update.Text(3, cipher.CriptareCodParafa(r.operator_));
        else
            sqlite3_bind_null(update.stmt, 3);
        update.Text(4, r.mama);
        financing.Text(1, r.ward);
        sqlite3_bind_int64(financing.stmt, 2, r.number);
        sqlite3_bind_int64(update.stmt, 5, financing.First());
        sqlite3_bind_int64(update.stmt, 6, r.id);
        update.First();
    }
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return {Seconds(passStart - start), Seconds(Clock::now() - passStart)};
}

}  // namespace bench_support
