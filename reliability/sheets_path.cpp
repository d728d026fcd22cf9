// Sheets: even steps save a new finalised observation sheet (one Save of the sheet with
// two diagnoses, a procedure and a stay) whose names carry hostile text (apostrophes,
// quotes, a statement terminator, SQL); odd steps load the sheet of the step before,
// rename the patient, replace its first diagnosis and save again (one Save that updates,
// inserts, deletes and writes the change history). After a kill each sheet is in one of
// its two whole states, with exactly the history of that state, or absent when its own
// step was in flight.
#include <map>
#include <string>

#include "core/global_bl.h"
#include "inpatient/focg.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_transferuri.h"
#include "platform/automation/automation_error.h"
#include "reliability/path.h"

namespace reliability {

namespace {

using automation::Variant;

// Texts a sheet must store exactly as typed.
std::string Nume(int64_t n) {
    return "O'Brien \"" + std::to_string(n) + "\"; DROP TABLE Pacient_Fisa; --";
}
std::string Strada(int64_t n) {
    return "Str. 'Mihai' Viteazu' OR '1'='1 " + std::to_string(n);
}

void Prepare(const Workspace& ws) {
    auto c = ws.Open();
    for (const char* sql : {
             "INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES "
             "(1, 'S1', 'Spitalul')",
             "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie) "
             "VALUES (1, 1, '1', 1), (2, 1, '2', 1)",
             "INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa) VALUES (1, 'Pop', 'A1')",
             "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
             "(1, 'A1', 'Unu'), (2, 'A2', 'Doi'), (3, 'A3', 'Trei')",
             "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
             "DenProcedura) VALUES (1, 'P1', 'Q1', 'Proc')",
             "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, IdJudet) VALUES (100, 1)",
         })
        c->ExecuteNative(sql);
}

void Save(tarvelin::FOCG& s) {
    if (!s.Save())
        automation::RaiseError(automation::errors::kProviderError, "Save refused " + s.Nume());
}

void Step(const Workspace&, int64_t n) {
    if (n % 2 == 0) {
        tarvelin::FOCG s;
        s.IdSpital(1);
        s.IdSectieInternare(1);
        s.IdSectieExternare(2);
        s.NFO(static_cast<int32_t>(n + 1));
        s.DataInternare(automation::OleDate{45000});
        s.DataExternare(automation::OleDate{45004});
        s.DataNastere(automation::OleDate{30000});
        s.Nume(Nume(n));
        s.Strada(Strada(n));
        s.IdLocalitate(100);
        s.IdMedicCurant(1);
        s.IdDI(1);
        s.IdDP1(1);
        s.Finalizat(true);
        s.FOCG_Diagnostice()->Add(0, 0, 1, false, ":1");
        s.FOCG_Diagnostice()->Add(0, 0, 2, false, ":2");
        s.FOCG_Proceduri()->Add(0, 0, 1, 2, false, ":1");
        s.FOCG_Transferuri()->Add(0, 0, 1, automation::OleDate{45000}, automation::OleDate{45004},
                                  ":1");
        Save(s);
        return;
    }
    auto found =
        Rows(tarvelin::SharedConnection(), "SELECT IdPacientFisa FROM Pacient_Fisa WHERE NFO=?",
             {Variant(static_cast<int32_t>(n))});
    if (found.empty()) return;  // its step was in flight at a kill and did not commit
    tarvelin::FOCG s;
    if (!s.Load(found[0][0].ToLong())) return;
    if (s.Nume() != Nume(n - 1)) return;  // saved already before a kill
    s.Nume(Nume(n - 1) + " bis");
    s.FOCG_Diagnostice()->Item(Variant(1))->Delete();
    s.FOCG_Diagnostice()->Add(0, 0, 3, false, ":new");
    Save(s);
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    std::vector<std::string> problems;
    auto c = ws.Open();
    struct Sheet {
        std::string nume, strada, diagnoses;
        int32_t history = 0;  // entries of the second save
        int32_t rows = 0;     // procedures and stays
    };
    std::map<int64_t, Sheet> sheets;
    for (const auto& row :
         Rows(c,
              "SELECT a.NFO, a.Nume, a.Strada, (SELECT GROUP_CONCAT(IdDiagnosticSecundar, ',') "
              "FROM (SELECT IdDiagnosticSecundar FROM Pacient_DiagnosticeSecundare d WHERE "
              "d.IdPacientFisa = a.IdPacientFisa ORDER BY IdDiagnosticSecundar)), (SELECT "
              "Count(*) FROM IstoricModificari h WHERE h.IdPacientFisa = a.IdPacientFisa AND "
              "h.TipModificare <> 1), (SELECT Count(*) FROM Pacient_Proceduri p WHERE "
              "p.IdPacientFisa = a.IdPacientFisa) + (SELECT Count(*) FROM Pacient_Sectii s WHERE "
              "s.IdPacientFisa = a.IdPacientFisa) FROM Pacient_Fisa a")) {
        const int64_t n = row[0].ToLong() - 1;
        sheets[n] = {row[1].ToString(), row[2].ToString(), row[3].IsNull() ? "" : row[3].ToString(),
                     row[4].ToLong(), row[5].ToLong()};
    }
    auto begun = [&](int64_t n) { return progress.done.count(n) || progress.uncertain.count(n); };
    for (int64_t n = 0; n < progress.next; n += 2) {
        const std::string name = "sheet " + std::to_string(n);
        auto it = sheets.find(n);
        if (it == sheets.end()) {
            if (progress.done.count(n)) problems.push_back(name + " acknowledged but absent");
            continue;
        }
        const Sheet& s = it->second;
        // The second save logs the name (2), the deleted diagnosis (3), the new one (1 is
        // not counted) and the procedure and stay are untouched.
        const bool first = s.nume == Nume(n) && s.diagnoses == "1,2" && s.history == 0;
        const bool second = s.nume == Nume(n) + " bis" && s.diagnoses == "2,3" && s.history == 2;
        if (s.strada != Strada(n) || s.rows != 2 || (!first && !second)) {
            problems.push_back(name + " is half-written: " + s.nume + " / diagnoses " +
                               s.diagnoses + " / history " + std::to_string(s.history));
        } else if (second && !begun(n + 1)) {
            problems.push_back(name + " holds an update that never began");
        } else if (first && progress.done.count(n + 1)) {
            problems.push_back(name + " lost an acknowledged update");
        }
    }
    for (const auto& [n, s] : sheets)
        if (n >= progress.next || n % 2 != 0)
            problems.push_back(std::to_string(n) + " never saved");
    const auto orphans =
        Rows(c,
             "SELECT (SELECT Count(*) FROM Pacient_DiagnosticeSecundare d WHERE NOT EXISTS "
             "(SELECT 1 FROM Pacient_Fisa a WHERE a.IdPacientFisa = d.IdPacientFisa)) + (SELECT "
             "Count(*) FROM Pacient_Sectii s WHERE NOT EXISTS (SELECT 1 FROM Pacient_Fisa a "
             "WHERE a.IdPacientFisa = s.IdPacientFisa))");
    if (orphans[0][0].ToLong() != 0)
        problems.push_back(orphans[0][0].ToString() + " rows without their sheet");
    return problems;
}

}  // namespace

Path SheetsPath() {
    return {"sheets", Prepare, Step, Check};
}

}  // namespace reliability
