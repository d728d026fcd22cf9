// A class's field table is the one place a field is stated: the lists a class keeps beside
// it (the required rules' order, the history's order, its own-row statement) are checked
// against it, and a rule that several lets check is stated once with the fields it reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "business/pattern_test_classes.h"
#include "business/stored_columns_test_util.h"
#include "core/global_bl.h"
#include "platform/ado/provider_error.h"
#include "testing/automation_error_test_util.h"
#include "testing/shared_database_fixture.h"

namespace pattern_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct ProbaFields {
    int32_t A;
    int32_t B;
    std::string C;
};
using T = FieldTable<ProbaFields>;

constexpr std::string_view kA = "A trebuie completat.";
constexpr std::string_view kB = "B trebuie completat.";
constexpr std::string_view kAB = "A nu poate depasi B.";
constexpr std::array<std::string_view, 2> kOrder = {kA, kB};

// Fields A and B, each a required choice, C a logged text; `change` then says one thing
// wrong (or nothing).
T Described(const std::function<void(T&)>& change) {
    using D = ProbaFields;
    T t;
    t.className = "Proba";
    t.Field("A", &D::A).Blank(-1).RequiredChoice(kA).Logged(tarvelin::HistoryKind::Plain);
    t.Field("B", &D::B).Blank(-1).RequiredChoice(kB);
    t.Field("C", &D::C).Logged(tarvelin::HistoryKind::Text);
    t.RequiredOrder(kOrder);
    change(t);
    t.Complete();
    return t;
}

std::string Refusal(const std::function<void(T&)>& change) {
    try {
        Described(change);
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "built";
}

TEST(FieldTableTest, AListBesideTheTableThatDisagreesWithItFailsNamingClassAndField) {
    using D = ProbaFields;
    EXPECT_EQ(Refusal([](T&) {}), "built");
    EXPECT_EQ(Refusal([](T& t) { t.Named("A").Resets("B", -1); }), "built");
    struct Case {
        const char* what;
        std::function<void(T&)> change;
        std::string message;
    };
    static constexpr std::array<std::string_view, 1> kOnlyA = {kA};
    static constexpr std::array<std::string_view, 3> kUnknown = {kA, kB, "Nimic."};
    const Case cases[] = {
        {"a required choice left out of the order", [](T& t) { t.RequiredOrder(kOnlyA); },
         "Proba: the required rule of B (\"B trebuie completat.\") is missing from the required "
         "order"},
        {"the order naming a rule nobody declares", [](T& t) { t.RequiredOrder(kUnknown); },
         "Proba: the required order names \"Nimic.\", which no field and not the class "
         "declares as required"},
        {"a logged field left out of the history order", [](T& t) { t.HistoryOrder({"A"}); },
         "Proba: the logged field C is missing from the history order"},
        {"the history order naming a field not logged",
         [](T& t) {
             t.HistoryOrder({"A", "B", "C"});
         },
         "Proba: the history order names B, which is not logged"},
        {"one rule stated under two fields",
         [](T& t) {
             t.Named("A").Rule(kAB, [](const D& d) { return d.A > d.B; });
             t.Named("B").Rule(kAB, [](const D& d) { return d.A > d.B; });
         },
         "Proba: the rule \"A nu poate depasi B.\" is stated under A and under B: state it "
         "once with the fields it reads"},
        {"a field resetting one declared before it", [](T& t) { t.Named("B").Resets("A", -1); },
         "Proba: the let of B resets A, which is declared before it: declare B first"},
        {"an own-row statement without its table",
         [](T& t) { t.ownRowSql = "SELECT a.A FROM Proba a WHERE a.A=?"; },
         "Proba: the own-row query names no table"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.change), c.message) << c.what;
}

TEST(FieldTableTest, ARuleStatedOnceIsCheckedByTheLetOfEachFieldItReads) {
    using D = ProbaFields;
    const T t = Described([](T& t) {
        t.Named("C").Rule("C prea lung.", [](const D& d) { return d.C.size() > 3; });
        t.Rule(kAB, [](const D& d) { return d.A > d.B; }).Reads({"A", "B"});
    });
    const auto texts = [&](std::string_view field) {
        std::vector<std::string_view> rules;
        for (const auto& rule : t.At(t.IndexOf(field)).rules) rules.push_back(rule.text);
        return rules;
    };
    // The field's own rule first, then the table's.
    EXPECT_THAT(texts("A"), ElementsAre(kA, kAB));
    EXPECT_THAT(texts("B"), ElementsAre(kB, kAB));
    EXPECT_THAT(texts("C"), ElementsAre("C prea lung."));
    // Reset by ReSetBrokenRule: the required order alone.
    std::vector<std::string_view> reset;
    for (const auto& [text, hash] : t.ResetRules()) reset.push_back(text);
    EXPECT_THAT(reset, ElementsAre(kA, kB));
}

// A row whose setter's field the table lacks.
struct NotaFields {
    int32_t IdNota = 0;
    int32_t Valoare = 0;
    int32_t Uitata = 0;
};
class Nota : public tarvelin::EditableRow<Nota, NotaFields> {
  public:
    static void Describe(FieldTable<NotaFields>& t) {
        t.className = "Nota";
        t.Field("IdNota", &NotaFields::IdNota, FieldKind::ReadOnly);
        t.Field("Valoare", &NotaFields::Valoare);
        t.Identifier("IdNota");
    }
    void Valoare(int32_t value) { Let(&Data::Valoare, value); }
    void Uitata(int32_t value) { Let(&Data::Uitata, value); }
};

TEST(FieldTableTest, ASetterWhoseFieldTheTableLacksFailsNamingTheClass) {
    Nota n;
    n.Valoare(3);
    EXPECT_TRUE(n.IsDirty());
    try {
        n.Uitata(4);
        ADD_FAILURE() << "stored without its field";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Nota: a setter's member is described by no field of the table");
    }
}

// The unit with an own-row statement that lacks one of its stored columns.
class UnitateFaraCui : public tarvelin::EditableHeader<UnitateFaraCui, UnitateFields,
                                                       tarvelin::ListCollection<UnitateFaraCui>> {
  public:
    static void Describe(FieldTable<UnitateFields>& t) {
        Unitate::Describe(t);
        t.className = "UnitateFaraCui";
        t.ownRowSql =
            "SELECT a.IdUnitate, a.Cod, a.Denumire, a.IdJudet, a.NumarPaturi, a.IsPublic, "
            "a.Implicit FROM Unitate a WHERE a.IdUnitate=?";
    }
    void Cod(const std::string& value) { Let(&Data::Cod, value); }
};

class StoredColumnsTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        for (const char* sql : kTables) Exec(sql);
    }
};

// A column stored by a field but missing from the own-row statement or from the table is
// named with its class.
TEST_F(StoredColumnsTest, AColumnMissingFromTheStatementOrTheTableIsNamed) {
    auto& connection = *tarvelin::SharedConnection();
    EXPECT_THAT(test_support::StoredColumnProblems(Unitate::Particulars(), connection),
                ::testing::IsEmpty());
    FieldTable<UnitateFields> t;
    Unitate::Describe(t);
    t.Field("Lipsa", &UnitateFields::Denumire).Stored("Lipsa");
    t.Complete();
    EXPECT_THAT(test_support::StoredColumnProblems(t, connection),
                ElementsAre("Unitate: column Lipsa is missing from the own-row statement",
                            "Unitate: column Lipsa is missing from table Unitate"));
    // A column added to the statement without its field.
    FieldTable<UnitateFields> u;
    Unitate::Describe(u);
    const std::string sql = "SELECT a.IdUnitate, a.Cod, a.Noua FROM Unitate a WHERE a.IdUnitate=?";
    u.ownRowSql = sql;
    const auto problems = test_support::StoredColumnProblems(u, connection);
    EXPECT_THAT(problems, ::testing::Contains("Unitate: column Noua of the own-row statement is "
                                              "stored by no field"));

    // A save through a statement without one of the columns names them too.
    UnitateFaraCui unit;
    unit.Cod("U1");
    const test_support::Raised e = test_support::RaisedBy([&] { unit.Save(); });
    EXPECT_EQ(e.number, ado::errors::kItemNotFound);
    EXPECT_EQ(e.description, "UnitateFaraCui.Save: the own-row query has no column CUI");
    EXPECT_EQ(CountOf("Unitate"), 0);
}

}  // namespace
}  // namespace pattern_test
