#include "exchange/common/code_lookup.h"

#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "platform/ado/quoted_text.h"

namespace tarvelin {

namespace {

using automation::Variant;

// Prepared on the thread's connection, kept for the look-up's life and bound per code.
ado::Statement Prepare(const std::string& sql) {
    return SharedConnection()->PrepareNative(sql);
}

// The first column of the statement's first row as a Long; `none` without a row or
// when it is Null.
int32_t FirstId(ado::Statement& statement, int32_t none) {
    int32_t id = none;
    if (statement.Step() && !statement.IsNull(0)) id = static_cast<int32_t>(statement.Integer(0));
    statement.Reset();
    return id;
}

}  // namespace

CodeLookup::CodeLookup(const std::string& table, const std::string& idField,
                       const std::string& codeField)
    : statement_(Prepare("SELECT " + ado::QuoteIdentifier(idField) + " FROM " +
                         ado::QuoteIdentifier(table) + " WHERE " + ado::QuoteIdentifier(codeField) +
                         " = ?")) {}

int32_t CodeLookup::operator()(const std::string& code) {
    statement_.Reset();  // a failed step leaves the statement to be reset before a bind
    statement_.Bind(1, Variant(code));
    return FirstId(statement_, 0);
}

WardLookup::WardLookup(int32_t IdSpital, const std::string& column)
    : IdSpital_(IdSpital),
      statement_(Prepare("SELECT " + ado::QuoteIdentifier(column) +
                         " FROM Lista_Sectii___Filtrat WHERE IdSpital = ? AND "
                         "CodSectie = ? AND NumarSectie = ?")) {}

int32_t WardLookup::operator()(const std::string& CodSectie, int32_t NumarSectie, int32_t none) {
    statement_.Reset();
    statement_.BindAll({Variant(IdSpital_), Variant(CodSectie), Variant(NumarSectie)});
    return FirstId(statement_, none);
}

}  // namespace tarvelin
