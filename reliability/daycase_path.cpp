// Day-case sheets: even steps save a new finalised sheet with two visits (each with a
// procedure, an analysis and a service) and a secondary diagnosis, in one Save, its
// names and the visits' descriptions carrying hostile text (apostrophes, quotes, a
// statement terminator, SQL); odd steps load the sheet of the step before, rename the
// patient, delete its first visit, change the second visit's analysis, add a diagnosis
// and save again (one Save that updates, inserts, deletes through the visit's own rows
// and writes the change history). After a kill each sheet is in one of its two whole
// states, with exactly the history of that state, or absent when its own step was in
// flight.
#include <map>
#include <string>

#include "core/global_bl.h"
#include "daycase/fsz.h"
#include "daycase/fsz_analize.h"
#include "daycase/fsz_diagnostice.h"
#include "daycase/fsz_proceduri.h"
#include "daycase/fsz_servicii.h"
#include "daycase/fsz_vizite.h"
#include "platform/automation/automation_error.h"
#include "reliability/path.h"

namespace reliability {

namespace {

using automation::Variant;

// Texts a sheet must store exactly as typed.
std::string Nume(int64_t n) {
    return "O'Hara \"" + std::to_string(n) + "\"; DROP TABLE Pacient_Vizite___SZ;";
}
std::string Descriere(int64_t n, int visit) {
    return "Vizita " + std::to_string(visit) + "' OR '1'='1 -- " + std::to_string(n);
}

void Prepare(const Workspace& ws) {
    auto c = ws.Open();
    for (const char* sql : {
             "INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa) VALUES (1, 'Pop', 'A1')",
             "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) VALUES "
             "(1, 'A1', 'Unu'), (2, 'A2', 'Doi'), (3, 'A3', 'Trei')",
             "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
             "DenProcedura) VALUES (1, 'P1', 'Q1', 'Proc')",
             "INSERT INTO Lista_Analize (IdAnaliza, CodAnaliza, DenAnaliza) VALUES (1, 'L1', "
             "'Unu'), (2, 'L2', 'Doi')",
             "INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu) VALUES (1, 'Unu')",
             "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, IdJudet) VALUES (100, 1)",
         })
        c->ExecuteNative(sql);
}

void Save(tarvelin::FSZ& s) {
    if (!s.Save())
        automation::RaiseError(automation::errors::kProviderError, "Save refused " + s.Nume());
}

void Step(const Workspace&, int64_t n) {
    if (n % 2 == 0) {
        tarvelin::FSZ s;
        s.IdSpital(1);
        s.IdSectie(1);
        s.IdTipServiciu(1);
        s.NFO(static_cast<int32_t>(n + 1));
        s.DataDeschidereFisa(automation::OleDate{45000});
        s.DataInchidereFisa(automation::OleDate{45004});
        s.DataNastere(automation::OleDate{30000});
        s.Nume(Nume(n));
        s.IdLocalitate(100);
        s.IdMedicCurant(1);
        s.IdDP1(1);
        s.Finalizat(true);
        for (int v = 1; v <= 2; ++v) {
            auto visit = s.FSZ_Vizite()->Add(0, 0, automation::OleDate{45000.0 + v},
                                             Descriere(n, v), ":" + std::to_string(v));
            visit->FSZ_Proceduri()->Add(0, 0, 1, v, ":1");
            visit->FSZ_Analize()->Add(0, 0, 1, 1, ":1");
            visit->FSZ_Servicii()->Add(0, 0, 1, ":1");
        }
        s.FSZ_Diagnostice()->Add(0, 0, 2, ":1");
        Save(s);
        return;
    }
    auto found = Rows(tarvelin::SharedConnection(),
                      "SELECT IdPacientFisa FROM Pacient_Fisa___SZ WHERE NFO=?",
                      {Variant(static_cast<int32_t>(n))});
    if (found.empty()) return;  // its step was in flight at a kill and did not commit
    tarvelin::FSZ s;
    if (!s.Load(found[0][0].ToLong())) return;
    if (s.Nume() != Nume(n - 1)) return;  // saved already before a kill
    s.Nume(Nume(n - 1) + " bis");
    s.FSZ_Vizite()->Item(Variant(1))->Delete();
    s.FSZ_Vizite()->Item(Variant(2))->FSZ_Analize()->Item(Variant(1))->IdAnaliza(2);
    s.FSZ_Diagnostice()->Add(0, 0, 3, ":new");
    Save(s);
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    std::vector<std::string> problems;
    auto c = ws.Open();
    struct Sheet {
        std::string nume, descrieri, analize, diagnoses;
        int32_t visits = 0, rows = 0;
        int32_t sheetHistory = 0;  // entries naming the sheet, of the second save
        int32_t rowHistory = 0;    // entries naming its remaining visits
    };
    std::map<int64_t, Sheet> sheets;
    for (const auto& row : Rows(
             c,
             "SELECT a.NFO, a.Nume, (SELECT GROUP_CONCAT(Descriere, '|') FROM (SELECT Descriere "
             "FROM Pacient_Vizite___SZ v WHERE v.IdPacientFisa = a.IdPacientFisa ORDER BY "
             "DataVizita)), (SELECT GROUP_CONCAT(IdAnaliza, ',') FROM (SELECT IdAnaliza FROM "
             "Pacient_AnalizeLaborator___SZ l INNER JOIN Pacient_Vizite___SZ v ON "
             "v.IdPacientVizita = "
             "l.IdPacientVizita WHERE v.IdPacientFisa = a.IdPacientFisa ORDER BY "
             "v.DataVizita)), (SELECT GROUP_CONCAT(IdDiagnosticSecundar, ',') FROM (SELECT "
             "IdDiagnosticSecundar FROM Pacient_DiagnosticeSecundare___SZ d WHERE "
             "d.IdPacientFisa = a.IdPacientFisa ORDER BY IdDiagnosticSecundar)), (SELECT "
             "Count(*) FROM Pacient_Vizite___SZ v WHERE v.IdPacientFisa = a.IdPacientFisa), "
             "(SELECT Count(*) FROM Pacient_Proceduri___SZ p INNER JOIN Pacient_Vizite___SZ v ON "
             "v.IdPacientVizita = p.IdPacientVizita WHERE v.IdPacientFisa = a.IdPacientFisa) + "
             "(SELECT Count(*) FROM Pacient_TipServicii___SZ t INNER JOIN Pacient_Vizite___SZ v ON "
             "v.IdPacientVizita = t.IdPacientVizita WHERE v.IdPacientFisa = a.IdPacientFisa), "
             "(SELECT Count(*) FROM IstoricModificari h WHERE h.IdPacientFisa = a.IdPacientFisa "
             "AND h.TipModificare <> 1), (SELECT Count(*) FROM IstoricModificari h INNER JOIN "
             "Pacient_Vizite___SZ v ON v.IdPacientVizita = h.IdPacientVizita WHERE "
             "v.IdPacientFisa = a.IdPacientFisa) FROM Pacient_Fisa___SZ a")) {
        const int64_t n = row[0].ToLong() - 1;
        auto text = [&](int i) { return row[i].IsNull() ? std::string() : row[i].ToString(); };
        sheets[n] = {row[1].ToString(), text(2),         text(3),         text(4),
                     row[5].ToLong(),   row[6].ToLong(), row[7].ToLong(), row[8].ToLong()};
    }
    auto begun = [&](int64_t n) { return progress.done.count(n) || progress.uncertain.count(n); };
    int32_t secondStates = 0;
    for (int64_t n = 0; n < progress.next; n += 2) {
        const std::string name = "sheet " + std::to_string(n);
        auto it = sheets.find(n);
        if (it == sheets.end()) {
            if (progress.done.count(n)) problems.push_back(name + " acknowledged but absent");
            continue;
        }
        const Sheet& s = it->second;
        // First save: two visits (logged as new), six rows logged as new. Second: the name
        // (2) and the deleted visit (3) name the sheet; the remaining visit's three rows
        // logged as new and its analysis as changed (2).
        const bool first = s.nume == Nume(n) &&
                           s.descrieri == Descriere(n, 1) + "|" + Descriere(n, 2) &&
                           s.analize == "1,1" && s.diagnoses == "2" && s.visits == 2 &&
                           s.rows == 4 && s.sheetHistory == 0 && s.rowHistory == 6;
        const bool second = s.nume == Nume(n) + " bis" && s.descrieri == Descriere(n, 2) &&
                            s.analize == "2" && s.diagnoses == "2,3" && s.visits == 1 &&
                            s.rows == 2 && s.sheetHistory == 2 && s.rowHistory == 4;
        if (second) ++secondStates;
        if (!first && !second) {
            problems.push_back(name + " is half-written: " + s.nume + " / visits " +
                               std::to_string(s.visits) + " / analyses " + s.analize +
                               " / diagnoses " + s.diagnoses + " / history " +
                               std::to_string(s.sheetHistory) + "+" + std::to_string(s.rowHistory));
        } else if (second && !begun(n + 1)) {
            problems.push_back(name + " holds an update that never began");
        } else if (first && progress.done.count(n + 1)) {
            problems.push_back(name + " lost an acknowledged update");
        }
    }
    for (const auto& [n, s] : sheets)
        if (n >= progress.next || n % 2 != 0)
            problems.push_back(std::to_string(n) + " never saved");
    // The deleted visits' rows: each logged as new, then as deleted (3 + 3 per sheet).
    const auto history = Rows(c,
                              "SELECT Count(*) FROM IstoricModificari h WHERE h.IdPacientVizita "
                              "IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Pacient_Vizite___SZ v "
                              "WHERE v.IdPacientVizita = h.IdPacientVizita)");
    if (history[0][0].ToLong() != 6 * secondStates)
        problems.push_back(history[0][0].ToString() + " entries of deleted visits' rows for " +
                           std::to_string(secondStates) + " updated sheets");
    const auto orphans = Rows(
        c,
        "SELECT (SELECT Count(*) FROM Pacient_Vizite___SZ v WHERE NOT EXISTS (SELECT 1 FROM "
        "Pacient_Fisa___SZ a WHERE a.IdPacientFisa = v.IdPacientFisa)) + (SELECT Count(*) FROM "
        "Pacient_DiagnosticeSecundare___SZ d WHERE NOT EXISTS (SELECT 1 FROM Pacient_Fisa___SZ "
        "a WHERE a.IdPacientFisa = d.IdPacientFisa)) + (SELECT Count(*) FROM "
        "Pacient_Proceduri___SZ p WHERE NOT EXISTS (SELECT 1 FROM Pacient_Vizite___SZ v WHERE "
        "v.IdPacientVizita = p.IdPacientVizita)) + (SELECT Count(*) FROM "
        "Pacient_AnalizeLaborator___SZ l WHERE NOT EXISTS (SELECT 1 FROM Pacient_Vizite___SZ v "
        "WHERE v.IdPacientVizita = l.IdPacientVizita)) + (SELECT Count(*) FROM "
        "Pacient_TipServicii___SZ t WHERE NOT EXISTS (SELECT 1 FROM Pacient_Vizite___SZ v "
        "WHERE v.IdPacientVizita = t.IdPacientVizita))");
    if (orphans[0][0].ToLong() != 0)
        problems.push_back(orphans[0][0].ToString() + " rows without their sheet or visit");
    return problems;
}

}  // namespace

Path DaycasePath() {
    return {"daycase", Prepare, Step, Check};
}

}  // namespace reliability
