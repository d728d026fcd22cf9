// The syntax tree of one Jet SQL statement, as the translator's parser builds it and its
// emitter writes it out as SQLite: expressions, queries (SELECT cores joined by UNION, with
// ORDER BY), FROM trees with their IN 'path', and the statements around them. Plain data,
// owned by the Statement at its root; used by one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ado::jet_sql {

struct Query;

struct Expr {
    enum class Kind {
        Number,  // text: as written
        String,  // text: the value
        Date,    // date: the automation date
        Null,
        True,
        False,
        Parameter,  // ?
        Column,     // qualifier.text (qualifier may be empty); text "*" for qualifier.*
        Star,       // * (as in Count(*))
        Unary,      // op: "-", "+", "NOT"; args[0]
        Binary,     // op: + - * / \ MOD ^ & = <> < > <= >= AND OR; args[0], args[1]
        Between,    // args: value, low, high; negated
        InList,     // args: value, items...; negated
        InQuery,    // args[0] value; query; negated
        Like,       // args: value, pattern; negated
        IsNull,     // args[0]; negated
        Exists,     // query
        Call,       // text: function name as written; args
        Subquery,   // query, used as a value
    };
    Kind kind = Kind::Null;
    std::string op;  // upper case
    std::string text;
    std::string qualifier;
    double date = 0;
    bool negated = false;
    std::vector<std::unique_ptr<Expr>> args;
    std::unique_ptr<Query> query;
};
using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
    ExprPtr expr;       // a Column with text "*" for a.*, a Star for *
    std::string alias;  // "" when none
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

// A node of a FROM clause: a table, a derived table or a join of two nodes.
struct TableRef {
    enum class Kind { Table, Derived, Join };
    Kind kind = Kind::Table;
    std::string name;              // Table
    std::string alias;             // Table, Derived ("" when none)
    std::unique_ptr<Query> query;  // Derived
    bool bracketed = false;        // Derived written [SELECT ...].
    std::string joinType;          // Join: "INNER", "LEFT", "RIGHT"
    std::unique_ptr<TableRef> left, right;
    ExprPtr on;
    bool parenthesized = false;  // written between parentheses
};
using TableRefPtr = std::unique_ptr<TableRef>;

struct FromClause {
    std::vector<TableRefPtr> items;           // comma-separated
    std::optional<std::string> externalPath;  // IN 'path'
};

// The target of INSERT INTO and SELECT ... INTO.
struct IntoTarget {
    std::string table;
    std::optional<std::string> externalPath;
};

struct SelectCore {
    bool distinct = false;
    bool distinctRow = false;
    std::optional<long long> top;
    std::vector<SelectItem> items;
    std::optional<IntoTarget> into;
    std::optional<FromClause> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct Query {
    std::vector<SelectCore> cores;  // joined by UNION
    std::vector<bool> unionAll;     // cores.size() - 1 entries
    std::vector<OrderItem> orderBy;
};

struct Assignment {
    std::string qualifier;
    std::string column;
    ExprPtr value;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Transform, Passthrough };
    Kind kind = Kind::Select;
    Query query;  // Select, Transform, and Insert ... SELECT
    // Insert
    IntoTarget insertTarget;
    std::vector<std::string> insertColumns;
    std::vector<ExprPtr> insertValues;  // INSERT ... VALUES (empty for INSERT ... SELECT)
    bool insertHasValues = false;
    // Update
    TableRefPtr updateSource;
    std::vector<Assignment> assignments;
    // Delete
    std::string deleteTarget;  // the qualifier of "DELETE a.*", "" for "DELETE *" or none
    FromClause deleteFrom;
    // Update, Delete
    ExprPtr where;
    // Transform
    ExprPtr transformValue;
    ExprPtr pivot;
    std::vector<ExprPtr> pivotIn;
    bool hasPivotIn = false;
    // Passthrough (DDL)
    std::string text;
};

}  // namespace ado::jet_sql
