// Criteria: the criteria of Recordset.Filter and Recordset.Find in ADO's syntax (not
// SQL): clauses "Field op value" with op one of =, <>, <, >, <=, >=, like, and the value
// a number, 'text' ('' for a quote inside), #date#, True, False or Null; joined by And
// and Or, evaluated from left to right because ADO gives neither precedence, with
// parentheses for grouping. A #date# with "/" reads month first (m/d/yyyy, as Jet SQL
// writes dates), with "." or "-" day first (the form dates print in). Text compares
// ignore case; in like, % and * stand for any run of characters.
// Field names are resolved once, at Parse; values are literals and never reach SQL.
// A value type; thread-safe once built.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

namespace ado {

class Criteria {
  public:
    // `fieldIndex` answers a field name's index (raising when the recordset lacks it).
    // Raises 3001 on malformed criteria; `singleClause` (Find) refuses And/Or.
    static Criteria Parse(std::string_view text,
                          const std::function<int32_t(std::string_view)>& fieldIndex,
                          bool singleClause);

    // Whether a row matches; `value(i)` gives the row's value of field i.
    bool Matches(const std::function<automation::Variant(int32_t)>& value) const;

    // A clause "Field = value" with a number or a text.
    struct Equality {
        int32_t field = -1;
        bool isText = false;
        std::string text;   // as written (text without its quotes)
        double number = 0;  // a number's value
    };
    // The clauses, when the criteria are nothing but such clauses joined by And (what an
    // index of the values can answer); empty otherwise.
    std::vector<Equality> Equalities() const;
    // The form in which a text compares equal to another in criteria (case folded).
    static std::u32string Folded(std::string_view text);

  private:
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };
    struct Literal {
        enum Kind { Number, Text, Date, Boolean, Null } kind = Null;
        std::string text;   // as written (text without its quotes)
        double number = 0;  // Number, Date (automation date), Boolean (-1/0)
    };
    struct Node {
        // A clause, or a group (children) when `group` is set.
        bool group = false;
        int32_t field = -1;
        Op op = Op::Eq;
        Literal literal;
        std::vector<Node> children;
        std::vector<bool> orWith;  // for a group: children[i+1] joins with Or (else And)
    };

    static bool Compare(const automation::Variant& v, Op op, const Literal& literal);
    static bool Evaluate(const Node& node,
                         const std::function<automation::Variant(int32_t)>& value);

    Node root_;
};

}  // namespace ado
