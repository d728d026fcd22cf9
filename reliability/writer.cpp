/*
 * Drives one writer process of the two-writers reliability run against the application database.
 * PrepareWriters runs once beforehand: it saves the shared hospitals through a logged-in
 * connection and creates the outside file. RunWriter then loops until its deadline, choosing at
 * random between editing a shared hospital, adding or editing one of its own, and reading the
 * outside file. Each save that succeeds is passed to `report` as a line, so the driver can compare
 * those lines with the final database; a lock error becomes a "busy" line and the loop goes on.
 */
#include "reliability/writer.h"

#include <chrono>
#include <random>

#include "core/connection.h"
#include "core/global_bl.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital_filtrat1.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "schema/application_database.h"

namespace reliability {

namespace {

using automation::Variant;

// The description of the provider error raised when a lock could not be taken; the catch below
// matches it by exact text.
constexpr std::string_view kBusy = "Could not update; currently locked.";

// Looks a hospital up by code through the thread's shared connection and answers 0 when no row
// matches, which makes the following Load fail and raise "missing".
int32_t IdOf(const std::string& code) {
    auto rows =
        Rows(tarvelin::SharedConnection(),
             "SELECT IdSpital FROM Lista_Spitale___Filtrat WHERE CodSpital=?", {Variant(code)});
    return rows.empty() ? 0 : rows[0][0].ToLong();
}

// Turns a refused save into an automation error, so the caller handles it like a provider failure
// and writes no report line for it.
void Save(tarvelin::SpitalFiltrat1& h) {
    if (!h.Save())
        automation::RaiseError(automation::errors::kProviderError, "Save refused " + h.CodSpital());
}

// A new hospital with the least it needs: county 1 from the workspace's seed and one bed.
std::shared_ptr<tarvelin::SpitalFiltrat1> NewHospital(const std::string& code) {
    auto h = std::make_shared<tarvelin::SpitalFiltrat1>();
    h->CodSpital(code);
    h->DenSpital("Spitalul " + code);
    h->CUI("RO" + code);
    h->IdJudet(1);
    h->NumarPaturi(1);
    return h;
}

}  // namespace

void PrepareWriters(const Workspace& ws) {
    auto login = ws.LogIn();
    for (const std::string& code : kSharedHospitals) Save(*NewHospital(code));
    login->Disconnect();
    std::string ddl = "CREATE TABLE T (Id INTEGER PRIMARY KEY, Nume TEXT);";
    for (int i = 1; i <= kOutsideRows; ++i)
        ddl += "INSERT INTO T (Nume) VALUES ('r" + std::to_string(i) + "');";
    schema::CreateOutsideFile(ws.File("outside.db"), ddl);
}

void RunWriter(const Workspace& ws, int id, double seconds,
               const std::function<void(const std::string&)>& report) {
    auto login = ws.LogIn();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Seeding with the writer id makes each writer's choices repeat from run to run, while the two
    // writers follow different sequences.
    std::mt19937 random(static_cast<uint32_t>(id));
    const std::string own = id == 1 ? "A" : "B";
    int ownCount = 0;
    const std::string outside = ws.File("outside.db");
    // seq counts every attempt, busy ones included, so each reported value is unique within a
    // writer; for example, writer 2 at attempt 7 writes CUI "P2-7" and beds 200007.
    for (int seq = 1; std::chrono::steady_clock::now() < end; ++seq) {
        try {
            // 0 to 5 edit a shared hospital, 6 and 7 add an own one, 8 edits an own one and 9
            // reads the outside file; while ownCount is 0, both 8 and 9 add instead, so `random()
            // % ownCount` never sees zero.
            const int what = static_cast<int>(random() % 10);
            if (what < 6) {
                // A shared hospital, loaded just before: each writer its own field, both the beds.
                const std::string code = kSharedHospitals[random() % kSharedHospitals.size()];
                tarvelin::SpitalFiltrat1 h;
                if (!h.Load(IdOf(code), false))
                    automation::RaiseError(automation::errors::kProviderError, code + " missing");
                const std::string value = "P" + std::to_string(id) + "-" + std::to_string(seq);
                if (id == 1) {
                    h.DenSpital(value);
                } else {
                    h.CUI(value);
                }
                // id*100000+seq keeps the two writers' bed values apart as long as seq stays below
                // 100000.
                const int32_t beds = id * 100000 + seq;
                h.NumarPaturi(beds);
                Save(h);
                report(code + (id == 1 ? " DenSpital " : " CUI ") + value);
                report(code + " NumarPaturi " + std::to_string(beds));
            } else if (what < 8 || ownCount == 0) {
                const std::string code = own + std::to_string(++ownCount);
                auto h = NewHospital(code);
                h->SectiiFiltrat()->Add(0, 0, 1, "", "", 1, 1, "", false, 3, "", ":1");
                Save(*h);
                report(code + " NumarPaturi 1");
            } else if (what == 8) {
                const std::string code =
                    own + std::to_string(1 + static_cast<int>(random() % ownCount));
                tarvelin::SpitalFiltrat1 h;
                if (!h.Load(IdOf(code), true))
                    automation::RaiseError(automation::errors::kProviderError, code + " missing");
                h.NumarPaturi(seq);
                Save(h);
                report(code + " NumarPaturi " + std::to_string(seq));
            } else {
                // Outside files, through the shared connection and through a recordset of its own.
                auto rows = Rows(tarvelin::SharedConnection(),
                                 "SELECT Count(*) FROM T IN '" + outside + "'");
                auto rs =
                    login->RecordsetExternObject("SELECT Nume FROM T", outside, ws.Workgroup());
                // Both reads must see all kOutsideRows rows; a null recordset also counts as a
                // wrong read.
                if (rows[0][0].ToLong() != kOutsideRows || !rs || rs->RecordCount() != kOutsideRows)
                    automation::RaiseError(automation::errors::kProviderError,
                                           "the outside file read wrong");
            }
        } catch (const automation::AutomationError& e) {
            // Only the lock error is tolerated; any other automation error leaves RunWriter.
            if (e.Description() != kBusy) throw;
            report("busy");
        }
    }
}

}  // namespace reliability
