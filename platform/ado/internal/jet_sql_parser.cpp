/*
 * Reads Jet SQL text into a Statement tree by recursive descent over the tokens that Tokenize
 * produces. ParseStatement picks the kind of statement from its first word and hands it to a
 * routine for that kind. FinishStatement then requires the input to be used up, and leftover text
 * is reported in Jet's wording. Before each expression, BeginExpression records where a
 * missing-operator message should start quoting, and lastClauseWasFrom_ decides whether leftover
 * tokens are blamed on FROM. One depth counter, raised by DepthGuard in each recursive routine and
 * in each loop that nests the tree further, refuses statements more than 1000 levels deep.
 */
#include "platform/ado/internal/jet_sql_parser.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/ado/internal/jet_sql_error.h"
#include "platform/ado/internal/jet_sql_tokenizer.h"
#include "platform/automation/ascii_case.h"

namespace ado::jet_sql {
namespace {

using automation::AsciiUpper;
using automation::EqualsAsciiNoCase;

// Words that end a name or an expression where they stand; never a table alias.
constexpr std::string_view kReserved[] = {
    "ALL",      "AND",         "AS",     "ASC",   "BETWEEN",   "BY",    "DELETE",  "DESC",
    "DISTINCT", "DISTINCTROW", "EXISTS", "FROM",  "FULL",      "GROUP", "HAVING",  "IN",
    "INNER",    "INSERT",      "INTO",   "IS",    "JOIN",      "LEFT",  "LIKE",    "MOD",
    "NOT",      "NULL",        "ON",     "OR",    "ORDER",     "OUTER", "PERCENT", "PIVOT",
    "RIGHT",    "SELECT",      "SET",    "TOP",   "TRANSFORM", "UNION", "UPDATE",  "VALUES",
    "WHERE",    "WITH",        "TRUE",   "FALSE",
};

// Scans the whole list and compares without regard to case, so "where" and "Where" are both
// reserved. TRUE and FALSE are in the list, so they are never read as names.
bool IsReserved(std::string_view word) {
    for (std::string_view r : kReserved)
        if (EqualsAsciiNoCase(word, r)) return true;
    return false;
}

// How deep a statement's tree may grow: deeper ones are refused before recursion runs
// out of stack (SQLite itself refuses expressions deeper than 1000).
constexpr int kMaxDepth = 1000;

// Counts one level of the tree being built for as long as it lives.
class DepthGuard {
  public:
    // The constructor saves the depth on entry and counts one level at once. The destructor
    // restores the saved value instead of subtracting one, so every Deeper call made in a loop is
    // undone together, including when an exception unwinds the stack.
    explicit DepthGuard(int& depth) : depth_(depth), saved_(depth) { Deeper(); }
    ~DepthGuard() { depth_ = saved_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    // Loops that build left-nested chains call this once per operator. For example, "a+b+c+d"
    // nests three Binary nodes within a single ParseAdditive call, and each of them counts. The
    // error fires on the first level past 1000.
    void Deeper() {
        if (++depth_ > kMaxDepth) RaiseJetError("Query is too complex.");
    }

  private:
    int& depth_;
    int saved_;
};

// One Parser is built for each Parse call and is used once. The token vector and the cursor pos_
// are shared by every routine, and each routine consumes exactly the tokens it recognises.
class Parser {
  public:
    // The text is tokenized once, up front. Token begin and end offsets index into sql_, which
    // lets error messages quote the original spelling.
    explicit Parser(std::string_view sql) : sql_(sql), tokens_(Tokenize(sql)) {}

    Statement ParseStatement() {
        // Empty text, or text that is only ";", gets Jet's "command text not set" message rather
        // than a syntax error.
        if (Peek().kind == TokenKind::End ||
            (IsSymbol(Peek(), ";") && Peek(1).kind == TokenKind::End))
            RaiseJetError("Command text was not set for the command object.");
        Statement st;
        const Token& first = Peek();
        if (IsWord(first, "SELECT")) {
            st.kind = Statement::Kind::Select;
            st.query = ParseQuery();
        } else if (IsWord(first, "TRANSFORM")) {
            ParseTransform(st);
        } else if (IsWord(first, "INSERT")) {
            ParseInsert(st);
        } else if (IsWord(first, "UPDATE")) {
            ParseUpdate(st);
        } else if (IsWord(first, "DELETE")) {
            ParseDelete(st);
        } else if (IsWord(first, "CREATE") || IsWord(first, "ALTER") || IsWord(first, "DROP")) {
            // Data definition is written in SQL both engines read; the catalog rewrites what
            // SQLite lacks (ALTER COLUMN).
            st.kind = Statement::Kind::Passthrough;
            // Starts at the last token's offset and walks back over trailing ";" tokens. For
            // example, with tokens DROP, TABLE, t, ;, and the end token, the walk stops at t, and
            // the text becomes "DROP TABLE t" once trailing spaces are trimmed. This branch
            // returns before FinishStatement, so anything inside the text is passed on unchecked.
            size_t end = tokens_.back().begin;
            for (size_t i = tokens_.size() - 1; i-- > 0;) {
                if (!IsSymbol(tokens_[i], ";")) break;
                end = tokens_[i].begin;
            }
            st.text = std::string(sql_.substr(first.begin, end - first.begin));
            while (!st.text.empty() && std::isspace(static_cast<unsigned char>(st.text.back())))
                st.text.pop_back();
            return st;
        } else {
            RaiseJetError(
                "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
                "'UPDATE'.");
        }
        // Every kind except passthrough must consume all of its tokens; any leftover token is an
        // error.
        FinishStatement();
        return st;
    }

  private:
    // --- tokens -----------------------------------------------------------------------
    const Token& Peek(size_t k = 0) const {
        // Looking past the end returns the last token, so lookahead of any width never reads out
        // of range.
        const size_t i = pos_ + k;
        return i < tokens_.size() ? tokens_[i] : tokens_.back();
    }
    const Token& Next() {
        const Token& t = tokens_[pos_];
        // The cursor stops on the last token, so repeated Next calls at the end keep returning
        // that token instead of advancing.
        if (pos_ + 1 < tokens_.size()) ++pos_;
        return t;
    }
    // Only Word tokens can match a keyword, so a quoted name spelled [Select] is never taken for
    // one.
    static bool IsWord(const Token& t, std::string_view upper) {
        return t.kind == TokenKind::Word && EqualsAsciiNoCase(t.text, upper);
    }
    static bool IsSymbol(const Token& t, std::string_view symbol) {
        return t.kind == TokenKind::Symbol && t.text == symbol;
    }
    bool AcceptWord(std::string_view upper) {
        if (!IsWord(Peek(), upper)) return false;
        Next();
        return true;
    }
    bool AcceptSymbol(std::string_view symbol) {
        if (!IsSymbol(Peek(), symbol)) return false;
        Next();
        return true;
    }
    // IN is read as an external database path only when a string literal follows it; otherwise IN
    // stays an operator.
    bool AtExternalPath() const {
        return IsWord(Peek(), "IN") && Peek(1).kind == TokenKind::String;
    }
    // A quoted name is accepted whatever its content; a bare word is accepted only when it is not
    // reserved.
    bool IsName(const Token& t) const {
        return (t.kind == TokenKind::Word && !IsReserved(t.text)) ||
               t.kind == TokenKind::QuotedName;
    }

    // --- errors -----------------------------------------------------------------------
    [[noreturn]] void MissingOperator() const {
        // Quotes from the start of the current expression through the end of the current token.
        // For "SELECT a b FROM t" the message quotes 'a b'. The max keeps the length from going
        // negative.
        const size_t end = std::max(Peek().end, exprStart_);
        RaiseMissingOperator(sql_.substr(exprStart_, end - exprStart_));
    }
    [[noreturn]] static void FromError() { RaiseJetError("Syntax error in FROM clause."); }
    [[noreturn]] static void JoinError() { RaiseJetError("Syntax error in JOIN operation."); }

    // The order of the checks matters. A semicolon followed by the end is accepted. A semicolon
    // followed by more text gets "Characters found". Otherwise the leftover text is blamed on FROM
    // if a FROM list or a join was parsed last, and is reported as a missing operator if not.
    void FinishStatement() {
        const bool semicolon = AcceptSymbol(";");
        if (Peek().kind == TokenKind::End) return;
        if (semicolon) RaiseJetError("Characters found after end of SQL statement.");
        if (lastClauseWasFrom_) FromError();
        MissingOperator();
    }

    // --- queries ----------------------------------------------------------------------
    Query ParseQuery() {
        DepthGuard depth(depth_);
        Query q;
        q.cores.push_back(ParseSelectCore(true));
        while (AcceptWord("UNION")) {
            q.unionAll.push_back(AcceptWord("ALL"));
            q.cores.push_back(ParseSelectCore(false));
        }
        if (IsWord(Peek(), "ORDER")) {
            Next();
            if (!AcceptWord("BY")) RaiseJetError("Syntax error in ORDER BY clause.");
            BeginExpression();
            do {
                OrderItem item;
                item.expr = ParseExpression();
                // ASC is optional and only consumed here; the default of descending is left as set
                // in OrderItem.
                if (AcceptWord("DESC"))
                    item.descending = true;
                else
                    AcceptWord("ASC");
                q.orderBy.push_back(std::move(item));
            } while (AcceptSymbol(","));
        }
        return q;
    }

    SelectCore ParseSelectCore(bool allowInto) {
        SelectCore core;
        // Resets the FROM flag so that an error in this core is not blamed on an earlier core's
        // FROM clause.
        if (!AcceptWord("SELECT")) MissingOperator();
        lastClauseWasFrom_ = false;
        // The loop takes ALL, DISTINCT, DISTINCTROW and TOP in any order and any number of times;
        // it stops at the first other token.
        while (true) {
            if (AcceptWord("ALL")) continue;
            if (AcceptWord("DISTINCT")) {
                core.distinct = true;
                continue;
            }
            if (AcceptWord("DISTINCTROW")) {
                core.distinctRow = true;
                continue;
            }
            if (IsWord(Peek(), "TOP")) {
                Next();
                const Token& n = Next();
                // TOP accepts only a number made of digits alone, so "TOP 1.5" is refused. strtoll
                // clamps a digit string too large for long long to LLONG_MAX.
                if (n.kind != TokenKind::Number ||
                    n.text.find_first_not_of("0123456789") != std::string::npos)
                    RaiseJetError(
                        "The SELECT statement includes a reserved word or an argument "
                        "name that is misspelled or missing, or the punctuation is "
                        "incorrect.");
                core.top = std::strtoll(n.text.c_str(), nullptr, 10);
                // PERCENT is recognised only to be refused, so it is never consumed.
                if (IsWord(Peek(), "PERCENT")) RaiseJetError("TOP n PERCENT is not supported.");
                continue;
            }
            break;
        }
        BeginExpression();
        do {
            SelectItem item;
            // Only a bare "*" becomes a Star item and it takes no alias; a qualified form such as
            // "t.*" goes through ParseExpression and ParseColumn.
            if (IsSymbol(Peek(), "*")) {
                Next();
                item.expr = std::make_unique<Expr>();
                item.expr->kind = Expr::Kind::Star;
            } else {
                item.expr = ParseExpression();
                if (AcceptWord("AS")) {
                    // After AS, any word is accepted, reserved ones included. Without AS no alias
                    // is read, so the second word of "SELECT a b" is left for FinishStatement to
                    // reject.
                    if (Peek().kind != TokenKind::Word && Peek().kind != TokenKind::QuotedName)
                        MissingOperator();
                    item.alias = Next().text;
                }
            }
            core.items.push_back(std::move(item));
        } while (AcceptSymbol(","));
        // A later UNION core that uses INTO gets a missing-operator error.
        if (IsWord(Peek(), "INTO")) {
            if (!allowInto) MissingOperator();
            Next();
            if (!IsName(Peek())) RaiseJetError("Syntax error in SELECT INTO statement.");
            IntoTarget target;
            target.table = Next().text;
            target.externalPath = ParseExternalPath();
            core.into = std::move(target);
        }
        // The clauses are read in a fixed order: FROM, WHERE, GROUP BY, HAVING, then WITH
        // OWNERACCESS OPTION. A clause out of that order is left unconsumed and rejected later.
        if (AcceptWord("FROM")) core.from = ParseFromClause();
        if (AcceptWord("WHERE")) {
            BeginExpression();
            core.where = ParseExpression();
        }
        if (IsWord(Peek(), "GROUP")) {
            Next();
            if (!AcceptWord("BY")) RaiseJetError("Syntax error in GROUP BY clause.");
            BeginExpression();
            do core.groupBy.push_back(ParseExpression());
            while (AcceptSymbol(","));
        }
        if (AcceptWord("HAVING")) {
            BeginExpression();
            core.having = ParseExpression();
        }
        // WITH OWNERACCESS OPTION is checked and consumed but stored nowhere in the tree.
        if (IsWord(Peek(), "WITH") && IsWord(Peek(1), "OWNERACCESS")) {
            Next();
            Next();
            if (!AcceptWord("OPTION")) MissingOperator();
        }
        return core;
    }

    // Reads "IN 'path'" for FROM, INTO and INSERT targets alike. An empty path is reported as a
    // FROM clause error whichever of these it follows.
    std::optional<std::string> ParseExternalPath() {
        if (!AtExternalPath()) return std::nullopt;
        Next();
        std::string path = Next().text;
        if (path.empty()) FromError();
        return path;
    }

    // --- FROM -------------------------------------------------------------------------
    FromClause ParseFromClause() {
        FromClause from;
        do from.items.push_back(ParseJoin());
        while (AcceptSymbol(","));
        from.externalPath = ParseExternalPath();
        lastClauseWasFrom_ = true;
        return from;
    }

    // Builds the joins left-deep, so "a JOIN b ON x JOIN c ON y" becomes Join(Join(a,b),c). Every
    // join must have ON, and each join counts one more level of depth because it nests the
    // previous left side.
    TableRefPtr ParseJoin() {
        DepthGuard depth(depth_);
        TableRefPtr left = ParseTablePrimary();
        while (true) {
            std::string type;
            if (IsWord(Peek(), "INNER")) {
                Next();
                type = "INNER";
            } else if (IsWord(Peek(), "LEFT") || IsWord(Peek(), "RIGHT")) {
                // Upper-cases the word, so "left" and "Left" are both stored as "LEFT"; OUTER is
                // optional after either.
                type = AsciiUpper(Next().text);
                AcceptWord("OUTER");
            } else if (IsWord(Peek(), "JOIN")) {
                type = "INNER";
            } else {
                break;
            }
            if (!AcceptWord("JOIN")) JoinError();
            depth.Deeper();
            auto join = std::make_unique<TableRef>();
            join->kind = TableRef::Kind::Join;
            join->joinType = type;
            join->left = std::move(left);
            join->right = ParseTablePrimary();
            if (!AcceptWord("ON")) JoinError();
            BeginExpression();
            join->on = ParseExpression();
            // Set after the ON expression, because BeginExpression cleared the flag; a stray token
            // after the ON condition is then reported as a FROM error.
            lastClauseWasFrom_ = true;
            left = std::move(join);
        }
        return left;
    }

    TableRefPtr ParseTablePrimary() {
        DepthGuard depth(depth_);
        const Token& t = Peek();
        auto ref = std::make_unique<TableRef>();
        // A "(" followed by SELECT opens a derived table, which may take an alias. Any other "("
        // wraps a join chain, or a single table, and takes no alias after the ")".
        if (IsSymbol(t, "(")) {
            Next();
            if (IsWord(Peek(), "SELECT")) {
                ref->kind = TableRef::Kind::Derived;
                ref->query = std::make_unique<Query>(ParseQuery());
                if (!AcceptSymbol(")")) FromError();
                ref->alias = ParseTableAlias();
                return ref;
            }
            TableRefPtr inner = ParseJoin();
            if (!AcceptSymbol(")")) FromError();
            inner->parenthesized = true;
            return inner;
        }
        // The SubqueryOpen and SubqueryClose tokens from the tokenizer mark the other spelling of
        // a derived table; bracketed records that this spelling was used.
        if (t.kind == TokenKind::SubqueryOpen) {
            Next();
            ref->kind = TableRef::Kind::Derived;
            ref->bracketed = true;
            ref->query = std::make_unique<Query>(ParseQuery());
            if (Peek().kind != TokenKind::SubqueryClose) FromError();
            Next();
            ref->alias = ParseTableAlias();
            return ref;
        }
        if (!IsName(t)) FromError();
        ref->kind = TableRef::Kind::Table;
        ref->name = Next().text;
        ref->alias = ParseTableAlias();
        return ref;
    }

    // After AS, any word is taken, reserved ones included. Without AS only a name is taken, so in
    // "FROM t WHERE" the word WHERE is not read as an alias. An empty string means there is no
    // alias.
    std::string ParseTableAlias() {
        if (AcceptWord("AS")) {
            if (Peek().kind != TokenKind::Word && Peek().kind != TokenKind::QuotedName) FromError();
            return Next().text;
        }
        if (IsName(Peek())) return Next().text;
        return {};
    }

    // --- statements -------------------------------------------------------------------
    void ParseTransform(Statement& st) {
        st.kind = Statement::Kind::Transform;
        Next();
        BeginExpression();
        st.transformValue = ParseExpression();
        if (AcceptWord("AS")) {  // a name for the value, which the pivot columns do not use
            if (!IsName(Peek())) RaiseJetError("Syntax error in TRANSFORM statement.");
            Next();
        }
        if (!IsWord(Peek(), "SELECT")) RaiseJetError("Syntax error in TRANSFORM statement.");
        st.query = ParseQuery();
        if (!AcceptWord("PIVOT")) RaiseJetError("Syntax error in TRANSFORM statement.");
        BeginExpression();
        // The pivot is parsed as a full expression, so a list after IN arrives here as an InList
        // node.
        st.pivot = ParseExpression();
        // "PIVOT x IN (a, b)" reads as an IN test: its list is the column headings.
        if (st.pivot->kind == Expr::Kind::InList && !st.pivot->negated) {
            ExprPtr list = std::move(st.pivot);
            st.pivot = std::move(list->args[0]);
            for (size_t i = 1; i < list->args.size(); ++i)
                st.pivotIn.push_back(std::move(list->args[i]));
            st.hasPivotIn = true;
        }
        // These checks run only after the pivot has been parsed. They require exactly one core, a
        // GROUP BY, and no INTO; an ORDER BY is allowed.
        if (st.query.cores.size() != 1 || st.query.cores[0].groupBy.empty() ||
            st.query.cores[0].into)
            RaiseJetError("Syntax error in TRANSFORM statement.");
    }

    void ParseInsert(Statement& st) {
        st.kind = Statement::Kind::Insert;
        Next();
        auto fail = [] { RaiseJetError("Syntax error in INSERT INTO statement."); };
        if (!AcceptWord("INTO") || !IsName(Peek())) fail();
        st.insertTarget.table = Next().text;
        st.insertTarget.externalPath = ParseExternalPath();
        // A "(" followed by SELECT is not read as a column list. That "(" is left in place, and it
        // then matches neither VALUES nor SELECT below.
        if (IsSymbol(Peek(), "(") && !IsWord(Peek(1), "SELECT")) {
            Next();
            do {
                if (!IsName(Peek())) fail();
                st.insertColumns.push_back(Next().text);
            } while (AcceptSymbol(","));
            if (!AcceptSymbol(")")) fail();
        }
        if (AcceptWord("VALUES")) {
            st.insertHasValues = true;
            if (!AcceptSymbol("(")) fail();
            BeginExpression();
            do st.insertValues.push_back(ParseExpression());
            while (AcceptSymbol(","));
            if (!AcceptSymbol(")")) fail();
            // The counts are compared only when columns are listed; without a column list, any
            // number of values passes here.
            if (!st.insertColumns.empty() && st.insertColumns.size() != st.insertValues.size())
                RaiseJetError("Number of query values and destination fields are not the same.");
        } else if (IsWord(Peek(), "SELECT")) {
            st.query = ParseQuery();
        } else {
            fail();
        }
    }

    // The UPDATE source is a single join chain, with no comma list and no IN path. The FROM flag
    // is cleared after SET so that leftovers after the assignments are not blamed on FROM.
    void ParseUpdate(Statement& st) {
        st.kind = Statement::Kind::Update;
        Next();
        auto fail = [] { RaiseJetError("Syntax error in UPDATE statement."); };
        st.updateSource = ParseJoin();
        if (!AcceptWord("SET")) fail();
        lastClauseWasFrom_ = false;
        do {
            Assignment a;
            if (!IsName(Peek())) fail();
            a.column = Next().text;
            // For "t.col = ..." the first name moves into qualifier; only one dot is accepted. An
            // unquoted reserved word cannot be a target.
            if (AcceptSymbol(".")) {
                if (!IsName(Peek())) fail();
                a.qualifier = std::move(a.column);
                a.column = Next().text;
            }
            if (!AcceptSymbol("=")) fail();
            BeginExpression();
            a.value = ParseExpression();
            st.assignments.push_back(std::move(a));
        } while (AcceptSymbol(","));
        if (AcceptWord("WHERE")) {
            BeginExpression();
            st.where = ParseExpression();
        }
    }

    // Accepts DELETE, DELETE *, or DELETE t.* before FROM. deleteTarget is set only in the t.*
    // form; "DELETE t FROM" fails because FROM is expected right after t.
    void ParseDelete(Statement& st) {
        st.kind = Statement::Kind::Delete;
        Next();
        if (AcceptSymbol("*")) {
        } else if (IsName(Peek()) && IsSymbol(Peek(1), ".") && IsSymbol(Peek(2), "*")) {
            st.deleteTarget = Next().text;
            Next();
            Next();
        }
        if (!AcceptWord("FROM")) RaiseJetError("Syntax error in DELETE statement.");
        st.deleteFrom = ParseFromClause();
        if (AcceptWord("WHERE")) {
            BeginExpression();
            st.where = ParseExpression();
        }
    }

    // --- expressions ------------------------------------------------------------------
    void BeginExpression() {
        exprStart_ = Peek().begin;
        lastClauseWasFrom_ = false;
    }

    static ExprPtr Make(Expr::Kind kind) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        return e;
    }
    static ExprPtr Binary(std::string op, ExprPtr l, ExprPtr r) {
        auto e = Make(Expr::Kind::Binary);
        e->op = std::move(op);
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }
    static ExprPtr Unary(std::string op, ExprPtr operand) {
        auto e = Make(Expr::Kind::Unary);
        e->op = std::move(op);
        e->args.push_back(std::move(operand));
        return e;
    }

    // From loosest to tightest binding: OR, AND, NOT, then comparisons with LIKE, BETWEEN, IN and
    // IS, then &, then + and -, MOD, \, * and /, a prefix sign, ^, and primaries. Each binary loop
    // is left-associative, so "a-b-c" is (a-b)-c.
    ExprPtr ParseExpression() { return ParseOr(); }

    ExprPtr ParseOr() {
        DepthGuard depth(depth_);
        ExprPtr l = ParseAnd();
        while (AcceptWord("OR")) {
            depth.Deeper();
            l = Binary("OR", std::move(l), ParseAnd());
        }
        return l;
    }
    ExprPtr ParseAnd() {
        DepthGuard depth(depth_);
        ExprPtr l = ParseNot();
        while (AcceptWord("AND")) {
            depth.Deeper();
            l = Binary("AND", std::move(l), ParseNot());
        }
        return l;
    }
    ExprPtr ParseNot() {
        // NOT is a prefix that recurses, so "NOT NOT a" nests twice. It binds looser than
        // comparisons, so "NOT a = b" is NOT (a = b).
        if (AcceptWord("NOT")) {
            DepthGuard depth(depth_);
            return Unary("NOT", ParseNot());
        }
        return ParseComparison();
    }
    // Comparisons chain left-to-right, so "a = b = c" is (a = b) = c. Every pass of the loop
    // counts a level, the final breaking pass included.
    ExprPtr ParseComparison() {
        DepthGuard depth(depth_);
        ExprPtr l = ParseConcat();
        while (true) {
            depth.Deeper();
            const Token& t = Peek();
            if (t.kind == TokenKind::Symbol &&
                (t.text == "=" || t.text == "<>" || t.text == "<" || t.text == ">" ||
                 t.text == "<=" || t.text == ">=")) {
                std::string op = Next().text;
                l = Binary(std::move(op), std::move(l), ParseConcat());
                continue;
            }
            bool negated = false;
            // NOT is taken as a negation of the following operator only before LIKE, BETWEEN or
            // "IN (". Any other NOT here is left unconsumed and ends the comparison.
            if (IsWord(t, "NOT") && (IsWord(Peek(1), "LIKE") || IsWord(Peek(1), "BETWEEN") ||
                                     (IsWord(Peek(1), "IN") && IsSymbol(Peek(2), "(")))) {
                Next();
                negated = true;
            }
            const Token& k = Peek();
            if (IsWord(k, "LIKE")) {
                Next();
                auto e = Make(Expr::Kind::Like);
                e->negated = negated;
                e->args.push_back(std::move(l));
                e->args.push_back(ParseConcat());
                l = std::move(e);
            } else if (IsWord(k, "BETWEEN")) {
                Next();
                auto e = Make(Expr::Kind::Between);
                e->negated = negated;
                e->args.push_back(std::move(l));
                // The low bound is parsed by ParseConcat, which stops at AND. So "x BETWEEN 1 AND
                // 5 AND y" gives Between(x,1,5), and ParseAnd then joins it with y.
                e->args.push_back(ParseConcat());
                if (!AcceptWord("AND")) MissingOperator();
                e->args.push_back(ParseConcat());
                l = std::move(e);
            } else if (IsWord(k, "IN") && IsSymbol(Peek(1), "(")) {
                Next();
                Next();
                if (IsWord(Peek(), "SELECT")) {
                    auto e = Make(Expr::Kind::InQuery);
                    e->negated = negated;
                    e->args.push_back(std::move(l));
                    e->query = std::make_unique<Query>(ParseQuery());
                    l = std::move(e);
                } else {
                    auto e = Make(Expr::Kind::InList);
                    e->negated = negated;
                    e->args.push_back(std::move(l));
                    do e->args.push_back(ParseExpression());
                    while (AcceptSymbol(","));
                    l = std::move(e);
                }
                // The same closing ")" check covers both the subquery form and the list form.
                if (!AcceptSymbol(")")) MissingOperator();
            } else if (IsWord(k, "IS")) {
                Next();
                auto e = Make(Expr::Kind::IsNull);
                // Only IS NULL and IS NOT NULL are accepted; IS followed by anything else gets a
                // missing-operator error.
                e->negated = AcceptWord("NOT");
                if (!AcceptWord("NULL")) MissingOperator();
                e->args.push_back(std::move(l));
                l = std::move(e);
            } else {
                break;
            }
        }
        return l;
    }
    // & binds looser than + and -, so "a & b + c" is a & (b + c).
    ExprPtr ParseConcat() {
        DepthGuard depth(depth_);
        ExprPtr l = ParseAdditive();
        while (AcceptSymbol("&")) {
            depth.Deeper();
            l = Binary("&", std::move(l), ParseAdditive());
        }
        return l;
    }
    ExprPtr ParseAdditive() {
        DepthGuard depth(depth_);
        ExprPtr l = ParseMod();
        while (IsSymbol(Peek(), "+") || IsSymbol(Peek(), "-")) {
            depth.Deeper();
            std::string op = Next().text;
            l = Binary(std::move(op), std::move(l), ParseMod());
        }
        return l;
    }
    ExprPtr ParseMod() {
        DepthGuard depth(depth_);
        ExprPtr l = ParseIntegerDivision();
        while (AcceptWord("MOD")) {
            depth.Deeper();
            l = Binary("MOD", std::move(l), ParseIntegerDivision());
        }
        return l;
    }
    ExprPtr ParseIntegerDivision() {
        DepthGuard depth(depth_);
        ExprPtr l = ParseMultiplicative();
        while (AcceptSymbol("\\")) {
            depth.Deeper();
            l = Binary("\\", std::move(l), ParseMultiplicative());
        }
        return l;
    }
    ExprPtr ParseMultiplicative() {
        DepthGuard depth(depth_);
        ExprPtr l = ParseUnary();
        while (IsSymbol(Peek(), "*") || IsSymbol(Peek(), "/")) {
            depth.Deeper();
            std::string op = Next().text;
            l = Binary(std::move(op), std::move(l), ParseUnary());
        }
        return l;
    }
    // A prefix sign binds looser than ^. So "-2^2" is -(2^2), which is -4, and "--a" nests two
    // Unary nodes.
    ExprPtr ParseUnary() {
        if (IsSymbol(Peek(), "-") || IsSymbol(Peek(), "+")) {
            DepthGuard depth(depth_);
            std::string op = Next().text;
            return Unary(std::move(op), ParseUnary());
        }
        return ParsePower();
    }
    // ^ is left-associative, so "2^3^2" is (2^3)^2, which is 64. The right operand may carry one
    // leading minus, as in "2^-1", but not a plus.
    ExprPtr ParsePower() {
        DepthGuard depth(depth_);
        ExprPtr l = ParsePrimary();
        while (AcceptSymbol("^")) {
            depth.Deeper();
            ExprPtr r;
            if (AcceptSymbol("-"))
                r = Unary("-", ParsePrimary());
            else
                r = ParsePrimary();
            l = Binary("^", std::move(l), std::move(r));
        }
        return l;
    }

    // Literal tokens keep their source text. A Date node also copies the value the tokenizer
    // already parsed. A parameter becomes a Parameter node that has no text.
    ExprPtr ParsePrimary() {
        const Token& t = Peek();
        switch (t.kind) {
            case TokenKind::Number: {
                auto e = Make(Expr::Kind::Number);
                e->text = Next().text;
                return e;
            }
            case TokenKind::String: {
                auto e = Make(Expr::Kind::String);
                e->text = Next().text;
                return e;
            }
            case TokenKind::Date: {
                auto e = Make(Expr::Kind::Date);
                e->date = t.date;
                e->text = Next().text;
                return e;
            }
            case TokenKind::Parameter:
                Next();
                return Make(Expr::Kind::Parameter);
            case TokenKind::Symbol:
                // Parentheses around an expression leave no node of their own; "(SELECT ...)"
                // becomes a Subquery node.
                if (t.text == "(") {
                    Next();
                    if (IsWord(Peek(), "SELECT")) {
                        auto e = Make(Expr::Kind::Subquery);
                        e->query = std::make_unique<Query>(ParseQuery());
                        if (!AcceptSymbol(")")) MissingOperator();
                        return e;
                    }
                    ExprPtr inner = ParseExpression();
                    if (!AcceptSymbol(")")) MissingOperator();
                    return inner;
                }
                // MissingOperator does not return, so control never falls through into the
                // QuotedName case.
                MissingOperator();
            case TokenKind::QuotedName:
                return ParseColumn();
            case TokenKind::Word:
                break;
            default:
                MissingOperator();
        }
        // The words NULL, TRUE and FALSE become literal nodes; they are checked before a function
        // call is tried.
        for (auto [word, kind] :
             {std::pair{"NULL", Expr::Kind::Null}, std::pair{"TRUE", Expr::Kind::True},
              std::pair{"FALSE", Expr::Kind::False}}) {
            if (IsWord(t, word)) {
                Next();
                return Make(kind);
            }
        }
        // EXISTS must be followed directly by "(SELECT".
        if (IsWord(t, "EXISTS")) {
            Next();
            if (!AcceptSymbol("(") || !IsWord(Peek(), "SELECT")) MissingOperator();
            auto e = Make(Expr::Kind::Exists);
            e->query = std::make_unique<Query>(ParseQuery());
            if (!AcceptSymbol(")")) MissingOperator();
            return e;
        }
        // A word followed by "(" is a function call unless the word is reserved. LEFT and RIGHT
        // are exempt, so "Left(x, 2)" is a call even though LEFT is also a join word. A lone "*"
        // argument, as in Count(*), becomes a Star node, and "f()" has no arguments.
        if (IsSymbol(Peek(1), "(") &&
            (!IsReserved(t.text) || IsWord(t, "LEFT") || IsWord(t, "RIGHT"))) {
            auto e = Make(Expr::Kind::Call);
            e->text = Next().text;
            Next();
            if (!AcceptSymbol(")")) {
                if (IsSymbol(Peek(), "*") && IsSymbol(Peek(1), ")")) {
                    Next();
                    e->args.push_back(Make(Expr::Kind::Star));
                } else {
                    do e->args.push_back(ParseExpression());
                    while (AcceptSymbol(","));
                }
                if (!AcceptSymbol(")")) MissingOperator();
            }
            return e;
        }
        // A reserved word that reaches this point, such as FROM in an expression, is a missing
        // operator.
        if (IsReserved(t.text)) MissingOperator();
        return ParseColumn();
    }

    // Reads a name, "q.name" or "q.*", and moves the first name into qualifier. Only one dot is
    // read, so in "a.b.c" the ".c" is left over. Any word, reserved ones included, may follow the
    // dot.
    ExprPtr ParseColumn() {
        auto e = Make(Expr::Kind::Column);
        e->text = Next().text;
        if (AcceptSymbol(".")) {
            e->qualifier = std::move(e->text);
            if (AcceptSymbol("*")) {
                e->text = "*";
            } else {
                if (Peek().kind != TokenKind::Word && Peek().kind != TokenKind::QuotedName)
                    MissingOperator();
                e->text = Next().text;
            }
        }
        return e;
    }

    // The view points into the caller's text and is used only while the parser lives inside Parse;
    // token offsets index into it.
    std::string_view sql_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    // exprStart_ is the byte offset into sql_ where the current expression began, as set by
    // BeginExpression.
    size_t exprStart_ = 0;
    // True while the most recent construct was a FROM list or a join; it chooses between a FROM
    // error and a missing-operator error for leftover text.
    bool lastClauseWasFrom_ = false;
    // The nesting level that DepthGuard instances share across all recursive calls.
    int depth_ = 0;
};

}  // namespace

// Each call builds a fresh parser, so no state carries over between statements. Errors leave here
// as the raised Jet errors.
Statement Parse(std::string_view sql) {
    return Parser(sql).ParseStatement();
}

}  // namespace ado::jet_sql
