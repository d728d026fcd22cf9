/*
 * Walks a parsed Jet statement and appends the SQLite text that runs it to one buffer, gathering a
 * Translation beside it: the attachments its IN 'path' clauses need, the count of ? markers,
 * whether it returns rows, the select list's Jet types and, for a plain one-table SELECT, a second
 * text carrying the rowid. Emit builds a fresh Emitter whose Run dispatches on the statement kind;
 * every Emit method appends to out_, and Capture diverts that buffer to build fragments. A stack
 * of FROM scopes lets TypeOf find column types through the ColumnTypeSource, and those types
 * decide Currency scaling (ten-thousandths held as integers), the meaning of + and comparisons. A
 * crosstab is split into a PivotPlan whose pieces are joined once its pivot values are known.
 */
#include "platform/ado/internal/jet_sql_emitter.h"

#include <sqlite3.h>

#include <cctype>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ado/internal/jet_sql_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/automation/ascii_case.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/c_number.h"

namespace ado::jet_sql {
namespace {

using automation::AsciiUpper;
using automation::EqualsAsciiNoCase;

// Seventeen significant digits let the double read back unchanged; a text with no point, exponent
// or n gets ".0" so that SQLite reads a REAL and not an INTEGER, e.g. 45000 is written 45000.0,
// while a text holding an n is left as written.
std::string RealLiteral(double v) {
    std::string s = automation::FormatGeneral(v, 17);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string Quote(std::string_view text) {
    return QuoteText(text, '\'');
}

// A column alias that is any text (a pivot value).
std::string QuoteAlias(std::string_view text) {
    return QuoteText(text, '"');
}

// Value: a predicate must come out as a number; Condition: it may stay as SQLite's truth value.
enum class Ctx { Value, Condition };
// The coarse kind of a value as known without the schema, from literals, operators and our
// functions alone; a column is always Unknown here. It decides what + means when types cannot.
enum class Kind { Unknown, Text, Number, Null };

bool IsAggregateName(std::string_view name) {
    for (std::string_view a : {"COUNT", "SUM", "AVG", "MIN", "MAX"})
        if (EqualsAsciiNoCase(name, a)) return true;
    return false;
}

// Only a call with exactly one argument counts, so Count(a, b) is treated, and later emitted, as
// an ordinary call.
bool IsAggregateCall(const Expr& e) {
    return e.kind == Expr::Kind::Call && e.args.size() == 1 && IsAggregateName(e.text);
}

// Whether an expression holds an aggregate of its own query (subqueries not counted).
bool HasAggregate(const Expr& e) {
    // Only args are walked: a subquery hangs from `query`, and its aggregates belong to it.
    if (IsAggregateCall(e)) return true;
    for (const auto& a : e.args)
        if (a && HasAggregate(*a)) return true;
    return false;
}

// The expressions whose SQLite result is a truth value; EmitExpr writes them as -(...) where a
// value is needed, giving Jet's -1 for true.
bool IsPredicate(const Expr& e) {
    switch (e.kind) {
        case Expr::Kind::Binary:
            return e.op == "=" || e.op == "<>" || e.op == "<" || e.op == ">" || e.op == "<=" ||
                   e.op == ">=" || e.op == "AND" || e.op == "OR";
        case Expr::Kind::Unary:
            return e.op == "NOT";
        case Expr::Kind::Between:
        case Expr::Kind::InList:
        case Expr::Kind::InQuery:
        case Expr::Kind::Like:
        case Expr::Kind::IsNull:
        case Expr::Kind::Exists:
            return true;
        default:
            return false;
    }
}

// A Jet function translated to a function of ours: its SQLite name, argument counts and
// the kind of value it gives.
struct FunctionInfo {
    std::string_view jet;
    std::string_view sqlite;
    int minArgs, maxArgs;
    Kind kind;
    JetType type;  // of the value it gives
};
// Looked up by FindFunction ignoring ASCII case; a call whose name is absent is written under its
// own name. The argument bounds are checked in EmitFunction (Mid takes 2 or 3), `kind` feeds
// KindOf and `type` feeds TypeOf.
constexpr FunctionInfo kFunctions[] = {
    {"CSTR", "jet_cstr", 1, 1, Kind::Text, JetType::Text},
    {"CLNG", "jet_clng", 1, 1, Kind::Number, JetType::Long},
    {"CINT", "jet_cint", 1, 1, Kind::Number, JetType::Short},
    {"VAL", "jet_val", 1, 1, Kind::Number, JetType::Double},
    {"LEFT", "jet_left", 2, 2, Kind::Text, JetType::Text},
    {"RIGHT", "jet_right", 2, 2, Kind::Text, JetType::Text},
    {"MID", "jet_mid", 2, 3, Kind::Text, JetType::Text},
    {"LEN", "jet_len", 1, 1, Kind::Number, JetType::Long},
    {"UCASE", "jet_ucase", 1, 1, Kind::Text, JetType::Text},
    {"LCASE", "jet_lcase", 1, 1, Kind::Text, JetType::Text},
    {"TRIM", "jet_trim", 1, 1, Kind::Text, JetType::Text},
    {"LTRIM", "jet_ltrim", 1, 1, Kind::Text, JetType::Text},
    {"RTRIM", "jet_rtrim", 1, 1, Kind::Text, JetType::Text},
    {"FORMAT", "jet_format", 1, 2, Kind::Text, JetType::Text},
    {"YEAR", "jet_year", 1, 1, Kind::Number, JetType::Short},
    {"MONTH", "jet_month", 1, 1, Kind::Number, JetType::Short},
    {"DAY", "jet_day", 1, 1, Kind::Number, JetType::Short},
    {"DATEDIFF", "jet_datediff", 3, 3, Kind::Number, JetType::Long},
    {"DATEADD", "jet_dateadd", 3, 3, Kind::Number, JetType::DateTime},
    {"DATESERIAL", "jet_dateserial", 3, 3, Kind::Number, JetType::DateTime},
    {"CDATE", "jet_cdate", 1, 1, Kind::Number, JetType::DateTime},
    {"NOW", "jet_now", 0, 0, Kind::Number, JetType::DateTime},
    {"DATE", "jet_date", 0, 0, Kind::Number, JetType::DateTime},
};

bool IsWholeNumberType(JetType t) {
    return t == JetType::Byte || t == JetType::Short || t == JetType::Long ||
           t == JetType::Counter || t == JetType::YesNo;
}

bool IsNumberType(JetType t) {
    return IsWholeNumberType(t) || t == JetType::Currency || t == JetType::Double;
}

bool IsTextType(JetType t) {
    return t == JetType::Text || t == JetType::Memo;
}

// The order in which numbers widen: Byte < Integer (and Yes/No) < Long < Currency < Double.
int NumberRank(JetType t) {
    switch (t) {
        case JetType::Byte:
            return 1;
        case JetType::Short:
        case JetType::YesNo:
            return 2;
        case JetType::Long:
        case JetType::Counter:
            return 3;
        case JetType::Currency:
            return 4;
        case JetType::Double:
            return 5;
        default:
            return 0;
    }
}

// Ties go to `a`. Counter and Yes/No are not types a computed value takes, so they become Long and
// Short: Byte with Yes/No gives Short, Counter with Currency gives Currency, Long with Counter
// gives Long.
JetType WiderNumber(JetType a, JetType b) {
    JetType wider = NumberRank(a) >= NumberRank(b) ? a : b;
    if (wider == JetType::Counter) return JetType::Long;
    if (wider == JetType::YesNo) return JetType::Short;
    return wider;
}

// A linear search over the table; the first entry matching without regard to ASCII case wins.
const FunctionInfo* FindFunction(std::string_view name) {
    for (const FunctionInfo& f : kFunctions)
        if (EqualsAsciiNoCase(name, f.jet)) return &f;
    return nullptr;
}

// ASCII letters, digits and underscore, not starting with a digit; anything else is bracketed by
// Name.
bool IsPlainIdentifier(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Holds the output text, the Translation and the typing state of one statement; Run moves its
// results out at the end.
class Emitter {
  public:
    // `types` may be null: then TypeOf answers Unknown everywhere, so no Currency is scaled and no
    // column types are recorded.
    explicit Emitter(const ColumnTypeSource* types) : types_(types) {}

    // Passthrough text (DDL) is copied as written and counts no parameters; the other kinds count
    // each ? they write in params_.
    Translation Run(const Statement& st) {
        switch (st.kind) {
            case Statement::Kind::Select:
                EmitSelectStatement(st.query);
                break;
            case Statement::Kind::Insert:
                EmitInsert(st);
                break;
            case Statement::Kind::Update:
                EmitUpdate(st);
                break;
            case Statement::Kind::Delete:
                EmitDelete(st);
                break;
            case Statement::Kind::Transform:
                EmitTransform(st);
                break;
            case Statement::Kind::Passthrough:
                out_ = st.text;
                break;
        }
        t_.sql = std::move(out_);
        t_.parameterCount = params_;
        return std::move(t_);
    }

  private:
    // The rowid, first alias and order columns apply to the first core of a query only
    // (EmitQuery); the target types apply to every core of the INSERT's query.
    struct CoreOptions {
        std::string_view firstItemAlias;  // overrides the first item's alias
        std::string_view rowidAlias;      // appends "<alias>.rowid AS __rowid__"
        const std::vector<OrderItem>* orderColumns = nullptr;  // appends them as __o0, __o1...
        const std::vector<JetType>* targetTypes = nullptr;     // the columns an INSERT writes
    };

    // --- plumbing ---------------------------------------------------------------------
    std::string Capture(const std::function<void()>& emit) {
        // The fragment starts from an empty buffer and the caller's text is put back after, so
        // what `emit` writes is returned alone; whatever it counts (params_, attachments) still
        // counts.
        std::string saved = std::move(out_);
        out_.clear();
        emit();
        std::string captured = std::move(out_);
        out_ = std::move(saved);
        return captured;
    }

    void Name(std::string_view name) {
        // A plain identifier that is no SQLite keyword goes bare; anything else, e.g. Order Date
        // or Select, is written in square brackets, which SQLite reads as quoting.
        if (IsPlainIdentifier(name) &&
            !sqlite3_keyword_check(name.data(), static_cast<int>(name.size()))) {
            out_ += name;
        } else {
            out_ += '[';
            out_ += name;
            out_ += ']';
        }
    }

    std::string SchemaFor(const std::optional<std::string>& externalPath) {
        // No IN path means main. Each path maps to the schema name SchemaNameForPath gives it, and
        // one attachment is recorded per schema, so two clauses naming the same file share one
        // ATTACH.
        if (!externalPath) return "main";
        std::string schema = SchemaNameForPath(*externalPath);
        for (const Attachment& a : t_.attachments)
            if (a.schema == schema) return schema;
        t_.attachments.push_back({*externalPath, schema});
        return schema;
    }

    // --- types ------------------------------------------------------------------------
    // The tables of one FROM clause, by the names the SQL calls them.
    struct ScopeTable {
        // A derived table has no table or schema, only its query; a table's alias is its name when
        // it has no alias of its own.
        std::string_view alias;
        std::string_view table;          // a table
        std::string schema;              // "main" or an attachment's schema name
        const Query* derived = nullptr;  // a derived table
    };
    using Scope = std::vector<ScopeTable>;

    // Pushes the tables of a FROM clause (or of one FROM tree) while it lives.
    class ScopeGuard {
      public:
        // Scopes stack innermost last and ColumnTypeOf searches from the top, so a subquery's
        // columns resolve against its own tables before the outer query's.
        ScopeGuard(Emitter& e, Scope scope) : e_(e) { e_.scopes_.push_back(std::move(scope)); }
        ~ScopeGuard() { e_.scopes_.pop_back(); }
        ScopeGuard(const ScopeGuard&) = delete;
        ScopeGuard& operator=(const ScopeGuard&) = delete;

      private:
        Emitter& e_;
    };

    // Joins are flattened left to right; a derived table enters under its alias, which may be
    // empty.
    static void AddToScope(const TableRef& r, const std::string& schema, Scope& scope) {
        if (r.kind == TableRef::Kind::Join) {
            AddToScope(*r.left, schema, scope);
            AddToScope(*r.right, schema, scope);
        } else if (r.kind == TableRef::Kind::Table) {
            scope.push_back({EffectiveAlias(r), r.name, schema, nullptr});
        } else {
            scope.push_back({r.alias, {}, {}, r.query.get()});
        }
    }
    static Scope ScopeOf(const FromClause& from) {
        Scope scope;
        const std::string schema =
            from.externalPath ? SchemaNameForPath(*from.externalPath) : "main";
        for (const auto& item : from.items) AddToScope(*item, schema, scope);
        return scope;
    }
    static Scope ScopeOf(const std::optional<FromClause>& from) {
        return from ? ScopeOf(*from) : Scope();
    }

    // The type of a derived table's column named `name`; nullopt when it has none.
    std::optional<JetType> DerivedColumnType(const Query& q, std::string_view name) {
        // Only the first core is read. An item's name is its alias or, for a plain column, the
        // column's name; a * in the list gives Unknown since the columns behind it are not listed
        // here, and no match gives nullopt so the search moves on to the next table.
        const SelectCore& core = q.cores[0];
        for (const SelectItem& item : core.items) {
            const Expr& e = *item.expr;
            const bool star =
                e.kind == Expr::Kind::Star || (e.kind == Expr::Kind::Column && e.text == "*");
            if (star) return JetType::Unknown;  // its columns are not known here
            const std::string_view itemName =
                !item.alias.empty() ? std::string_view(item.alias)
                                    : (e.kind == Expr::Kind::Column ? std::string_view(e.text)
                                                                    : std::string_view());
            if (!EqualsAsciiNoCase(itemName, name)) continue;
            // The item is typed inside the derived query's own FROM scope, pushed on top of the
            // current ones.
            ScopeGuard scope(*this, ScopeOf(core.from));
            return TypeOf(e);
        }
        return std::nullopt;
    }

    JetType ColumnTypeOf(const Expr& e) {
        if (!types_ || e.text == "*") return JetType::Unknown;
        // Innermost scope first, tables in FROM order. A qualified column stops at the first table
        // whose alias matches, Unknown when that table lacks the name; an unqualified one takes
        // the first table that knows it. E.g. x.Price inside a subquery, with x an outer alias,
        // skips the inner tables and is typed from x.
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
            for (const ScopeTable& table : *scope) {
                const bool named = !e.qualifier.empty();
                if (named && !EqualsAsciiNoCase(table.alias, e.qualifier)) continue;
                std::optional<JetType> type =
                    table.derived ? DerivedColumnType(*table.derived, e.text)
                                  : types_->ColumnType(table.schema, table.table, e.text);
                if (type) return *type;
                if (named) return JetType::Unknown;
            }
        }
        return JetType::Unknown;
    }

    // The type of a query's first column (a scalar subquery's value).
    JetType FirstColumnType(const Query& q) {
        // The first item of the first core, typed inside that core's FROM scope.
        const SelectCore& core = q.cores[0];
        ScopeGuard scope(*this, ScopeOf(core.from));
        return TypeOf(*core.items[0].expr);
    }

    // The types of a select list, or none when it has a *.
    std::vector<JetType> ItemTypes(const SelectCore& core) {
        // Empty when there is no type source or the list holds a *, since types could then not be
        // matched to columns by position.
        std::vector<JetType> out;
        if (!types_) return out;
        ScopeGuard scope(*this, ScopeOf(core.from));
        for (const SelectItem& item : core.items) {
            const Expr& e = *item.expr;
            if (e.kind == Expr::Kind::Star || (e.kind == Expr::Kind::Column && e.text == "*"))
                return {};
            out.push_back(TypeOf(e));
        }
        return out;
    }

    // The type both of two values take (IIf's branches, Nz's value and default).
    JetType Unify(const Expr& a, const Expr& b) {
        // A Null literal takes the other side's type. Equal types stay, numbers widen (Long with
        // Currency gives Currency), Text with Memo gives Text, and any other mix is Unknown, which
        // EmitAs leaves unconverted.
        if (a.kind == Expr::Kind::Null) return TypeOf(b);
        if (b.kind == Expr::Kind::Null) return TypeOf(a);
        const JetType ta = TypeOf(a), tb = TypeOf(b);
        if (ta == tb) return ta;
        if (IsNumberType(ta) && IsNumberType(tb)) return WiderNumber(ta, tb);
        if (IsTextType(ta) && IsTextType(tb)) return JetType::Text;
        return JetType::Unknown;
    }

    // The type of + - * over operands of types l and r.
    static JetType ArithmeticType(JetType l, JetType r, std::string_view op) {
        // Date minus date gives Double (days); date plus a number or a date, and date minus a
        // number, give DateTime; number minus date, and any product with a date, give Double when
        // the other side is a number and Unknown otherwise.
        if (l == JetType::DateTime || r == JetType::DateTime) {
            if (op == "-" && l == JetType::DateTime && r == JetType::DateTime)
                return JetType::Double;
            const JetType other = l == JetType::DateTime ? r : l;
            if (op != "*" && (IsNumberType(other) || other == JetType::DateTime) &&
                (op == "+" || l == JetType::DateTime))
                return JetType::DateTime;
            return IsNumberType(other) ? JetType::Double : JetType::Unknown;
        }
        if (!IsNumberType(l) || !IsNumberType(r)) return JetType::Unknown;
        return WiderNumber(l, r);
    }

    JetType TypeOf(const Expr& e) {
        if (!types_) return JetType::Unknown;
        switch (e.kind) {
            case Expr::Kind::Number: {
                double value = 0;
                // A whole number up to 2147483647 is Long, e.g. 5; 3000000000 and 2.5 are Double.
                // A negative literal comes through unary minus, which keeps its operand's type.
                const bool whole = e.text.find_first_of(".eE") == std::string::npos;
                if (whole && automation::ParseNumber(e.text, value) && value <= 2147483647.0)
                    return JetType::Long;
                return JetType::Double;
            }
            case Expr::Kind::String:
                return JetType::Text;
            case Expr::Kind::Date:
                return JetType::DateTime;
            case Expr::Kind::Column:
                return ColumnTypeOf(e);
            case Expr::Kind::Unary:
                return e.op == "NOT" ? JetType::Unknown : TypeOf(*e.args[0]);
            case Expr::Kind::Subquery:
                return FirstColumnType(*e.query);
            case Expr::Kind::Binary: {
                if (IsPredicate(e)) return JetType::Unknown;
                if (e.op == "&") return JetType::Text;
                if (e.op == "/" || e.op == "^") return JetType::Double;
                if (e.op == "\\" || e.op == "MOD") return JetType::Long;
                const JetType l = TypeOf(*e.args[0]), r = TypeOf(*e.args[1]);
                // + is Text when the kinds make it concatenation or both operands are typed as
                // text, matching what EmitBinary writes for it.
                if (e.op == "+" && (PlusIsConcat(KindOf(*e.args[0]), KindOf(*e.args[1])) ||
                                    (IsTextType(l) && IsTextType(r))))
                    return JetType::Text;
                return ArithmeticType(l, r, e.op);
            }
            case Expr::Kind::Call: {
                const std::string name = AsciiUpper(e.text);
                if (name == "IIF" && e.args.size() == 3) return Unify(*e.args[1], *e.args[2]);
                if (name == "NZ" && e.args.size() == 2) return Unify(*e.args[0], *e.args[1]);
                // Nz with one argument is Text only when its value is; otherwise its Null may
                // become the empty text (EmitFunction), so no type is claimed.
                if (name == "NZ" && e.args.size() == 1)
                    return IsTextType(TypeOf(*e.args[0])) ? JetType::Text : JetType::Unknown;
                if (IsAggregateCall(e)) {
                    if (name == "COUNT") return JetType::Long;
                    if (name == "AVG") return JetType::Double;
                    const JetType t = TypeOf(*e.args[0]);
                    // Sum of whole numbers is Long, of Currency or Double that type; Min and Max
                    // keep the argument's type.
                    if (name == "SUM") {
                        if (IsWholeNumberType(t)) return JetType::Long;
                        return IsNumberType(t) ? t : JetType::Unknown;
                    }
                    return t;  // Min, Max
                }
                if (const FunctionInfo* f = FindFunction(name)) return f->type;
                return JetType::Unknown;
            }
            default:
                return JetType::Unknown;
        }
    }

    // Writes `e` as a value of type `target`: a Currency (ten-thousandths) read as a plain
    // number, a number stored as Currency. Other values are written as they are.
    void EmitAs(const Expr& e, JetType target) {
        // Currency is held in ten-thousandths. A Currency going to a known other type is divided,
        // e.g. a stored 123450 becomes 12.345; a whole number going into Currency is multiplied, 3
        // becoming 30000; a Double is rounded to the nearest ten-thousandth and cast, 1.23456
        // giving 12346. An Unknown source or target writes the value as it is.
        const JetType from = TypeOf(e);
        if (from == JetType::Currency && target != JetType::Currency && target != from &&
            target != JetType::Unknown) {
            out_ += "(";
            EmitExpr(e, Ctx::Value);
            out_ += " / 10000.0)";
        } else if (target == JetType::Currency && IsWholeNumberType(from)) {
            out_ += "(";
            EmitExpr(e, Ctx::Value);
            out_ += " * 10000)";
        } else if (target == JetType::Currency && from == JetType::Double) {
            out_ += "CAST(round(";
            EmitExpr(e, Ctx::Value);
            out_ += " * 10000) AS INTEGER)";
        } else {
            EmitExpr(e, Ctx::Value);
        }
    }

    // An argument of a function of ours, or an operand of a comparison with a number that
    // is no Currency: a Currency goes as its plain value.
    void EmitPlain(const Expr& e) { EmitAs(e, JetType::Double); }

    // Whether the operands of a comparison mix Currency with other numbers.
    bool MixesCurrency(std::initializer_list<const Expr*> operands) {
        // Only a mix divides: two Currencies compare as stored, and a Currency against a value of
        // Unknown type is left as stored.
        if (!types_) return false;
        bool currency = false, other = false;
        for (const Expr* e : operands) {
            const JetType t = TypeOf(*e);
            currency = currency || t == JetType::Currency;
            other = other || (IsNumberType(t) && t != JetType::Currency);
        }
        return currency && other;
    }

    // The type of the column an INSERT or UPDATE writes (Unknown when not known).
    JetType TargetColumnType(std::string_view schema, std::string_view table,
                             std::string_view column) {
        // Unknown when the column is not known either, so EmitAs then converts nothing.
        if (!types_) return JetType::Unknown;
        return types_->ColumnType(schema, table, column).value_or(JetType::Unknown);
    }

    // --- statements -------------------------------------------------------------------
    void EmitSelectStatement(const Query& q) {
        // SELECT ... INTO becomes CREATE TABLE ... AS over the whole query, with no rows returned
        // and no column information.
        const SelectCore& first = q.cores[0];
        if (first.into) {
            out_ += "CREATE TABLE ";
            out_ += SchemaFor(first.into->externalPath);
            out_ += '.';
            Name(first.into->table);
            out_ += " AS ";
            EmitQuery(q);
            return;
        }
        t_.returnsRows = true;
        EmitQuery(q);
        // Typed after the emission, with no scope of the query pushed; ItemTypes pushes its own.
        t_.columnTypes = ItemTypes(first);
        if (q.cores.size() != 1) return;
        const SelectCore& c = first;
        // Rows can be written back only from one plain table in one core, with no DISTINCT,
        // grouping, HAVING or aggregate item; DISTINCTROW does not stop it.
        if (c.distinct || !c.groupBy.empty() || c.having || !c.from || c.from->items.size() != 1 ||
            c.from->items[0]->kind != TableRef::Kind::Table)
            return;
        for (const SelectItem& item : c.items)
            if (HasAggregate(*item.expr)) return;
        const TableRef& table = *c.from->items[0];
        t_.baseTable = table.name;
        t_.baseSchema = SchemaFor(c.from->externalPath);
        const int params = params_;
        const std::string alias = table.alias.empty() ? table.name : table.alias;
        t_.sqlWithRowid = Capture([&] { EmitQuery(q, alias); });
        // The rowid text writes the same ? markers again; the count is put back so each counts
        // once.
        params_ = params;
    }

    void EmitInsert(const Statement& st) {
        out_ += "INSERT INTO ";
        // The attachment is recorded here through SchemaFor; below, the same schema name is only
        // computed.
        out_ += SchemaFor(st.insertTarget.externalPath);
        out_ += '.';
        Name(st.insertTarget.table);
        if (!st.insertColumns.empty()) {
            out_ += " (";
            for (size_t i = 0; i < st.insertColumns.size(); ++i) {
                if (i) out_ += ", ";
                Name(st.insertColumns[i]);
            }
            out_ += ')';
        }
        // Values go into the columns as their types store them (a Currency as
        // ten-thousandths).
        std::vector<JetType> targets;
        const std::string schema = st.insertTarget.externalPath
                                       ? SchemaNameForPath(*st.insertTarget.externalPath)
                                       : "main";
        // Types come from the listed columns only, so an INSERT without a column list converts no
        // value.
        for (const std::string& column : st.insertColumns)
            targets.push_back(TargetColumnType(schema, st.insertTarget.table, column));
        if (st.insertHasValues) {
            out_ += " VALUES (";
            for (size_t i = 0; i < st.insertValues.size(); ++i) {
                if (i) out_ += ", ";
                // Values pair with columns by position; a value beyond the columns gets Unknown
                // and goes unconverted.
                EmitAs(*st.insertValues[i], i < targets.size() ? targets[i] : JetType::Unknown);
            }
            out_ += ')';
        } else {
            out_ += ' ';
            const TableRef* ordered = OrderedDerivedTable(st.query);
            // hoisted_ makes that derived table also select its ORDER BY terms as __o0, __o1, ...,
            // which the ORDER BY appended below reads; EmitQuery takes pendingTargets_ and clears
            // it at once, so no nested query converts to the INSERT's types.
            hoisted_ = ordered;
            if (types_) pendingTargets_ = &targets;
            EmitQuery(st.query);
            pendingTargets_ = nullptr;
            hoisted_ = nullptr;
            if (ordered) {
                // SQLite does not keep the order of a derived table through a join, and the
                // order of the rows inserted gives their AutoNumbers: order the whole
                // selection as the derived table asks.
                const std::vector<OrderItem>& order = ordered->query->orderBy;
                for (size_t i = 0; i < order.size(); ++i) {
                    out_ += i ? ", " : " ORDER BY ";
                    Name(ordered->alias);
                    // E.g. INSERT INTO T SELECT d.A FROM (SELECT A FROM S ORDER BY S.B) AS d: the
                    // derived query selects S.B AS __o0, and the statement ends in ORDER BY d.__o0
                    // COLLATE JETTEXT.
                    out_ += ".__o" + std::to_string(i) + " COLLATE JETTEXT";
                    if (order[i].descending) out_ += " DESC";
                }
            }
        }
    }

    static void CollectDerived(const TableRef& r, std::vector<const TableRef*>& out) {
        if (r.kind == TableRef::Kind::Join) {
            CollectDerived(*r.left, out);
            CollectDerived(*r.right, out);
        } else if (r.kind == TableRef::Kind::Derived) {
            out.push_back(&r);
        }
    }

    // The derived table whose ORDER BY is the only order of an INSERT ... SELECT: one of the
    // FROM clause, named, ordered by columns of its own tables, in a selection that has no
    // order, no TOP and no "*" of its own.
    static const TableRef* OrderedDerivedTable(const Query& q) {
        // Null, and no order added, when the selection orders or limits itself, or when any
        // ordered derived table is unnamed, has TOP, DISTINCT or a union, is ordered by anything
        // but a qualified column, or is not the only ordered one.
        if (q.cores.size() != 1 || !q.orderBy.empty()) return nullptr;
        const SelectCore& core = q.cores[0];
        if (core.top || !core.from || core.distinct || !core.groupBy.empty()) return nullptr;
        for (const SelectItem& item : core.items)
            if (item.expr->kind == Expr::Kind::Star ||
                (item.expr->kind == Expr::Kind::Column && item.expr->text == "*"))
                return nullptr;
        std::vector<const TableRef*> derived;
        for (const auto& item : core.from->items) CollectDerived(*item, derived);
        const TableRef* found = nullptr;
        for (const TableRef* d : derived) {
            const Query& inner = *d->query;
            if (inner.orderBy.empty()) continue;
            if (found || d->alias.empty() || inner.cores.size() != 1 || inner.cores[0].top ||
                inner.cores[0].distinct)
                return nullptr;
            for (const OrderItem& o : inner.orderBy)
                if (o.expr->kind != Expr::Kind::Column || o.expr->qualifier.empty()) return nullptr;
            found = d;
        }
        return found;
    }

    // The tables of a FROM tree with the names the SQL calls them by.
    static void CollectTables(const TableRef& r, std::vector<const TableRef*>& out) {
        if (r.kind == TableRef::Kind::Join) {
            CollectTables(*r.left, out);
            CollectTables(*r.right, out);
        } else {
            out.push_back(&r);
        }
    }
    static std::string_view EffectiveAlias(const TableRef& r) {
        return r.alias.empty() ? std::string_view(r.name) : std::string_view(r.alias);
    }
    static const TableRef* FindTable(const std::vector<const TableRef*>& tables,
                                     std::string_view alias) {
        for (const TableRef* t : tables)
            if (t->kind == TableRef::Kind::Table && EqualsAsciiNoCase(EffectiveAlias(*t), alias))
                return t;
        return nullptr;
    }

    void EmitUpdate(const Statement& st) {
        const TableRef& source = *st.updateSource;
        std::vector<const TableRef*> tables;
        CollectTables(source, tables);
        std::string_view target;
        // Every qualified assignment must name the same table, compared ignoring ASCII case, or
        // Jet's "updateable query" error is raised.
        for (const Assignment& a : st.assignments) {
            if (a.qualifier.empty()) continue;
            if (target.empty())
                target = a.qualifier;
            else if (!EqualsAsciiNoCase(target, a.qualifier))
                RaiseJetError("Operation must use an updateable query.");
        }
        // With no qualifier the first table of the source tree is the target; a derived table is
        // refused.
        const TableRef* table = target.empty() ? tables[0] : FindTable(tables, target);
        if (!table || table->kind != TableRef::Kind::Table)
            RaiseJetError("Operation must use an updateable query.");
        Scope sourceScope;
        // The source takes no IN path here, so every table of it is read under main.
        AddToScope(source, "main", sourceScope);
        ScopeGuard scope(*this, std::move(sourceScope));
        auto assignedValue = [&](const Assignment& a) {
            EmitAs(*a.value, TargetColumnType("main", table->name, a.column));
        };
        if (source.kind == TableRef::Kind::Table) {
            // The alias is kept after AS so that the values and the WHERE clause may name the
            // table as the Jet text did.
            out_ += "UPDATE main.";
            Name(table->name);
            out_ += " AS ";
            Name(EffectiveAlias(*table));
            out_ += " SET ";
            for (size_t i = 0; i < st.assignments.size(); ++i) {
                if (i) out_ += ", ";
                Name(st.assignments[i].column);
                out_ += " = ";
                assignedValue(st.assignments[i]);
            }
            if (st.where) {
                out_ += " WHERE ";
                EmitExpr(*st.where, Ctx::Condition);
            }
            return;
        }
        // Over a join: the new values are computed by the join, then written by rowid.
        out_ += "UPDATE main.";
        Name(table->name);
        out_ += " AS __t SET ";
        for (size_t i = 0; i < st.assignments.size(); ++i) {
            if (i) out_ += ", ";
            Name(st.assignments[i].column);
            out_ += " = __j.__v" + std::to_string(i);
        }
        out_ += " FROM (SELECT ";
        Name(EffectiveAlias(*table));
        out_ += ".rowid AS __rid";
        for (size_t i = 0; i < st.assignments.size(); ++i) {
            out_ += ", ";
            assignedValue(st.assignments[i]);
            out_ += " AS __v" + std::to_string(i);
        }
        out_ += " FROM ";
        EmitTableRef(source, "main");
        if (st.where) {
            out_ += " WHERE ";
            EmitExpr(*st.where, Ctx::Condition);
        }
        out_ += ") AS __j WHERE __t.rowid = __j.__rid";
    }

    void EmitDelete(const Statement& st) {
        const FromClause& from = st.deleteFrom;
        const std::string schema = SchemaFor(from.externalPath);
        ScopeGuard scope(*this, ScopeOf(from));
        std::vector<const TableRef*> tables;
        for (const auto& item : from.items) CollectTables(*item, tables);
        // One plain table: DELETE a.* FROM T AS a must name that table, and an empty target needs
        // no check; the statement becomes DELETE FROM main.T AS a WHERE ....
        if (from.items.size() == 1 && from.items[0]->kind == TableRef::Kind::Table) {
            const TableRef& table = *from.items[0];
            if (!st.deleteTarget.empty() && !FindTable(tables, st.deleteTarget))
                RaiseJetError("Specify the table containing the records you want to delete.");
            out_ += "DELETE FROM " + schema + '.';
            Name(table.name);
            out_ += " AS ";
            Name(EffectiveAlias(table));
            if (st.where) {
                out_ += " WHERE ";
                EmitExpr(*st.where, Ctx::Condition);
            }
            return;
        }
        // Over several tables the target must be named and be a plain table; its rows go by the
        // rowids the join selects: DELETE FROM main.T WHERE rowid IN (SELECT a.rowid FROM ...
        // WHERE ...).
        const TableRef* table =
            st.deleteTarget.empty() ? nullptr : FindTable(tables, st.deleteTarget);
        if (!table) RaiseJetError("Specify the table containing the records you want to delete.");
        out_ += "DELETE FROM " + schema + '.';
        Name(table->name);
        out_ += " WHERE rowid IN (SELECT ";
        Name(EffectiveAlias(*table));
        out_ += ".rowid FROM ";
        EmitFrom(from);
        if (st.where) {
            out_ += " WHERE ";
            EmitExpr(*st.where, Ctx::Condition);
        }
        out_ += ')';
    }

    void EmitTransform(const Statement& st) {
        // The crosstab becomes a PivotPlan: head is SELECT with the row headings, cellSql the
        // TRANSFORM value in which each aggregate's argument is guarded by the kPivotCondition
        // placeholder, pivotSql the PIVOT expression, tail the FROM, WHERE, GROUP BY, HAVING and
        // ORDER BY. The column types recorded are those of the row headings only.
        const SelectCore& core = st.query.cores[0];
        t_.returnsRows = true;
        t_.columnTypes = ItemTypes(core);
        ScopeGuard scope(*this, ScopeOf(core.from));
        auto plan = std::make_shared<PivotPlan>();
        plan->head = Capture([&] {
            out_ += "SELECT ";
            EmitSelectList(core, {});
        });
        plan->cellSql = Capture([&] {
            pivotCell_ = true;
            EmitExpr(*st.transformValue, Ctx::Value);
            pivotCell_ = false;
        });
        plan->pivotSql = Capture([&] { EmitExpr(*st.pivot, Ctx::Value); });
        const std::string fromWhere = Capture([&] {
            if (core.from) {
                out_ += " FROM ";
                EmitFrom(*core.from);
            }
            if (core.where) {
                out_ += " WHERE ";
                EmitExpr(*core.where, Ctx::Condition);
            }
        });
        plan->tail = fromWhere + Capture([&] {
                         EmitGroupByHaving(core);
                         EmitOrderBy(st.query);
                     });
        // Checked over every piece captured above, so a ? anywhere in the crosstab raises.
        if (params_ != 0) RaiseJetError("A crosstab query cannot take parameters.");
        // With PIVOT ... IN (...) the columns are known now: one cell per listed value, its
        // placeholder replaced by (pivot = value), named after the value's text and "<>" for Null.
        if (st.hasPivotIn) {
            out_ = plan->head;
            for (const ExprPtr& value : st.pivotIn) {
                const std::string valueSql = Capture([&] { EmitExpr(*value, Ctx::Value); });
                out_ += ", ";
                out_ += CellFor(*plan, "(" + plan->pivotSql + " = " + valueSql + ")");
                out_ += " AS ";
                out_ += QuoteAlias(value->kind == Expr::Kind::Null ? "<>" : value->text);
            }
            out_ += plan->tail;
            return;
        }
        // Otherwise the SQL is head plus tail, and pivotValuesSql lists the distinct pivot values
        // in JETTEXT order, from which the columns are built through the plan.
        t_.isPivot = true;
        t_.pivotValuesSql =
            "SELECT DISTINCT " + plan->pivotSql + fromWhere + " ORDER BY 1 COLLATE JETTEXT";
        out_ = plan->head + plan->tail;
        t_.pivot = std::move(plan);
    }

    // --- queries ----------------------------------------------------------------------
    void EmitQuery(const Query& q, std::string_view rowidAlias = {},
                   std::string_view firstItemAlias = {},
                   const std::vector<OrderItem>* orderColumns = nullptr) {
        // In a union a core with TOP is wrapped, SELECT * FROM (core LIMIT n), so its limit
        // applies to it alone; a single core's TOP becomes a LIMIT after the ORDER BY. E.g. SELECT
        // TOP 2 a FROM t UNION SELECT b FROM u gives SELECT * FROM (SELECT a AS a FROM main.t AS t
        // LIMIT 2) UNION SELECT b AS b FROM main.u AS u.
        const bool compound = q.cores.size() > 1;
        const std::vector<JetType>* targets = pendingTargets_;
        // Taken before any core is written, so subqueries inside the cores see no targets.
        pendingTargets_ = nullptr;
        for (size_t i = 0; i < q.cores.size(); ++i) {
            const SelectCore& core = q.cores[i];
            if (i) out_ += q.unionAll[i - 1] ? " UNION ALL " : " UNION ";
            const bool wrapTop = compound && core.top;
            if (wrapTop) out_ += "SELECT * FROM (";
            CoreOptions options;
            options.targetTypes = targets;
            if (i == 0) {
                options.firstItemAlias = firstItemAlias;
                options.rowidAlias = rowidAlias;
                options.orderColumns = orderColumns;
            }
            EmitCore(core, options);
            if (wrapTop) out_ += " LIMIT " + std::to_string(*core.top) + ")";
        }
        EmitOrderBy(q);
        if (!compound && q.cores[0].top) out_ += " LIMIT " + std::to_string(*q.cores[0].top);
    }

    void EmitOrderBy(const Query& q) {
        if (q.orderBy.empty()) return;
        out_ += " ORDER BY ";
        for (size_t i = 0; i < q.orderBy.size(); ++i) {
            if (i) out_ += ", ";
            EmitExpr(*q.orderBy[i].expr, Ctx::Value);
            // Every term gets the collation; only text compares through one, so numbers and dates
            // keep numeric order.
            out_ += " COLLATE JETTEXT";
            if (q.orderBy[i].descending) out_ += " DESC";
        }
    }

    void EmitSelectList(const SelectCore& core, const CoreOptions& options) {
        // Unnamed expressions are Expr1000, Expr1001, ..., counted afresh in each select list.
        int exprNumber = 1000;
        for (size_t i = 0; i < core.items.size(); ++i) {
            const SelectItem& item = core.items[i];
            if (i) out_ += ", ";
            // Items pair with the INSERT's target columns by position; items beyond them are
            // written as they are.
            if (options.targetTypes && i < options.targetTypes->size())
                EmitAs(*item.expr, (*options.targetTypes)[i]);
            else
                EmitExpr(*item.expr, Ctx::Value);
            const bool star = item.expr->kind == Expr::Kind::Star ||
                              (item.expr->kind == Expr::Kind::Column && item.expr->text == "*");
            // A * never takes an alias, not even the first-item one jet_single needs.
            if (i == 0 && !options.firstItemAlias.empty() && !star) {
                out_ += " AS ";
                out_ += options.firstItemAlias;
            } else if (!item.alias.empty()) {
                out_ += " AS ";
                Name(item.alias);
            } else if (item.expr->kind == Expr::Kind::Column && !star) {
                // A plain column comes back under its own name: SQLite would number one
                // that another table of a parenthesised join also has ("IdSpital:2").
                out_ += " AS ";
                Name(item.expr->text);
            } else if (!star) {
                // Jet's name for an unnamed expression.
                out_ += " AS Expr" + std::to_string(exprNumber++);
            }
        }
        // The order columns follow the items, so the items keep their positions.
        if (options.orderColumns) {
            for (size_t i = 0; i < options.orderColumns->size(); ++i) {
                out_ += ", ";
                EmitExpr(*(*options.orderColumns)[i].expr, Ctx::Value);
                out_ += " AS __o" + std::to_string(i);
            }
        }
        if (!options.rowidAlias.empty()) {
            out_ += ", ";
            Name(options.rowidAlias);
            out_ += ".rowid AS __rowid__";
        }
    }

    void EmitCore(const SelectCore& core, const CoreOptions& options) {
        // The core's FROM tables stay in scope for its list, WHERE and grouping alike.
        ScopeGuard scope(*this, ScopeOf(core.from));
        out_ += "SELECT ";
        if (core.distinct) out_ += "DISTINCT ";
        EmitSelectList(core, options);
        if (core.from) {
            out_ += " FROM ";
            // A bare * keeps the FROM tree as written; the flag is saved and put back so that a
            // derived table or subquery within decides for itself.
            const bool outer = leftDeepJoins_;
            leftDeepJoins_ = !SelectsEveryColumn(core);
            EmitFrom(*core.from);
            leftDeepJoins_ = outer;
        }
        if (core.where) {
            out_ += " WHERE ";
            EmitExpr(*core.where, Ctx::Condition);
        }
        // DISTINCTROW gives each row of the tables whose fields are selected once, however
        // many rows of the other tables it joins: one group per row of those tables.
        const std::vector<std::string_view> keys = DistinctRowKeys(core);
        for (size_t i = 0; i < keys.size(); ++i) {
            out_ += i ? ", " : " GROUP BY ";
            Name(keys[i]);
            out_ += ".rowid";
        }
        EmitGroupByHaving(core);
    }

    static void CollectQualifiers(const Expr& e, std::vector<std::string_view>& out, bool& all) {
        // A * or an unqualified column sets `all`, since it cannot be tied to one table; only args
        // are walked, so a subquery's columns do not count.
        if (e.kind == Expr::Kind::Star) all = true;
        if (e.kind == Expr::Kind::Column) {
            if (e.qualifier.empty())
                all = true;  // cannot tell which table it is in
            else
                out.push_back(e.qualifier);
        }
        for (const auto& a : e.args)
            if (a) CollectQualifiers(*a, out, all);
    }

    // The tables whose rows DISTINCTROW makes distinct; none when it changes nothing (one
    // table, or fields of every table selected) or when a selected field names no table.
    static std::vector<std::string_view> DistinctRowKeys(const SelectCore& core) {
        // None with DISTINCT, GROUP BY or HAVING, nor with an aggregate item; a qualifier that
        // names a derived table, or no table, also gives none.
        if (!core.distinctRow || core.distinct || !core.from || !core.groupBy.empty() ||
            core.having)
            return {};
        std::vector<const TableRef*> tables;
        for (const auto& item : core.from->items) CollectTables(*item, tables);
        if (tables.size() < 2) return {};
        std::vector<std::string_view> qualifiers;
        bool all = false;
        for (const SelectItem& item : core.items) {
            if (HasAggregate(*item.expr)) return {};
            CollectQualifiers(*item.expr, qualifiers, all);
        }
        if (all) return {};
        std::vector<std::string_view> keys;
        for (std::string_view q : qualifiers) {
            const TableRef* table = FindTable(tables, q);
            if (!table) return {};
            bool seen = false;
            for (std::string_view k : keys)
                seen = seen || EqualsAsciiNoCase(k, EffectiveAlias(*table));
            if (!seen) keys.push_back(EffectiveAlias(*table));
        }
        if (keys.size() == tables.size()) return {};
        return keys;
    }

    void EmitGroupByHaving(const SelectCore& core) {
        if (!core.groupBy.empty()) {
            out_ += " GROUP BY ";
            for (size_t i = 0; i < core.groupBy.size(); ++i) {
                if (i) out_ += ", ";
                EmitExpr(*core.groupBy[i], Ctx::Value);
            }
        }
        if (core.having) {
            out_ += " HAVING ";
            EmitExpr(*core.having, Ctx::Condition);
        }
    }

    void EmitFrom(const FromClause& from) {
        // All the items of one FROM clause share the schema of its IN path.
        const std::string schema = SchemaFor(from.externalPath);
        for (size_t i = 0; i < from.items.size(); ++i) {
            if (i) out_ += ", ";
            EmitTableRef(*from.items[i], schema);
        }
    }

    // A bare * lists the columns in the order of the FROM tree, which a left-deep
    // rewrite of its joins would change.
    static bool SelectsEveryColumn(const SelectCore& core) {
        // Only a bare * counts; a.* names its table's columns and does not depend on the join
        // order.
        for (const SelectItem& item : core.items)
            if (item.expr->kind == Expr::Kind::Star) return true;
        return false;
    }

    static void AddAliases(const TableRef& r, std::vector<std::string_view>& out) {
        if (r.kind == TableRef::Kind::Join) {
            AddAliases(*r.left, out);
            AddAliases(*r.right, out);
        } else {
            out.push_back(EffectiveAlias(r));
        }
    }

    // Whether every column of an ON condition names a table of its own join and it holds
    // no subquery: only then may the join's tables move without the condition reading a
    // table that comes later.
    static bool ReadsOnlyItsJoin(const Expr& e, const std::vector<std::string_view>& aliases) {
        // Any node that carries a query (IN, EXISTS, a scalar subquery) refuses the rewrite; so
        // does an unqualified column.
        if (e.query) return false;
        if (e.kind == Expr::Kind::Column) {
            if (e.qualifier.empty()) return false;
            bool found = false;
            for (std::string_view a : aliases) found = found || EqualsAsciiNoCase(a, e.qualifier);
            if (!found) return false;
        }
        for (const auto& a : e.args)
            if (a && !ReadsOnlyItsJoin(*a, aliases)) return false;
        return true;
    }

    static bool CanBeLeftDeep(const TableRef& r) {
        // A plain or derived table is a leaf; a join needs an ON condition, and every join below
        // must pass as well.
        if (r.kind != TableRef::Kind::Join) return true;
        std::vector<std::string_view> aliases;
        AddAliases(r, aliases);
        return r.on && ReadsOnlyItsJoin(*r.on, aliases) && CanBeLeftDeep(*r.left) &&
               CanBeLeftDeep(*r.right);
    }

    // Jet writes its outer joins as RIGHT JOINs nested to the right; SQLite materializes
    // each parenthesised level and then scans the kept table whole, whatever the WHERE
    // clause says of its key. `X RIGHT JOIN Y ON c` is `Y LEFT JOIN X ON c`, and an inner
    // join is the same either way round, so the joins are written as a chain from the kept
    // table (a group stays parenthesised only as the right side of a join): the same rows,
    // and the planner can start from that table's key.
    void EmitLeftDeep(const TableRef& r, const std::string& schema, bool rightSide) {
        // E.g. a RIGHT JOIN (b INNER JOIN c ON b.k = c.k) ON a.j = b.j becomes main.b AS b INNER
        // JOIN main.c AS c ON (b.k = c.k) LEFT JOIN main.a AS a ON (a.j = b.j). An inner join of a
        // table with a group is swapped so the group leads and needs no parentheses.
        if (r.kind != TableRef::Kind::Join) {
            EmitTableRef(r, schema);
            return;
        }
        const TableRef* first = r.left.get();
        const TableRef* second = r.right.get();
        std::string_view type = r.joinType;
        if (type == "RIGHT") {
            std::swap(first, second);
            type = "LEFT";
        } else if (type == "INNER" && first->kind != TableRef::Kind::Join &&
                   second->kind == TableRef::Kind::Join) {
            std::swap(first, second);
        }
        if (rightSide) out_ += '(';
        EmitLeftDeep(*first, schema, false);
        out_ += ' ';
        out_ += type;
        out_ += " JOIN ";
        EmitLeftDeep(*second, schema, true);
        out_ += " ON ";
        EmitExpr(*r.on, Ctx::Condition);
        if (rightSide) out_ += ')';
    }

    void EmitTableRef(const TableRef& r, const std::string& schema) {
        // Only a join tree whose every ON condition reads its own tables is rewritten; others are
        // written as the Jet text nests them.
        if (leftDeepJoins_ && r.kind == TableRef::Kind::Join && CanBeLeftDeep(r)) {
            // Cleared while the tree is written, so leaves reached through EmitTableRef are not
            // taken as new roots; set again for the next FROM item.
            leftDeepJoins_ = false;  // the tree is rewritten once, from its root
            EmitLeftDeep(r, schema, false);
            leftDeepJoins_ = true;
            return;
        }
        if (r.parenthesized) out_ += '(';
        switch (r.kind) {
            case TableRef::Kind::Table:
                out_ += schema;
                out_ += '.';
                Name(r.name);
                out_ += " AS ";
                Name(EffectiveAlias(r));
                break;
            case TableRef::Kind::Derived:
                out_ += '(';
                // Only the table chosen by OrderedDerivedTable selects its ORDER BY terms as extra
                // columns.
                EmitQuery(*r.query, {}, {}, &r == hoisted_ ? &r.query->orderBy : nullptr);
                out_ += ')';
                if (!r.alias.empty()) {
                    out_ += " AS ";
                    Name(r.alias);
                }
                break;
            case TableRef::Kind::Join:
                EmitTableRef(*r.left, schema);
                out_ += ' ';
                out_ += r.joinType;
                out_ += " JOIN ";
                EmitTableRef(*r.right, schema);
                out_ += " ON ";
                EmitExpr(*r.on, Ctx::Condition);
                break;
        }
        if (r.parenthesized) out_ += ')';
    }

    // A subquery used as a value: Jet refuses one that returns more than one row, where
    // SQLite would take the first. Unless it cannot return two rows, its value goes through
    // jet_single, an aggregate that raises on a second row.
    void EmitScalarSubquery(const Query& q) {
        const SelectCore& c = q.cores[0];
        const Expr& first = *c.items[0].expr;
        // At most one row when the single core has TOP 1 or less, or an aggregate first item
        // without GROUP BY.
        const bool atMostOneRow =
            q.cores.size() == 1 &&
            ((c.top && *c.top <= 1) || (c.groupBy.empty() && HasAggregate(first)));
        const bool star = first.kind == Expr::Kind::Star ||
                          (first.kind == Expr::Kind::Column && first.text == "*");
        if (atMostOneRow || star) {
            out_ += '(';
            EmitQuery(q);
            out_ += ')';
            return;
        }
        // E.g. (SELECT Name FROM t WHERE id = 1) becomes (SELECT jet_single(__v) FROM (SELECT Name
        // AS __v FROM main.t AS t WHERE (id = 1))).
        out_ += "(SELECT jet_single(__v) FROM (";
        EmitQuery(q, {}, "__v");
        out_ += "))";
    }

    // --- expressions ------------------------------------------------------------------
    Kind KindOf(const Expr& e) const {
        // Unary plus passes its operand's kind, minus and NOT give Number; every Binary but & and
        // + gives Number, comparisons included, as they give -1 or 0.
        switch (e.kind) {
            case Expr::Kind::String:
                return Kind::Text;
            case Expr::Kind::Number:
            case Expr::Kind::Date:
            case Expr::Kind::True:
            case Expr::Kind::False:
                return Kind::Number;
            case Expr::Kind::Null:
                return Kind::Null;
            case Expr::Kind::Unary:
                return e.op == "+" ? KindOf(*e.args[0]) : Kind::Number;
            case Expr::Kind::Binary:
                if (e.op == "&") return Kind::Text;
                if (e.op == "+") {
                    const Kind l = KindOf(*e.args[0]), r = KindOf(*e.args[1]);
                    if (PlusIsConcat(l, r)) return Kind::Text;
                    if (PlusIsAddition(l, r)) return Kind::Number;
                    return Kind::Unknown;
                }
                return Kind::Number;
            case Expr::Kind::Between:
            case Expr::Kind::InList:
            case Expr::Kind::InQuery:
            case Expr::Kind::Like:
            case Expr::Kind::IsNull:
            case Expr::Kind::Exists:
                return Kind::Number;
            case Expr::Kind::Call: {
                const std::string name = AsciiUpper(e.text);
                if (name == "IIF" && e.args.size() == 3)
                    return Combine(KindOf(*e.args[1]), KindOf(*e.args[2]));
                if (name == "NZ" && !e.args.empty()) {
                    const Kind value = KindOf(*e.args[0]);
                    return e.args.size() == 2 ? Combine(value, KindOf(*e.args[1]))
                                              : (value == Kind::Text ? Kind::Text : Kind::Unknown);
                }
                if (name == "COUNT" || name == "SUM" || name == "AVG") return Kind::Number;
                if ((name == "MIN" || name == "MAX") && e.args.size() == 1)
                    return KindOf(*e.args[0]);
                if (const FunctionInfo* f = FindFunction(name)) return f->kind;
                return Kind::Unknown;
            }
            default:
                return Kind::Unknown;
        }
    }
    // Null yields to the other kind; two different kinds give Unknown.
    static Kind Combine(Kind a, Kind b) {
        if (a == Kind::Null) return b;
        if (b == Kind::Null) return a;
        return a == b ? a : Kind::Unknown;
    }
    // `+` joins texts: when one side is text and the other is not a number.
    static bool PlusIsConcat(Kind l, Kind r) {
        // E.g. 'a' + col (col Unknown) and 'a' + Null are concatenation; 'a' + 1 is neither that
        // nor addition, and is left to the types or to jet_add.
        return (l == Kind::Text && r != Kind::Number) || (r == Kind::Text && l != Kind::Number);
    }
    static bool PlusIsAddition(Kind l, Kind r) {
        return (l == Kind::Number || l == Kind::Null) && (r == Kind::Number || r == Kind::Null);
    }

    void EmitExpr(const Expr& e, Ctx ctx) {
        if (IsPredicate(e)) {
            // A condition used as a value is Jet's Boolean: -1 or 0.
            if (ctx == Ctx::Value) out_ += "(-";
            EmitPredicate(e);
            if (ctx == Ctx::Value) out_ += ')';
            return;
        }
        EmitValue(e);
    }

    void EmitPredicate(const Expr& e) {
        // Each predicate is parenthesised whole, so its precedence never depends on what surrounds
        // it.
        out_ += '(';
        switch (e.kind) {
            case Expr::Kind::Binary: {
                const bool logical = e.op == "AND" || e.op == "OR";
                // AND and OR take conditions, so a nested comparison is not negated; a comparison
                // takes values, so (a = b) = True becomes ((-(a = b)) = -1).
                const Ctx operands = logical ? Ctx::Condition : Ctx::Value;
                const bool plain = !logical && MixesCurrency({e.args[0].get(), e.args[1].get()});
                // E.g. Price = 5 with Price a Currency column becomes ((Price / 10000.0) = 5).
                if (plain)
                    EmitPlain(*e.args[0]);
                else
                    EmitExpr(*e.args[0], operands);
                out_ += ' ';
                out_ += e.op;
                out_ += ' ';
                if (plain)
                    EmitPlain(*e.args[1]);
                else
                    EmitExpr(*e.args[1], operands);
                break;
            }
            case Expr::Kind::Unary:
                out_ += "NOT ";
                EmitExpr(*e.args[0], Ctx::Condition);
                break;
            case Expr::Kind::Between: {
                const bool plain =
                    MixesCurrency({e.args[0].get(), e.args[1].get(), e.args[2].get()});
                EmitOperand(*e.args[0], plain);
                out_ += e.negated ? " NOT BETWEEN " : " BETWEEN ";
                EmitOperand(*e.args[1], plain);
                out_ += " AND ";
                EmitOperand(*e.args[2], plain);
                break;
            }
            case Expr::Kind::InList: {
                // When the value mixes with any item, every operand, the value included, goes as
                // its plain value, so all compare on one scale.
                bool plain = false;
                for (size_t i = 1; i < e.args.size(); ++i)
                    plain = plain || MixesCurrency({e.args[0].get(), e.args[i].get()});
                EmitOperand(*e.args[0], plain);
                out_ += e.negated ? " NOT IN (" : " IN (";
                for (size_t i = 1; i < e.args.size(); ++i) {
                    if (i > 1) out_ += ", ";
                    EmitOperand(*e.args[i], plain);
                }
                out_ += ')';
                break;
            }
            case Expr::Kind::InQuery:
                EmitExpr(*e.args[0], Ctx::Value);
                out_ += e.negated ? " NOT IN (" : " IN (";
                EmitQuery(*e.query);
                out_ += ')';
                break;
            case Expr::Kind::Like:
                if (e.negated) out_ += "NOT ";
                // The test is jet_like, a function of ours, with any NOT before the call.
                out_ += "jet_like(";
                EmitExpr(*e.args[0], Ctx::Value);
                out_ += ", ";
                EmitExpr(*e.args[1], Ctx::Value);
                out_ += ')';
                break;
            case Expr::Kind::IsNull:
                EmitExpr(*e.args[0], Ctx::Value);
                out_ += e.negated ? " IS NOT NULL" : " IS NULL";
                break;
            case Expr::Kind::Exists:
                out_ += "EXISTS (";
                EmitQuery(*e.query);
                out_ += ')';
                break;
            default:
                break;
        }
        out_ += ')';
    }

    // The operands of a chain a & b & c, left to right.
    static void ConcatOperands(const Expr& e, std::vector<const Expr*>& out) {
        // E.g. a & b & c, parsed as (a & b) & c, yields a, b, c, which go into one jet_concat
        // call.
        if (e.kind == Expr::Kind::Binary && e.op == "&") {
            ConcatOperands(*e.args[0], out);
            ConcatOperands(*e.args[1], out);
        } else {
            out.push_back(&e);
        }
    }

    void EmitOperand(const Expr& e, bool plain) {
        if (plain)
            EmitPlain(e);
        else
            EmitExpr(e, Ctx::Value);
    }

    // Each argument goes through EmitPlain, so a Currency reaches the function as its plain value.
    void EmitCall(std::string_view name, const std::vector<ExprPtr>& args) {
        out_ += name;
        out_ += '(';
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) out_ += ", ";
            EmitPlain(*args[i]);
        }
        out_ += ')';
    }

    void EmitValue(const Expr& e) {
        switch (e.kind) {
            case Expr::Kind::Number:
                // As written by the parser; the text is not reformatted.
                out_ += e.text;
                return;
            case Expr::Kind::String:
                out_ += Quote(e.text);
                return;
            case Expr::Kind::Date:
                out_ += RealLiteral(e.date);
                return;
            case Expr::Kind::Null:
                out_ += "NULL";
                return;
            case Expr::Kind::True:
                out_ += "-1";
                return;
            case Expr::Kind::False:
                out_ += '0';
                return;
            case Expr::Kind::Parameter:
                out_ += '?';
                // Counted in the order written, which is the order the ? markers have in the SQL.
                ++params_;
                return;
            case Expr::Kind::Column:
                if (!e.qualifier.empty()) {
                    Name(e.qualifier);
                    out_ += '.';
                }
                if (e.text == "*")
                    out_ += '*';
                else
                    Name(e.text);
                return;
            case Expr::Kind::Star:
                out_ += '*';
                return;
            case Expr::Kind::Unary:
                if (e.op == "-") {
                    // Parenthesised, so that minus of a negative writes (-(-x)) and never --x,
                    // which SQL reads as a comment.
                    out_ += "(-";
                    EmitExpr(*e.args[0], Ctx::Value);
                    out_ += ')';
                } else {
                    EmitExpr(*e.args[0], Ctx::Value);
                }
                return;
            case Expr::Kind::Binary:
                EmitBinary(e);
                return;
            case Expr::Kind::Call:
                EmitFunction(e);
                return;
            case Expr::Kind::Subquery:
                EmitScalarSubquery(*e.query);
                return;
            default:
                return;
        }
    }

    void EmitBinary(const Expr& e) {
        const Expr& l = *e.args[0];
        const Expr& r = *e.args[1];
        auto call = [&](std::string_view fn) {
            out_ += fn;
            out_ += '(';
            EmitPlain(l);
            out_ += ", ";
            EmitPlain(r);
            out_ += ')';
        };
        auto infix = [&](std::string_view op) {
            out_ += '(';
            EmitExpr(l, Ctx::Value);
            out_ += op;
            EmitExpr(r, Ctx::Value);
            out_ += ')';
        };
        // All operands of the chain go into one jet_concat call as plain values.
        if (e.op == "&") {
            std::vector<const Expr*> operands;
            ConcatOperands(e, operands);
            out_ += "jet_concat(";
            for (size_t i = 0; i < operands.size(); ++i) {
                if (i) out_ += ", ";
                EmitPlain(*operands[i]);
            }
            out_ += ')';
        } else if (e.op == "+" || e.op == "-" || e.op == "*") {
            const JetType lt = TypeOf(l), rt = TypeOf(r);
            const JetType result = ArithmeticType(lt, rt, e.op);
            if (e.op == "+") {
                const Kind lk = KindOf(l), rk = KindOf(r);
                // || gives Null when either side is Null, as Jet's + does.
                if (PlusIsConcat(lk, rk) || (IsTextType(lt) && IsTextType(rt))) {
                    infix(" || ");  // Null propagates, as Jet's + does
                    return;
                }
                // Neither the kinds nor the types settle it: jet_add chooses between adding and
                // joining from the values at run time.
                if (!PlusIsAddition(lk, rk) && result == JetType::Unknown) {
                    call("jet_add");  // decided by the values
                    return;
                }
            }
            EmitArithmetic(e.op, l, lt, r, rt, result);
        } else if (e.op == "/") {
            // The left side is cast to REAL so that 7 / 2 gives 3.5 and not SQLite's integer 3.
            out_ += "(CAST(";
            EmitPlain(l);
            out_ += " AS REAL) / ";
            EmitPlain(r);
            out_ += ')';
        } else if (e.op == "\\") {
            call("jet_intdiv");
        } else if (e.op == "MOD") {
            call("jet_mod");
        } else if (e.op == "^") {
            call("jet_pow");
        } else {
            infix(" " + e.op + " ");
        }
    }

    // + - * of numbers and dates, each operand in the scale of the result.
    void EmitArithmetic(const std::string& op, const Expr& l, JetType lt, const Expr& r, JetType rt,
                        JetType result) {
        // Two ten-thousandths scales multiply, so the product is scaled back and rounded: 1.5 * 2
        // stored as 15000 * 20000 = 300000000 gives 30000, i.e. 3.
        const bool currencies = lt == JetType::Currency && rt == JetType::Currency;
        if (result == JetType::Currency && op == "*" && currencies) {
            out_ += "CAST(round((";
            EmitExpr(l, Ctx::Value);
            out_ += " * ";
            EmitExpr(r, Ctx::Value);
            out_ += ") / 10000.0) AS INTEGER)";
            return;
        }
        // Currency times a whole number is already in ten-thousandths.
        const JetType target = result == JetType::Currency && op == "*" ? JetType::Unknown : result;
        out_ += '(';
        EmitAs(l, target);
        out_ += ' ';
        out_ += op;
        out_ += ' ';
        EmitAs(r, target);
        out_ += ')';
    }

    void EmitFunction(const Expr& e) {
        const std::string name = AsciiUpper(e.text);
        auto wrongArguments = [&] {
            RaiseJetError("Wrong number of arguments used with function in query expression '" +
                          e.text + "'.");
        };
        if (name == "IIF") {
            if (e.args.size() != 3) wrongArguments();
            // Both branches are written in their unified type, e.g. IIf(c, Price, 1) with Price a
            // Currency gives THEN Price ELSE (1 * 10000).
            const JetType type = Unify(*e.args[1], *e.args[2]);
            out_ += "(CASE WHEN ";
            EmitExpr(*e.args[0], Ctx::Condition);
            out_ += " THEN ";
            EmitAs(*e.args[1], type);
            out_ += " ELSE ";
            EmitAs(*e.args[2], type);
            out_ += " END)";
            return;
        }
        if (name == "NZ") {
            // In a query, Nz of Null without a default is the empty text.
            if (e.args.empty() || e.args.size() > 2) wrongArguments();
            // With one argument no type is unified, and the value goes as it is.
            const JetType type =
                e.args.size() == 2 ? Unify(*e.args[0], *e.args[1]) : JetType::Unknown;
            out_ += "COALESCE(";
            EmitAs(*e.args[0], type);
            out_ += ", ";
            if (e.args.size() == 2)
                EmitAs(*e.args[1], type);
            else
                out_ += "''";
            out_ += ')';
            return;
        }
        // Written lower-cased with its single argument; Sum, Min and Max of a Currency stay in
        // ten-thousandths, matching the Currency type TypeOf gives them.
        if (IsAggregateName(name) && e.args.size() == 1) {
            // The average of ten-thousandths, as a plain number.
            const bool scaled = name == "AVG" && TypeOf(*e.args[0]) == JetType::Currency;
            if (scaled) out_ += '(';
            for (char c : name)
                out_ += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            out_ += '(';
            if (pivotCell_) {
                // The cell of one pivot column aggregates only that column's rows.
                out_ += "CASE WHEN ";
                out_ += kPivotCondition;
                out_ += " THEN ";
                // Rows of other pivot columns give NULL, which the aggregates skip; Count(*)
                // counts a 1 for each row of the column.
                if (e.args[0]->kind == Expr::Kind::Star)
                    out_ += '1';
                else
                    EmitExpr(*e.args[0], Ctx::Value);
                out_ += " END";
            } else {
                EmitExpr(*e.args[0], Ctx::Value);
            }
            out_ += ')';
            if (scaled) out_ += " / 10000.0)";
            return;
        }
        // The argument count is checked first; a call outside the table goes out under its name as
        // written, with no check.
        if (const FunctionInfo* f = FindFunction(name)) {
            const int n = static_cast<int>(e.args.size());
            if (n < f->minArgs || n > f->maxArgs) wrongArguments();
            EmitCall(f->sqlite, e.args);
            return;
        }
        EmitCall(e.text, e.args);
    }

    static std::string CellFor(const PivotPlan& plan, const std::string& condition) {
        std::string cell;
        // Each occurrence of the placeholder character is replaced by the column's condition, one
        // per aggregate in the cell.
        for (char c : plan.cellSql) {
            if (c == kPivotCondition)
                cell += condition;
            else
                cell += c;
        }
        return cell;
    }

    // May be null; see the constructor.
    const ColumnTypeSource* types_;
    // Innermost last; each ScopeGuard pushes and pops one.
    std::vector<Scope> scopes_;
    const std::vector<JetType>* pendingTargets_ = nullptr;  // an INSERT's, for its query
    std::string out_;
    // Filled as the statement is written; Run moves it out.
    Translation t_;
    int params_ = 0;
    // Set only while the TRANSFORM value is captured, so that its aggregates write the pivot
    // condition.
    bool pivotCell_ = false;
    const TableRef* hoisted_ = nullptr;  // the derived table whose order an INSERT keeps
    // False outside a SELECT core, so UPDATE and DELETE write their joins as nested.
    bool leftDeepJoins_ = false;         // a SELECT's joins are written as a chain
};

}  // namespace

// A fresh Emitter per call, so no state passes from one statement to the next.
Translation Emit(const Statement& statement, const ColumnTypeSource* types) {
    return Emitter(types).Run(statement);
}

std::string SqlLiteral(const automation::Variant& value) {
    using automation::VarType;
    // The same forms the emitter writes for these values: Booleans as -1 or 0, Currency as its
    // integer of ten-thousandths, dates as their real automation date; an Object falls through to
    // a type mismatch.
    switch (value.Type()) {
        case VarType::Empty:
        case VarType::Null:
            return "NULL";
        case VarType::Boolean:
            return value.ToBoolean() ? "-1" : "0";
        case VarType::Integer:
        case VarType::Long:
            return std::to_string(value.ToLong());
        case VarType::Double:
            return RealLiteral(value.ToDouble());
        case VarType::Currency:
            return std::to_string(value.ToCurrency().scaled);
        case VarType::Date:
            return RealLiteral(value.ToDate().value);
        case VarType::String:
            return Quote(value.ToString());
        case VarType::Object:
            break;
    }
    automation::RaiseError(automation::errors::kTypeMismatch);
}

}  // namespace ado::jet_sql
