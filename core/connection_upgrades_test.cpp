// The reference-data upgrades and the schema upgrade operations.
#include "core/core_test_fixture.h"
#include "platform/adox/catalog.h"

namespace {

using core_test::RaisedBy;

class Upgrades : public core_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ConnectDefault();
    }
    int32_t Count(const std::string& sql) { return automation::CLng(Scalar(sql)); }
    std::string Text(const std::string& sql) {
        const automation::Variant v = Scalar(sql);
        return v.IsNull() ? "<Null>" : v.ToString();
    }
    // Every row of a table as one text, to compare before and after.
    std::string Dump(const std::string& sql) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(sql, db->Open());
        return rs->Eof() ? "" : rs->GetString(ado::adClipString, -1, "|", "\n", "<Null>");
    }
};

TEST_F(Upgrades, CategoriesOnAnEmptyTableThenUnchangedOnASecondRun) {
    EXPECT_TRUE(connection->CategorieAsigurat_Update());
    EXPECT_EQ(36, Count("SELECT Count(*) FROM Lista_CategorieAsiguratCNAS"));
    EXPECT_EQ("03", Text("SELECT CodCategorieAsigurat FROM Lista_CategorieAsiguratCNAS WHERE "
                         "IdCategorieAsiguratCNAS=1"));
    EXPECT_EQ("12.1", Text("SELECT CodCategorieAsigurat FROM Lista_CategorieAsiguratCNAS WHERE "
                           "IdCategorieAsiguratCNAS=8"));
    // Stored exactly as the list writes it, spelling included.
    const std::string name7 = Text(
        "SELECT DenCategorieAsiguratCNAS FROM Lista_CategorieAsiguratCNAS WHERE "
        "IdCategorieAsiguratCNAS=7");
    EXPECT_NE(std::string::npos, name7.find("completairiie ulterioare"));
    EXPECT_EQ(248, Count("SELECT Max(Len(DenCategorieAsiguratCNAS)) FROM "
                         "Lista_CategorieAsiguratCNAS"));
    const std::string before = Dump("SELECT * FROM Lista_CategorieAsiguratCNAS");
    EXPECT_TRUE(connection->CategorieAsigurat_Update());
    EXPECT_EQ(before, Dump("SELECT * FROM Lista_CategorieAsiguratCNAS"));
}

TEST_F(Upgrades, CategoriesCompleteOnlyRowsWithoutACode) {
    Native(
        "INSERT INTO Lista_CategorieAsiguratCNAS (IdCategorieAsiguratCNAS, CodCategorieAsigurat, "
        "DenCategorieAsiguratCNAS) VALUES (1, '99', 'Alt nume'), (2, NULL, 'Vechi'), "
        "(3, '', 'Vechi'), (4, ' ', 'Blanc'), (40, NULL, 'Peste lista')");
    EXPECT_TRUE(connection->CategorieAsigurat_Update());
    const std::string q =
        "SELECT CodCategorieAsigurat & '/' & DenCategorieAsiguratCNAS FROM "
        "Lista_CategorieAsiguratCNAS WHERE IdCategorieAsiguratCNAS=";
    EXPECT_EQ("99/Alt nume", Text(q + "1"));
    EXPECT_EQ(
        "09/Sot, sotie, parinti fara venituri proprii, aflati in intretinerea unei "
        "persoane asigurate",
        Text(q + "2"));
    EXPECT_EQ("04/Pensionar pentru limita de varsta", Text(q + "3"));
    EXPECT_EQ(" /Blanc", Text(q + "4"));
    EXPECT_EQ("/Peste lista", Text(q + "40"));
    EXPECT_EQ(37, Count("SELECT Count(*) FROM Lista_CategorieAsiguratCNAS"));
}

TEST_F(Upgrades, AFailureHalfWayWritesNothing) {
    // With the unique index, a missing category whose code another row holds is refused.
    Native(
        "INSERT INTO Lista_CategorieAsiguratCNAS (IdCategorieAsiguratCNAS, CodCategorieAsigurat, "
        "DenCategorieAsiguratCNAS) VALUES (50, '35', 'Ocupa codul ultimei categorii')");
    connection->CreateIndexesAdox();
    const std::string before = Dump("SELECT * FROM Lista_CategorieAsiguratCNAS");
    const auto raised = RaisedBy([&] { connection->CategorieAsigurat_Update(); });
    EXPECT_EQ(automation::errors::kProviderError, raised.number);
    EXPECT_NE(std::string::npos, raised.description.find("duplicate values"));
    EXPECT_EQ(raised.description, tarvelin::LastErrorDescription());
    EXPECT_EQ(before, Dump("SELECT * FROM Lista_CategorieAsiguratCNAS"));
    EXPECT_EQ(0, Shared()->TransactionLevel());

    // A trigger refusing service type 20: types 1 to 19 are not kept either.
    Native(
        "CREATE TRIGGER refuz BEFORE INSERT ON Lista_TipServicii WHEN NEW.IdTipServiciu=20 "
        "BEGIN SELECT RAISE(ABORT, 'refuzat'); END");
    EXPECT_EQ("refuzat", RaisedBy([&] { connection->TipServiciu_Update(); }).description);
    EXPECT_EQ(0, Count("SELECT Count(*) FROM Lista_TipServicii"));
}

TEST_F(Upgrades, UpgradesBeforeConnectWriteNothing) {
    connection->Disconnect();
    for (auto upgrade :
         {&tarvelin::Connection::CategorieAsigurat_Update, &tarvelin::Connection::Proceduri_Update,
          &tarvelin::Connection::TipServiciu_Update})
        EXPECT_EQ(ado::errors::kObjectClosed, RaisedBy([&] { ((*connection).*upgrade)(); }).number);
    EXPECT_EQ(0, Count("SELECT Count(*) FROM Lista_TipServicii"));
}

TEST_F(Upgrades, ProceduresGetNewNamesOnlyWhereTheCodeIsPresent) {
    Native(
        "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, DenProcedura, "
        "IdBloc) VALUES (1, 'C00101', 'X1', 'vechi', 7), (2, 'G05004', 'X2', 'vechi', 8), "
        "(3, 'G05004', 'X3', 'al doilea', 8), (4, 'Z99999', 'X4', 'neatins', 9)");
    EXPECT_TRUE(connection->Proceduri_Update());
    EXPECT_EQ(
        "1|C00101|X1|EXAMENUL OFTALMOLOGIC|7\n"
        "2|G05004|X2|SUPORT VENTILATOR CONTINUU > 24 SI < 96|8\n"
        "3|G05004|X3|al doilea|8\n"
        "4|Z99999|X4|neatins|9\n",
        Dump("SELECT IdProcedura, CodProcedura2011, CodProcedura, DenProcedura, IdBloc FROM "
             "Lista_Proceduri ORDER BY IdProcedura"));
    EXPECT_TRUE(connection->Proceduri_Update());
    EXPECT_EQ(4, Count("SELECT Count(*) FROM Lista_Proceduri"));

    Native("DELETE FROM Lista_Proceduri");
    EXPECT_TRUE(connection->Proceduri_Update());
    EXPECT_EQ(0, Count("SELECT Count(*) FROM Lista_Proceduri"));
}

TEST_F(Upgrades, ServiceTypesAddedAndRenamed) {
    Native(
        "INSERT INTO Lista_TipServicii (IdTipServiciu, DenTipServiciu) VALUES (3, 'Radio'), "
        "(32, 'Peste lista')");
    EXPECT_TRUE(connection->TipServiciu_Update());
    EXPECT_EQ(32, Count("SELECT Count(*) FROM Lista_TipServicii"));
    EXPECT_EQ("Radioterapie", Text("SELECT DenTipServiciu FROM Lista_TipServicii WHERE "
                                   "IdTipServiciu=3"));
    EXPECT_EQ("Peste lista", Text("SELECT DenTipServiciu FROM Lista_TipServicii WHERE "
                                  "IdTipServiciu=32"));
    EXPECT_EQ("Radioterapie cu megavoltaj \u2013 cobaltoterapie",
              Text("SELECT DenTipServiciu FROM Lista_TipServicii WHERE IdTipServiciu=26"));
    // Long names are kept whole.
    EXPECT_EQ(414, Count("SELECT Len(DenTipServiciu) FROM Lista_TipServicii WHERE "
                         "IdTipServiciu=20"));
    const std::string before = Dump("SELECT * FROM Lista_TipServicii");
    EXPECT_TRUE(connection->TipServiciu_Update());
    EXPECT_EQ(before, Dump("SELECT * FROM Lista_TipServicii"));
}

TEST_F(Upgrades, CreateIndexesAdox) {
    EXPECT_TRUE(connection->CreateIndexesAdox().IsEmpty());
    adox::Catalog catalog;
    catalog.ActiveConnection(Shared());
    const adox::Index cnp = catalog.Tables("Pacient_Fisa").Indexes("ix_CNP");
    EXPECT_EQ(std::vector<std::string>{"CNP"}, cnp.Columns);
    EXPECT_FALSE(cnp.Unique);
    const adox::Index code =
        catalog.Tables("Lista_CategorieAsiguratCNAS").Indexes("CU_CodCategorieAsigurat");
    EXPECT_EQ(std::vector<std::string>{"CodCategorieAsigurat"}, code.Columns);
    EXPECT_TRUE(code.Unique);
    EXPECT_NO_THROW(connection->CreateIndexesAdox());  // both present: nothing changes
}

TEST_F(Upgrades, CreateIndexesAdoxSkipsAUniqueIndexThatDuplicatesRefuse) {
    Native("INSERT INTO Lista_CategorieAsiguratCNAS (CodCategorieAsigurat) VALUES ('01'), ('01')");
    EXPECT_NO_THROW(connection->CreateIndexesAdox());
    EXPECT_EQ(1, Count("SELECT Count(*) FROM sqlite_master WHERE name='ix_CNP'"));
    EXPECT_EQ(0, Count("SELECT Count(*) FROM sqlite_master WHERE name='CU_CodCategorieAsigurat'"));
}

TEST_F(Upgrades, CreateIndexesAdoxRaisesOnlyForItsFirstSteps) {
    Native("DROP TABLE Lista_CategorieAsiguratCNAS");
    EXPECT_NE(0, RaisedBy([&] { connection->CreateIndexesAdox(); }).number);
    connection->Disconnect();
    EXPECT_NE(0, RaisedBy([&] { connection->CreateIndexesAdox(); }).number);
}

TEST_F(Upgrades, AlterTableStatements) {
    using automation::Variant;
    struct Case {
        const char* verb;
        const char* table;
        const char* column;
        const char* type;
        bool allowNull;
        Variant defaultValue;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"ADD", "T", "C", "TEXT(10)", false, Variant(),
         "ALTER TABLE T ADD COLUMN C TEXT(10) Not Null"},
        {"ADD", "T", "C", "TEXT(10)", false, Variant(int32_t{0}),
         "ALTER TABLE T ADD COLUMN C TEXT(10) Not Null Default 0"},
        {"ADD", "T", "C", "LONG", true, Variant(), "ALTER TABLE T ADD COLUMN C LONG Null"},
        {"ALTER", "T", "C", "TEXT(5)", true, Variant("'a''b'"),
         "ALTER TABLE T ALTER COLUMN C TEXT(5) Null Default 'a''b'"},
        {"ADD", "T", "C", "YESNO", false, Variant(true),
         "ALTER TABLE T ADD COLUMN C YESNO Not Null Default True"},
        {"ADD", "T", "C", "DOUBLE", true, Variant(-1.5),
         "ALTER TABLE T ADD COLUMN C DOUBLE Null Default -1.5"},
        {"ADD", "Lista_Judete", "Creat", "DATETIME", true, Variant("Now()"),
         "ALTER TABLE Lista_Judete ADD COLUMN Creat DATETIME Null Default Now()"},
        {"ADD", "T", "C", "LONG", true, Variant("Date()"), nullptr},
        {"ADD", "T; DROP TABLE X", "C", "LONG", true, Variant(), nullptr},
        {"ADD", "T", "C C", "LONG", true, Variant(), nullptr},
        {"ADD", "T", "C", "LONG Default 1", true, Variant(), nullptr},
        {"ADD", "T", "C", "NOSUCHTYPE", true, Variant(), nullptr},
        {"ADD", "T", "C", "LONG", true, Variant("0; DROP TABLE T"), nullptr},
        {"ADD", "T", "C", "TEXT(5)", true, Variant("'a' || 'b'"), nullptr},
        {"ADD", "T", "C", "LONG", true, Variant(automation::Null), nullptr},
    };
    for (const Case& c : cases) {
        const auto statement = tarvelin::AlterTableStatement(c.verb, c.table, c.column, c.type,
                                                             c.allowNull, c.defaultValue);
        if (c.expected) {
            EXPECT_EQ(c.expected, statement.value_or("<refused>"));
        } else {
            EXPECT_FALSE(statement) << *statement;
        }
    }
}

TEST_F(Upgrades, AddAndAlterFieldRunOrFailSilently) {
    Native("CREATE TABLE T (Id INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT(5) COLLATE NOCASE)");
    Native("INSERT INTO T (A) VALUES ('x')");
    connection->AddField("T", "C", "TEXT(10)", false, automation::Variant(int32_t{0}));
    EXPECT_EQ("0", Text("SELECT C FROM T"));
    connection->AddField("T", "C", "LONG", true);                // exists: silent
    connection->AlterField("T", "Nope", "LONG", true);           // does not exist: silent
    connection->AddField("T; DROP TABLE T", "D", "LONG", true);  // refused before running
    EXPECT_EQ(1, Count("SELECT Count(*) FROM T"));
    connection->AlterField("T", "A", "TEXT(50)", true);
    EXPECT_EQ("x", Text("SELECT A FROM T"));
    connection->AddField("T", "Creat", "DATETIME", true, automation::Variant("Now()"));
    EXPECT_EQ(1, Count("SELECT Count(Creat) FROM T"));
    connection->Disconnect();
    EXPECT_NO_THROW(connection->AddField("T", "E", "LONG", true));  // unopened: silent
}

TEST_F(Upgrades, EditQuery) {
    adox::Catalog catalog;
    catalog.ActiveConnection(Shared());
    catalog.AppendProcedure("qUtilizatori", "SELECT 1");
    connection->EditQuery("qUtilizatori", "SELECT a.DenUtilizator FROM Lista_Utilizatori a");
    EXPECT_EQ("SELECT a.DenUtilizator FROM Lista_Utilizatori a",
              catalog.ProcedureText("qUtilizatori"));
    EXPECT_NE(0, RaisedBy([&] { connection->EditQuery("qNuExista", "SELECT 1"); }).number);
}

}  // namespace
