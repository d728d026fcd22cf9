// Hospitals: even steps add a hospital with three wards (one Save of a header and its
// rows); odd steps rename the hospital of the step before, add a fourth ward and delete
// the first (one Save that updates, inserts and deletes). After a kill each hospital is in
// one of its two whole states, or absent when its own step was in flight.
#include <map>

#include "core/global_bl.h"
#include "nomenclatures/sectie_filtrat.h"
#include "nomenclatures/sectii_filtrat.h"
#include "nomenclatures/spital_filtrat1.h"
#include "platform/automation/automation_error.h"
#include "reliability/path.h"

namespace reliability {

namespace {

using automation::Variant;

// Check parses the step back with `substr(1)`, so this prefix must stay one character long.
std::string Code(int64_t n) {
    return "H" + std::to_string(n);
}
std::string Name(int64_t n) {
    return "Spitalul " + std::to_string(n);
}

void Save(tarvelin::SpitalFiltrat1& h) {
    // A refused Save becomes an error, so the step fails instead of passing silently.
    if (!h.Save())
        automation::RaiseError(automation::errors::kProviderError, "Save refused " + h.CodSpital());
}

// An even n creates hospital Code(n). An odd n changes the hospital of step n-1.
void Step(const Workspace&, int64_t n) {
    if (n % 2 == 0) {
        auto h = std::make_shared<tarvelin::SpitalFiltrat1>();
        h->CodSpital(Code(n));
        h->DenSpital(Name(n));
        h->CUI("RO" + std::to_string(n));
        h->IdJudet(1);
        // This gives 1 to 500 beds. Check recomputes the same value to recognise both states.
        h->NumarPaturi(static_cast<int32_t>(n % 500) + 1);
        for (int32_t ward = 1; ward <= 3; ++ward)
            h->SectiiFiltrat()->Add(0, 0, ward, "", "", ward, 1, "", false, 3, "",
                                    ":" + std::to_string(ward));
        Save(*h);
        return;
    }
    auto found = Rows(tarvelin::SharedConnection(),
                      "SELECT IdSpital FROM Lista_Spitale___Filtrat WHERE CodSpital=?",
                      {Variant(Code(n - 1))});
    if (found.empty()) return;  // its step was in flight at a kill and did not commit
    tarvelin::SpitalFiltrat1 h;
    // A hospital that does not load is left alone, like an absent one.
    if (!h.Load(found[0][0].ToLong(), true)) return;
    h.DenSpital(h.DenSpital() + " bis");
    h.NumarPaturi(h.NumarPaturi() + 1000);
    auto wards = h.SectiiFiltrat();
    // Only the ward whose IdSectie is 1 is deleted. Check then expects the codes "2,3,4".
    for (int32_t i = 1; i <= wards->Count(); ++i)
        if (wards->Item(Variant(i))->IdSectie() == 1) wards->Delete(i);
    wards->Add(0, 0, 4, "", "", 4, 1, "", false, 3, "", ":new");
    Save(h);
}

std::vector<std::string> Check(const Workspace& ws, const Progress& progress) {
    std::vector<std::string> problems;
    auto c = ws.Open();
    struct Hospital {
        std::string name;
        int32_t beds = 0;
        std::string wards;  // the national wards' codes in order
    };
    std::map<int64_t, Hospital> hospitals;
    // The ward codes are sorted before they are concatenated, so the comparison does not depend on
    // insertion order.
    for (const auto& row : Rows(c,
                                "SELECT h.CodSpital, h.DenSpital, h.NumarPaturi, "
                                "(SELECT GROUP_CONCAT(CodSectie, ',') FROM (SELECT CodSectie "
                                "FROM Lista_Sectii___Filtrat w WHERE w.IdSpital = h.IdSpital "
                                "ORDER BY CodSectie)) FROM Lista_Spitale___Filtrat h")) {
        const std::string code = row[0].ToString();
        const int64_t n = std::stoll(code.substr(1));
        hospitals[n] = {row[1].ToString(), row[2].ToLong(),
                        row[3].IsNull() ? "" : row[3].ToString()};
    }
    auto begun = [&](int64_t n) { return progress.done.count(n) || progress.uncertain.count(n); };
    // Only even steps create hospitals, so only they are visited.
    for (int64_t n = 0; n < progress.next; n += 2) {
        auto it = hospitals.find(n);
        if (it == hospitals.end()) {
            // A hospital may be missing only when its own step was not acknowledged.
            if (progress.done.count(n)) problems.push_back(Code(n) + " acknowledged but absent");
            continue;
        }
        const Hospital& h = it->second;
        const int32_t beds = static_cast<int32_t>(n % 500) + 1;
        // For n = 4 the first state is "Spitalul 4" with 5 beds and wards "1,2,3". The second is
        // "Spitalul 4 bis" with 1005 beds and wards "2,3,4".
        const bool first = h.name == Name(n) && h.beds == beds && h.wards == "1,2,3";
        const bool second =
            h.name == Name(n) + " bis" && h.beds == beds + 1000 && h.wards == "2,3,4";
        if (!first && !second) {
            problems.push_back(Code(n) + " is half-written: " + h.name + " / " +
                               std::to_string(h.beds) + " / wards " + h.wards);
        } else if (second && !begun(n + 1)) {
            problems.push_back(Code(n) + " holds an update that never began");
        } else if (first && progress.done.count(n + 1)) {
            problems.push_back(Code(n) + " lost an acknowledged update");
        }
    }
    for (const auto& [n, h] : hospitals)
        if (n >= progress.next || n % 2 != 0) problems.push_back(Code(n) + " was never saved");
    const auto orphans = Rows(c,
                              "SELECT Count(*) FROM Lista_Sectii___Filtrat w WHERE NOT EXISTS "
                              "(SELECT 1 FROM Lista_Spitale___Filtrat h WHERE h.IdSpital = "
                              "w.IdSpital)");
    // Deleted wards must go with their hospital's Save and must never be left without one.
    if (orphans[0][0].ToLong() != 0)
        problems.push_back(orphans[0][0].ToString() + " wards without their hospital");
    return problems;
}

}  // namespace

Path HospitalsPath() {
    // No preparation is needed: every step makes its own data.
    return {"hospitals", nullptr, Step, Check};
}

}  // namespace reliability
