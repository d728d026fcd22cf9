// Look-ups that turn the codes of an exchange file back into local identifiers, on the
// thread's SharedConnection: CodeLookup answers the identifier of the first row of a list
// whose code column equals a code (0 when none), WardLookup the ward of one hospital with
// a code and number (-1 when none), or another of its columns. Each prepares its query once and
// binds every code, so a run pays one small query per code and any character of a code is read as
// itself.
//
// A look-up lives for one run: create it after SharedConnection is open and drop it
// before the connection closes. Use it on the connection's thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ado/statement.h"

namespace tarvelin {

class CodeLookup {
  public:
    // `table`, `idField` and `codeField` are names of the library's own lists, never input.
    CodeLookup(const std::string& table, const std::string& idField, const std::string& codeField);
    int32_t operator()(const std::string& code);

  private:
    ado::Statement statement_;
};

class WardLookup {
  public:
    // Answers `column` of the ward (IdSectie, or a column such as IdTipFinantareSectie).
    explicit WardLookup(int32_t IdSpital, const std::string& column = "IdSectie");
    // `none` when the hospital has no such ward or its value is Null.
    int32_t operator()(const std::string& CodSectie, int32_t NumarSectie, int32_t none = -1);

  private:
    int32_t IdSpital_;
    ado::Statement statement_;
};

}  // namespace tarvelin
