// Connection's schema upgrade: two fixed indexes, column additions and changes, and the
// text of a stored query.
#include <regex>

#include "core/connection.h"
#include "core/global_bl.h"
#include "platform/ado/jet_types.h"
#include "platform/adox/catalog.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

// A table or column name as the schema writes them: nothing that could end the name.
bool IsPlainIdentifier(const std::string& name) {
    static const std::regex form("[A-Za-z_][A-Za-z0-9_]{0,63}");
    return std::regex_match(name, form);
}

// One Jet type name with an optional size: "LONG", "TEXT(10)".
bool IsTypeName(const std::string& type) {
    static const std::regex form(" *[A-Za-z][A-Za-z0-9]* *(\\( *[0-9]{1,5} *\\))? *");
    if (!std::regex_match(type, form)) return false;
    try {
        return ado::ParseJetColumnType(type).type != ado::JetType::Unknown;
    } catch (const automation::AutomationError&) {
        return false;
    }
}

// One literal: a number, a quoted text, True, False, Null or a #date#; or one of the
// clock functions Now() and Date() that Jet's column defaults use.
bool IsLiteral(const std::string& text) {
    static const std::regex form(
        "[+-]?[0-9]+(\\.[0-9]+)?|'([^']|'')*'|\"([^\"]|\"\")*\"|[Tt][Rr][Uu][Ee]|"
        "[Ff][Aa][Ll][Ss][Ee]|[Nn][Uu][Ll][Ll]|#[0-9/: ]+#|([Nn][Oo][Ww]|[Dd][Aa][Tt][Ee])\\(\\)");
    return std::regex_match(text, form);
}

// Runs `step`, ignoring its failure.
template <class Step>
void Silently(Step&& step) {
    try {
        step();
    } catch (const automation::AutomationError&) {
    }
}

}  // namespace

std::optional<std::string> AlterTableStatement(std::string_view verb, const std::string& pTable,
                                               const std::string& pNameField,
                                               const std::string& pTypeField, bool pAllowNull,
                                               const automation::Variant& pDefaultValue) {
    if (!IsPlainIdentifier(pTable) || !IsPlainIdentifier(pNameField) || !IsTypeName(pTypeField))
        return std::nullopt;
    std::string tail = pAllowNull ? " Null" : " Not Null";
    if (!pDefaultValue.IsEmpty()) {
        if (pDefaultValue.IsNull() || pDefaultValue.IsObject()) return std::nullopt;
        const std::string text = pDefaultValue.ToString();
        if (!IsLiteral(text)) return std::nullopt;
        tail += " Default " + text;
    }
    try {
        ado::ParseJetColumnType(pTypeField + tail);
    } catch (const automation::AutomationError&) {
        return std::nullopt;
    }
    return "ALTER TABLE " + pTable + " " + std::string(verb) + " COLUMN " + pNameField + " " +
           pTypeField + tail;
}

automation::Variant Connection::CreateIndexesAdox() {
    adox::Catalog catalog;
    catalog.ActiveConnection(SharedConnection());
    adox::Table sheets = catalog.Tables("Pacient_Fisa");
    adox::Table categories = catalog.Tables("Lista_CategorieAsiguratCNAS");
    // From here on a failure (duplicate codes, say) only skips its index.
    Silently([&] {
        if (!sheets.HasIndex("ix_CNP")) sheets.AppendIndex({"ix_CNP", {"CNP"}, false});
    });
    Silently([&] {
        if (!categories.HasIndex("CU_CodCategorieAsigurat"))
            categories.AppendIndex({"CU_CodCategorieAsigurat", {"CodCategorieAsigurat"}, true});
    });
    return {};
}

void Connection::AlterTable(std::string_view verb, const std::string& pTable,
                            const std::string& pNameField, const std::string& pTypeField,
                            bool pAllowNull, const automation::Variant& pDefaultValue) {
    try {
        const auto statement =
            AlterTableStatement(verb, pTable, pNameField, pTypeField, pAllowNull, pDefaultValue);
        if (statement) SharedConnection()->Execute(*statement);
    } catch (...) {
        // The caller learns nothing of a failure.
    }
}

void Connection::AddField(const std::string& pTable, const std::string& pNameField,
                          const std::string& pTypeField, bool pAllowNull,
                          const automation::Variant& pDefaultValue) {
    AlterTable("ADD", pTable, pNameField, pTypeField, pAllowNull, pDefaultValue);
}

void Connection::AlterField(const std::string& pTable, const std::string& pNameField,
                            const std::string& pTypeField, bool pAllowNull,
                            const automation::Variant& pDefaultValue) {
    AlterTable("ALTER", pTable, pNameField, pTypeField, pAllowNull, pDefaultValue);
}

void Connection::EditQuery(const std::string& pQueryName, const std::string& pQueryText) {
    adox::Catalog catalog;
    catalog.ActiveConnection(SharedConnection());
    catalog.ProcedureText(pQueryName);  // an absent query is raised
    Silently([&] { catalog.ProcedureText(pQueryName, pQueryText); });
}

}  // namespace tarvelin
