#include "platform/ado/criteria.h"

#include <cctype>
#include <cstdio>

#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/strings.h"

namespace ado {

namespace {

using automation::Variant;
using automation::VarType;

[[noreturn]] void Malformed() {
    RaiseAdoError(errors::kInvalidArgument);
}

struct Token {
    enum Kind { Name, Number, Text, Date, Op, Open, Close, End } kind = End;
    std::string text;
};

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    auto isNameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '(') {
            out.push_back({Token::Open, "("});
            ++i;
        } else if (c == ')') {
            out.push_back({Token::Close, ")"});
            ++i;
        } else if (c == '[') {
            size_t j = s.find(']', i + 1);
            if (j == std::string_view::npos) Malformed();
            out.push_back({Token::Name, std::string(s.substr(i + 1, j - i - 1))});
            i = j + 1;
        } else if (c == '\'' || c == '"') {
            std::string text;
            if (!ReadQuotedText(s, i, text)) Malformed();
            out.push_back({Token::Text, text});
        } else if (c == '#') {
            size_t j = s.find('#', i + 1);
            if (j == std::string_view::npos) Malformed();
            out.push_back({Token::Date, std::string(s.substr(i + 1, j - i - 1))});
            i = j + 1;
        } else if (c == '<' || c == '>' || c == '=') {
            std::string op(1, c);
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) {
                op += s[i + 1];
            }
            out.push_back({Token::Op, op});
            i += op.size();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                   ((c == '-' || c == '+') && i + 1 < s.size() &&
                    (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '.'))) {
            size_t j = i + 1;
            while (j < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.' ||
                    ((s[j] == '-' || s[j] == '+') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
                ++j;
            out.push_back({Token::Number, std::string(s.substr(i, j - i))});
            i = j;
        } else if (isNameChar(c)) {
            size_t j = i;
            while (j < s.size() && isNameChar(s[j])) ++j;
            out.push_back({Token::Name, std::string(s.substr(i, j - i))});
            i = j;
        } else {
            Malformed();
        }
    }
    out.push_back({Token::End, {}});
    return out;
}

bool IsWord(const Token& t, std::string_view word) {
    return t.kind == Token::Name && automation::EqualsText(t.text, word);
}

// A #date# literal: "/" reads month first, "." and "-" day first.
bool ParseCriteriaDate(const std::string& text, double& out) {
    std::string t = automation::Trim(text);
    if (t.find('/') != std::string::npos) {
        int m = 0, d = 0, y = 0, h = 0, n = 0, sec = 0;
        char tail[4] = {};
        int got = std::sscanf(t.c_str(), "%d/%d/%d %d:%d:%d%3s", &m, &d, &y, &h, &n, &sec, tail);
        if (got != 3 && got != 5 && got != 6) return false;
        if (m < 1 || m > 12 || d < 1 || d > 31 || y < 100 || y > 9999 || h > 23 || n > 59 ||
            sec > 59 || h < 0 || n < 0 || sec < 0)
            return false;
        try {
            automation::OleDate date = automation::FromParts({y, m, d, h, n, sec});
            if (automation::ToParts(date).day != d) return false;
            out = date.value;
            return true;
        } catch (const automation::AutomationError&) {
            return false;
        }
    }
    automation::OleDate date;
    if (!automation::ParseDateText(t, date)) return false;
    out = date.value;
    return true;
}

// Case-insensitive match of `text` against `pattern`, where % and * match any run.
bool LikeMatch(std::u32string_view text, std::u32string_view pattern) {
    size_t t = 0, p = 0, starP = std::u32string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == U'%' || pattern[p] == U'*')) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP != std::u32string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == U'%' || pattern[p] == U'*')) ++p;
    return p == pattern.size();
}

template <class T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool Holds(int order, int op) {
    switch (op) {
        case 0:
            return order == 0;
        case 1:
            return order != 0;
        case 2:
            return order < 0;
        case 3:
            return order > 0;
        case 4:
            return order <= 0;
        case 5:
            return order >= 0;
    }
    return false;
}

}  // namespace

Criteria Criteria::Parse(std::string_view text,
                         const std::function<int32_t(std::string_view)>& fieldIndex,
                         bool singleClause) {
    std::vector<Token> tokens = Tokenize(text);
    size_t i = 0;

    std::function<Node()> parseGroup;
    auto parseLiteral = [&]() {
        Literal lit;
        const Token& t = tokens[i];
        switch (t.kind) {
            case Token::Number: {
                if (!automation::ParseNumber(t.text, lit.number)) Malformed();
                lit.kind = Literal::Number;
                lit.text = t.text;
                break;
            }
            case Token::Text:
                lit.kind = Literal::Text;
                lit.text = t.text;
                break;
            case Token::Date:
                if (!ParseCriteriaDate(t.text, lit.number)) Malformed();
                lit.kind = Literal::Date;
                lit.text = t.text;
                break;
            case Token::Name:
                if (IsWord(t, "True") || IsWord(t, "False")) {
                    lit.kind = Literal::Boolean;
                    lit.number = IsWord(t, "True") ? -1 : 0;
                    lit.text = IsWord(t, "True") ? "True" : "False";
                } else if (IsWord(t, "Null")) {
                    lit.kind = Literal::Null;
                } else {
                    Malformed();
                }
                break;
            default:
                Malformed();
        }
        ++i;
        return lit;
    };
    auto parseClause = [&]() {
        Node node;
        if (tokens[i].kind != Token::Name) Malformed();
        node.field = fieldIndex(tokens[i].text);
        ++i;
        const Token& op = tokens[i];
        if (op.kind == Token::Op) {
            static const std::pair<std::string_view, Op> kOps[] = {{"=", Op::Eq},  {"<>", Op::Ne},
                                                                   {"<", Op::Lt},  {">", Op::Gt},
                                                                   {"<=", Op::Le}, {">=", Op::Ge}};
            bool known = false;
            for (const auto& [text, value] : kOps) {
                if (op.text == text) {
                    node.op = value;
                    known = true;
                }
            }
            if (!known) Malformed();
            ++i;
            node.literal = parseLiteral();
        } else if (IsWord(op, "like")) {
            ++i;
            node.op = Op::Like;
            node.literal = parseLiteral();
            if (node.literal.kind != Literal::Text) Malformed();
        } else if (IsWord(op, "is")) {
            ++i;
            node.op = Op::Eq;
            if (IsWord(tokens[i], "not")) {
                node.op = Op::Ne;
                ++i;
            }
            if (!IsWord(tokens[i], "null")) Malformed();
            ++i;
            node.literal.kind = Literal::Null;
        } else {
            Malformed();
        }
        return node;
    };
    parseGroup = [&]() {
        Node group;
        group.group = true;
        for (;;) {
            if (tokens[i].kind == Token::Open) {
                if (singleClause) Malformed();
                ++i;
                group.children.push_back(parseGroup());
                if (tokens[i].kind != Token::Close) Malformed();
                ++i;
            } else {
                group.children.push_back(parseClause());
            }
            if (IsWord(tokens[i], "and") || IsWord(tokens[i], "or")) {
                if (singleClause) Malformed();
                group.orWith.push_back(IsWord(tokens[i], "or"));
                ++i;
                continue;
            }
            return group;
        }
    };
    Criteria criteria;
    criteria.root_ = parseGroup();
    if (tokens[i].kind != Token::End) Malformed();
    return criteria;
}

std::u32string Criteria::Folded(std::string_view s) {
    std::u32string out;
    for (char32_t c : automation::DecodeUtf8(s)) out += automation::ToUpper(c);
    return out;
}

std::vector<Criteria::Equality> Criteria::Equalities() const {
    std::vector<Equality> out;
    for (bool orWith : root_.orWith)
        if (orWith) return {};
    for (const Node& child : root_.children) {
        if (child.group || child.op != Op::Eq) return {};
        const Literal& lit = child.literal;
        if (lit.kind != Literal::Number && lit.kind != Literal::Text) return {};
        out.push_back({child.field, lit.kind == Literal::Text, lit.text, lit.number});
    }
    return out;
}

bool Criteria::Matches(const std::function<Variant(int32_t)>& value) const {
    return Evaluate(root_, value);
}

bool Criteria::Evaluate(const Node& node, const std::function<Variant(int32_t)>& value) {
    if (!node.group) return Compare(value(node.field), node.op, node.literal);
    bool result = Evaluate(node.children[0], value);
    for (size_t k = 1; k < node.children.size(); ++k) {
        bool next = Evaluate(node.children[k], value);
        result = node.orWith[k - 1] ? (result || next) : (result && next);
    }
    return result;
}

bool Criteria::Compare(const Variant& v, Op op, const Literal& literal) {
    bool isNull = v.IsNull() || v.IsEmpty();
    if (literal.kind == Literal::Null) {
        if (op == Op::Eq) return isNull;
        if (op == Op::Ne) return !isNull;
        return false;
    }
    if (isNull) return false;
    int code = static_cast<int>(op);
    if (op == Op::Like) return LikeMatch(Folded(automation::CStr(v)), Folded(literal.text));
    switch (v.Type()) {
        case VarType::String:
            return Holds(Order(Folded(std::get<std::string>(v.Raw())), Folded(literal.text)), code);
        case VarType::Date: {
            double d = 0;
            if (literal.kind == Literal::Text) {
                automation::OleDate parsed;
                if (!automation::ParseDateText(literal.text, parsed)) Malformed();
                d = parsed.value;
            } else {
                d = literal.number;
            }
            return Holds(Order(std::get<automation::OleDate>(v.Raw()).value, d), code);
        }
        case VarType::Object:
            Malformed();
        default: {
            double d = literal.number;
            if (literal.kind == Literal::Text && !automation::ParseNumber(literal.text, d))
                Malformed();
            double mine = v.Type() == VarType::Boolean ? (std::get<bool>(v.Raw()) ? -1.0 : 0.0)
                                                       : automation::CDbl(v);
            return Holds(Order(mine, d), code);
        }
    }
}

}  // namespace ado
