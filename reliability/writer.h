// Writer: one of the two processes of the two-writers run. Both save hospitals of their
// own and the same shared hospitals, and read an outside file, for a while:
//   - writer 1 changes a shared hospital's name, writer 2 its CUI, and both its beds;
//   - each adds hospitals of its own ("A<k>" / "B<k>") and changes their beds later.
// After every save that returned it writes a line "<code> <field> <value>", so that the
// driver can tell the last value each writer saved of each field. A busy error after the
// timeout is allowed (a line "busy"); any other error ends the run ("error <text>").
//
// Runs on the calling thread, with the thread's logged-in shared connection.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reliability/workspace.h"

namespace reliability {

inline const std::vector<std::string> kSharedHospitals = {"S1", "S2", "S3"};
inline constexpr int kOutsideRows = 25;

// Makes the shared hospitals and the outside file "outside.db" (table T of kOutsideRows rows).
void PrepareWriters(const Workspace& ws);
// Runs writer `id` (1 or 2) for `seconds`; `report` receives each line.
void RunWriter(const Workspace& ws, int id, double seconds,
               const std::function<void(const std::string&)>& report);

}  // namespace reliability
