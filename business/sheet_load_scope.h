// SheetLoadScope: marks, on this thread, the load of one case sheet (its Load with its
// rows, or one row of its LoadList), so that a Null that fails the read of a field (94)
// says where it lies: "Invalid use of Null", the table, the column and the sheet's
// IdPacientFisa. Outside such a load a 94 keeps its plain text.
//
// Lives on the stack of the load; scopes nest (the innermost one names the sheet). Used on
// the thread that made it. Not copyable.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvelin {

class SheetLoadScope {
  public:
    explicit SheetLoadScope(int32_t IdPacientFisa);
    ~SheetLoadScope();
    SheetLoadScope(const SheetLoadScope&) = delete;
    SheetLoadScope& operator=(const SheetLoadScope&) = delete;

    // The sheet being read from now on (LoadList: the current row's).
    void Sheet(int32_t IdPacientFisa) { sheet_ = IdPacientFisa; }

    // Inside a sheet load, raises 94 naming the table, the column and the sheet; outside,
    // returns and the caller raises its error as it is.
    static void NameNullColumn(std::string_view table, std::string_view column);

  private:
    int32_t sheet_;
    SheetLoadScope* outer_;
};

}  // namespace tarvelin
