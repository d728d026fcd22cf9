// GlobalBL: the per-thread state and the shared procedures of the business-object
// library. Every thread that uses the library has its own shared connection, last-error
// variables and registry of live row collections (com::ThreadState); nothing here is
// shared between threads and nothing locks.
//
// - SharedConnection: the application database connection every business object runs its
//   SQL on; created unopened on first use, opened by Connection::Connect.
// - LastErrorNumber / LastErrorDescription: what the last error handler passed on.
// - The live-object registry: the identities of the live row collections, sorted, searched
//   by bisection. A row reaches its collection only while the collection is registered.
// - Lookups in nomenclature tables, the Jet date literal and the personal-code check.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace ado {
class Connection;
}

namespace tarvelin {

// This thread's application database connection, created unopened when empty.
std::shared_ptr<ado::Connection> SharedConnection();

// The last error an error handler of this thread caught (0 and "" at first).
int32_t LastErrorNumber();
const std::string& LastErrorDescription();
// Keeps a caught error's number and description, as a handler does before raising again.
void SetLastError(int32_t number, std::string description);

// Raises an automation error with this number and description (no source); the one exit
// of every error handler.
[[noreturn]] void RaiseError(int32_t ErrNumber, const std::string& ErrDescription);

// The live-object registry. An identity is the address of a row collection; 0 is no
// identity: it is never registered and never found.
// Registers the identity: its index when it was registered already, else -1 after adding it.
int32_t RegisterLiveObject(std::intptr_t Address);
// Removes the identity when registered; nothing otherwise.
void UnregisterLiveObject(std::intptr_t Address);
// The index of the identity, or -1.
int32_t FindLiveObject(std::intptr_t Address);
// The index when found; -1 otherwise, also after inserting it when AddIfMissing is true.
int32_t SearchLiveObjects(std::intptr_t Address, bool AddIfMissing);
// The registry as it stands: empty before the first registration on the thread, one
// element holding 0 after the last identity was removed, else the identities in ascending
// (signed) order.
const std::vector<std::intptr_t>& LiveObjects();

// The doctor's IdSpecialitate; -1 when no doctor has the identifier or it has none.
int32_t GetMedicSpecialitate(int32_t IdMedic);
// "DenSectie -- NrSectie -- CodSectie" of the national ward with that code; "" when the
// national list lacks the code.
std::string DescribeSectie(const std::string& CodSectie, const std::string& NrSectie);
// True when no installation hospital is marked as the default one.
bool NoImplicitSpital();
// The date as a Jet date literal "#m/d/yyyy#", or "#m/d/yyyy 23:59:59#" with EndOfDay;
// the time of day of the argument is not used.
std::string FormatSqlDate(automation::OleDate date, bool EndOfDay = false);
// The identifier of the row whose code column holds CodeValue, 0 when none. Only these
// table, identifier and code triples are accepted (error 5 for any other):
// Lista_Diagnostice IdDiagnostic CodDiagnostic; Lista_Proceduri IdProcedura
// CodProcedura2011 or CodProcedura; Lista_Medici IdMedic CodParafa; Lista_CoduriDRG IdDRG
// CodDRG2011; Lista_Analize IdAnaliza CodAnaliza.
int32_t GetIdByCode(const std::string& TableName, const std::string& IdField,
                    const std::string& CodeField, const std::string& CodeValue);
// The control-digit check of a Romanian personal numeric code given as a number: True
// when its decimal text has exactly 13 digits and the 13th is the control digit of the
// first twelve. False for anything else, a negative or fractional value included.
bool IsValidCNP(automation::Currency CNP);
// The remainder of the integer division, with the sign of Dividend; error 11 for a
// Divisor of 0.
int32_t Modulo(int32_t Dividend, int32_t Divisor);

}  // namespace tarvelin
