#include "platform/ado/jet_types.h"

#include <gtest/gtest.h>

#include "platform/ado/sample_schema_test.h"
#include "platform/automation/automation_error.h"

namespace ado {
namespace {

TEST(JetTypesTest, JetColumnTypesBecomeSqliteDefinitions) {
    struct Case {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"TEXT(10)", "TEXT(10) COLLATE NOCASE"},
        {"TEXT(10) Not Null Default 0", "TEXT(10) COLLATE NOCASE NOT NULL DEFAULT '0'"},
        {"text(10) Null Default 'a''b'", "TEXT(10) COLLATE NOCASE DEFAULT 'a''b'"},
        {"TEXT", "TEXT(255) COLLATE NOCASE"},
        {"VARCHAR(40)", "TEXT(40) COLLATE NOCASE"},
        {"MEMO", "LONGTEXT COLLATE NOCASE"},
        {"LONG Not Null Default -1", "LONG NOT NULL DEFAULT -1"},
        {"INTEGER", "LONG"},  // Jet's INTEGER is 32-bit
        {"SHORT", "SHORT"},
        {"BYTE Default 7", "BYTE DEFAULT 7"},
        {"YESNO", "YESNO NOT NULL DEFAULT 0"},
        {"BIT Default True", "YESNO NOT NULL DEFAULT -1"},
        {"YESNO Default 5", "YESNO NOT NULL DEFAULT -1"},
        {"DATETIME Default #1/2/2000#", "DATETIME DEFAULT 36527"},
        {"CURRENCY Default 1.5", "CURRENCY DEFAULT 15000"},
        {"DOUBLE Default 2.5", "DOUBLE DEFAULT 2.5"},
        {"COUNTER", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    };
    for (const Case& c : cases) EXPECT_EQ(SqliteColumnDefinition(c.jet), c.sqlite) << c.jet;

    for (const char* bad :
         {"", "BLOB", "TEXT(0)", "TEXT(300)", "TEXT(10", "LONG Default", "LONG Default x",
          "LONG Not", "LONG Null Not Null", "COUNTER Default 1", "TEXT(10) Default 'x",
          "DATETIME Default #2/30/2000#", "LONG; DROP TABLE T"}) {
        EXPECT_EQ(test::ErrorOf([&] { SqliteColumnDefinition(bad); }).Description(),
                  "Syntax error in field definition.")
            << bad;
    }
}

TEST(JetTypesTest, DeclaredTypesNameTheJetType) {
    struct Case {
        const char* declared;
        JetType type;
        int32_t size;
    } cases[] = {
        {"INTEGER", JetType::Long, 0},      {"LONG", JetType::Long, 0},
        {"SHORT", JetType::Short, 0},       {"BYTE", JetType::Byte, 0},
        {"TEXT(10)", JetType::Text, 10},    {"text (38)", JetType::Text, 38},
        {"LONGTEXT", JetType::Memo, 0},     {"YESNO", JetType::YesNo, 0},
        {"DATETIME", JetType::DateTime, 0}, {"CURRENCY", JetType::Currency, 0},
        {"DOUBLE", JetType::Double, 0},     {"VARCHAR", JetType::Text, 0},
        {"", JetType::Unknown, 0},          {"BLOB", JetType::Unknown, 0},
    };
    for (const Case& c : cases) {
        int32_t size = -1;
        EXPECT_EQ(JetTypeFromDeclared(c.declared, &size), c.type) << c.declared;
        EXPECT_EQ(size, c.size) << c.declared;
    }
}

}  // namespace
}  // namespace ado
