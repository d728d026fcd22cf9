#include "core/global_bl.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/queries.h"
#include "core/read_snapshot.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"
#include "platform/com/thread_state.h"

namespace tarvelin {

namespace {

constexpr int32_t kDivisionByZero = 11;

// The registry with the removals marked so far carried out; it was not empty before them,
// so removing its last identity leaves the one element 0.
std::vector<std::intptr_t>& Registry() {
    com::ThreadState& state = com::CurrentThreadState();
    std::vector<std::intptr_t>& live = state.LiveObjects;
    if (state.LiveObjectsRemovedCount > 0) {
        size_t kept = 0;
        for (size_t i = 0; i < live.size(); ++i)
            if (!state.LiveObjectsRemoved[i]) live[kept++] = live[i];
        live.resize(kept);
        if (live.empty()) live.push_back(0);
        state.LiveObjectsRemoved.clear();
        state.LiveObjectsRemovedCount = 0;
    }
    return live;
}

struct CodeLookup {
    std::string_view table, idField, codeField;
};
// The table, identifier and code columns that the callers look codes up in.
constexpr std::array<CodeLookup, 6> kCodeLookups{{
    {"Lista_Diagnostice", "IdDiagnostic", "CodDiagnostic"},
    {"Lista_Proceduri", "IdProcedura", "CodProcedura2011"},
    {"Lista_Proceduri", "IdProcedura", "CodProcedura"},
    {"Lista_Medici", "IdMedic", "CodParafa"},
    {"Lista_CoduriDRG", "IdDRG", "CodDRG2011"},
    {"Lista_Analize", "IdAnaliza", "CodAnaliza"},
}};

}  // namespace

std::shared_ptr<ado::Connection> SharedConnection() {
    auto& slot = com::CurrentThreadState().SharedConnection;
    if (!slot) slot = std::make_shared<ado::Connection>();
    return slot;
}

int32_t LastErrorNumber() {
    return com::CurrentThreadState().LastErrorNumber;
}

const std::string& LastErrorDescription() {
    return com::CurrentThreadState().LastErrorDescription;
}

void SetLastError(int32_t number, std::string description) {
    auto& state = com::CurrentThreadState();
    state.LastErrorNumber = number;
    state.LastErrorDescription = std::move(description);
}

void RaiseError(int32_t ErrNumber, const std::string& ErrDescription) {
    automation::RaiseError(ErrNumber, ErrDescription);
}

int32_t SearchLiveObjects(std::intptr_t Address, bool AddIfMissing) {
    if (Address == 0) return -1;  // no identity: the empty state's 0 is not an entry
    auto& live = Registry();
    auto at = std::lower_bound(live.begin(), live.end(), Address);
    if (at != live.end() && *at == Address) return static_cast<int32_t>(at - live.begin());
    if (!AddIfMissing) return -1;
    if (live.size() == 1 && live.front() == 0) {
        live.front() = Address;  // the empty state reuses its one element
    } else {
        live.insert(at, Address);
    }
    return -1;
}

int32_t RegisterLiveObject(std::intptr_t Address) {
    return SearchLiveObjects(Address, true);
}

int32_t FindLiveObject(std::intptr_t Address) {
    return SearchLiveObjects(Address, false);
}

void UnregisterLiveObject(std::intptr_t Address) {
    if (Address == 0) return;
    // Only marked: the registry is compacted when it is next read.
    com::ThreadState& state = com::CurrentThreadState();
    const std::vector<std::intptr_t>& live = state.LiveObjects;
    const auto at = std::lower_bound(live.begin(), live.end(), Address);
    if (at == live.end() || *at != Address) return;
    const size_t index = static_cast<size_t>(at - live.begin());
    if (state.LiveObjectsRemoved.size() != live.size())
        state.LiveObjectsRemoved.assign(live.size(), false);
    if (state.LiveObjectsRemoved[index]) return;
    state.LiveObjectsRemoved[index] = true;
    ++state.LiveObjectsRemovedCount;
}

const std::vector<std::intptr_t>& LiveObjects() {
    return Registry();
}

int32_t GetMedicSpecialitate(int32_t IdMedic) {
    return ReadSnapshot::Remembered("IdSpecialitate", IdMedic, [IdMedic] {
        auto rs = OpenReadOnly("SELECT a.IdSpecialitate FROM Lista_Medici a Where a.IdMedic=?",
                               {automation::Variant(IdMedic)});
        int32_t result = -1;
        if (!rs->Eof()) {
            const automation::Variant value = rs->Fields("IdSpecialitate").Value();
            if (!value.IsNull()) result = value.ToLong();
        }
        rs->Close();
        return result;
    });
}

std::string DescribeSectie(const std::string& CodSectie, const std::string& NrSectie) {
    auto rs = OpenReadOnly("SELECT a.DenSectie FROM Lista_Sectii a Where a.CodSectie=?",
                           {automation::Variant(CodSectie)});
    std::string result;
    if (!rs->Eof()) {
        const automation::Variant name = rs->Fields("DenSectie").Value();
        if (!name.IsNull()) result = name.ToString();
        result += " -- " + NrSectie + " -- " + CodSectie;
    }
    rs->Close();
    return result;
}

bool NoImplicitSpital() {
    auto rs = OpenReadOnly("SELECT a.IdSpital FROM Lista_Spitale___Filtrat a Where Implicit=-1");
    const bool none = rs->Eof();
    rs->Close();
    return none;
}

std::string FormatSqlDate(automation::OleDate date, bool EndOfDay) {
    const automation::DateParts parts = automation::ToParts(automation::DateValue(date));
    return std::string("#").append(std::to_string(parts.month)) + "/" + std::to_string(parts.day) +
           "/" + std::to_string(parts.year) + (EndOfDay ? " 23:59:59#" : "#");
}

int32_t GetIdByCode(const std::string& TableName, const std::string& IdField,
                    const std::string& CodeField, const std::string& CodeValue) {
    const auto lookup =
        std::find_if(kCodeLookups.begin(), kCodeLookups.end(), [&](const CodeLookup& l) {
            return automation::EqualsText(l.table, TableName) &&
                   automation::EqualsText(l.idField, IdField) &&
                   automation::EqualsText(l.codeField, CodeField);
        });
    if (lookup == kCodeLookups.end())
        automation::RaiseError(automation::errors::kInvalidProcedureCall);
    const std::string sql = "SELECT " + std::string(lookup->idField) + " FROM " +
                            std::string(lookup->table) + " Where " +
                            std::string(lookup->codeField) + "=?";
    auto rs = OpenReadOnly(sql, {automation::Variant(CodeValue)});
    int32_t result = 0;
    if (!rs->Eof()) result = rs->Fields(0).Value().ToLong();
    rs->Close();
    return result;
}

bool IsValidCNP(automation::Currency CNP) {
    // A negative or fractional value has no 13-digit text: not a code.
    if (CNP.scaled < 0 || CNP.scaled % automation::Currency::kScale != 0) return false;
    const std::string text = std::to_string(CNP.scaled / automation::Currency::kScale);
    if (text.size() != 13) return false;
    static constexpr std::array<int32_t, 12> kWeights{2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int32_t sum = 0;
    for (size_t i = 0; i < kWeights.size(); ++i) sum += kWeights[i] * (text[i] - '0');
    int32_t control = Modulo(sum, 11);
    if (control == 10) control = 1;
    return text[12] - '0' == control;
}

int32_t Modulo(int32_t Dividend, int32_t Divisor) {
    if (Divisor == 0) automation::RaiseError(kDivisionByZero, "Division by zero");
    if (Divisor == -1) return 0;  // INT32_MIN % -1 would overflow
    return Dividend % Divisor;
}

}  // namespace tarvelin
