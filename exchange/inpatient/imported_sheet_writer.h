// ImportedSheetWriter: writes one sheet of an internal file into the application database
// for ImportIntern, inside the transaction the caller holds on SharedConnection. The sheet
// is matched by CazID: absent, it is inserted; present, it is replaced (the old row
// deleted, its rows going with it through the schema) or left alone; a sheet without one
// (Null or empty) is refused. Codes become local
// identifiers (0 for a code without a local row, -1 for a ward); values are converted to
// the local columns' kinds; everything read from the file is bound.
//
// Prepares its statements once, on SharedConnection: live for one run, on its thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "exchange/common/code_lookup.h"
#include "exchange/inpatient/internal_file_reader.h"
#include "platform/ado/statement.h"

namespace tarvelin {

class ImportedSheetWriter {
  public:
    explicit ImportedSheetWriter(int32_t IdSpital);

    // Steps 2 to 7 of the file's current sheet: raises the first failure, leaving the
    // rollback to the caller.
    void Write(const InternalFileReader& file, bool SuprascrieFOCG);

  private:
    int32_t IdSpital_;
    CodeLookup doctor_, diagnosis_, procedure_, drg_;
    WardLookup ward_;
    ado::Statement find_, remove_, sheet_, stay_, procedureRow_, diagnosisRow_;
};

}  // namespace tarvelin
