// FormulaEvaluator: the arithmetic of the grid's computed columns. A formula is an
// expression in Basic syntax over numbers, in which "#n#" stands for field n of the same
// record. Fields are read through a callback and bound as numbers, never spliced into
// the text; every "," in the formula's own text reads as a decimal point.
// Accepted: numbers (1, 2.5, .5, 1E3), + - * / \ Mod ^ with Basic's precedence (^ above
// unary minus, then * /, \, Mod, + -), unary minus and plus, parentheses, and the
// one-argument functions Abs, Atn, CDbl, CInt, CLng, Cos, Exp, Fix, Int, Log, Round,
// Sgn, Sin, Sqr, Tan (names ignore case).
// Errors (AutomationError): 5 for a reference without its closing "#" or an argument a
// function refuses, 13 for a reference or field value that is no number, 94 for a Null
// (or empty) field, 11 for division by zero, 6 for overflow, 1002 for bad syntax.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/automation/variant.h"

namespace quillet {

class FormulaEvaluator {
  public:
    using FieldReader = std::function<automation::Variant(int32_t field)>;
    // Converts a field's value to a number; the default reads numbers as they are and
    // text by Basic's rules with "," read as ".".
    using NumberReader = std::function<double(const automation::Variant&)>;

    // The value of `definition`; fields are read in the order of their references.
    static double Evaluate(std::string_view definition, const FieldReader& field,
                           const NumberReader& number = {});
    // An expression without references.
    static double Evaluate(std::string_view expression);
};

}  // namespace quillet
