// The indexes by which the application database's case tables are read by period: a
// hospital's sheets discharged (inpatient) or closed (day case) in a period, and every
// hospital's. The application database's DDL declares them; a file made before they
// existed gets them when a connection opens it as the application database.
//
// Any thread, on a handle that thread owns.
#pragma once

#include <string_view>

struct sqlite3;

namespace ado {

struct PeriodIndex {
    std::string_view name, table, columns;  // columns as the DDL lists them
};

// The period indexes, as the application database's DDL declares them.
inline constexpr PeriodIndex kPeriodIndexes[] = {
    {"Pacient_Fisa_SpitalExternare", "Pacient_Fisa", "IdSpital, DataExternare"},
    {"Pacient_Fisa_DataExternare", "Pacient_Fisa", "DataExternare"},
    {"Pacient_Fisa___SZ_SpitalInchidere", "Pacient_Fisa___SZ", "IdSpital, DataInchidereFisa"},
    {"Pacient_Fisa___SZ_DataInchidereFisa", "Pacient_Fisa___SZ", "DataInchidereFisa"},
};

// Creates the period indexes that `db`'s main file lacks over tables it has, in one
// transaction. An index is a matter of speed: a file that cannot take one now (read
// only, locked past the busy timeout) is left as it is, to be tried at the next open.
void AddPeriodIndexes(sqlite3* db) noexcept;

}  // namespace ado
