/*
 * Checks Recordset against the sample schema that SetUp creates on the fixture's connection, whose
 * Medici table starts with three rows (IdMedic 1 to 3: Alba, Arad, Bacau). The fixture's Open
 * wraps Recordset::Open with a scrollable, writable default, and Names walks forward from the
 * current row, so most tests chain Open, a move or a Filter, and Names. The tests cover typed
 * field values, navigation and its error numbers, writes read back from the database through
 * Scalar, Filter and Find criteria, GetString, disconnection, a connection opened from a string,
 * and bound parameters.
 */
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

#include "platform/ado/provider_error.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/automation/automation_error.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::AutomationError;
using automation::Currency;
using automation::Null;
using automation::OleDate;
using automation::Variant;
namespace aerr = automation::errors;
using test::ErrorOf;
using test::Scalar;

// Ends without a clause so that tests can append ORDER BY or WHERE; its eleven columns cover each
// type the typing test checks.
constexpr const char* kDoctors =
    "SELECT a.IdMedic, a.DenMedic, a.CodParafa, a.IdSpecialitate, a.Activ, a.DataAngajare, "
    "a.Salariu, a.Coef, a.Grad, a.Nivel, a.Note FROM Medici a";

class RecordsetTest : public test_support::DatabaseTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first, since CreateSampleSchema writes through the conn it provides.
        DatabaseTest::SetUp();
        test::CreateSampleSchema(*conn);
    }
    // The defaults are keyset and optimistic, so a plain Open reads every row at Open and can
    // write a single-table query; forward-only, read-only cursors must be asked for.
    std::shared_ptr<Recordset> Open(const std::string& sql, int32_t cursor = adOpenKeyset,
                                    int32_t lock = adLockOptimistic) {
        auto rs = std::make_shared<Recordset>();
        rs->Open(sql, conn, cursor, lock);
        return rs;
    }
    // The doctors' names in the order the recordset passes them from its current row.
    static std::string Names(Recordset& rs) {
        std::string out;
        // Each name ends with a comma, so an empty view gives "", and the recordset is left at
        // EOF: callers move or filter again before reusing it.
        for (; !rs.Eof(); rs.MoveNext()) out += rs.Fields("DenMedic").Value().ToString() + ",";
        return out;
    }
};

// A forward-only, read-only cursor on the application database reads row by row, so these values
// come from the statement's current row.
TEST_F(RecordsetTest, FieldsAreTypedByTheDeclaredColumnType) {
    auto rs =
        Open(std::string(kDoctors) + " ORDER BY a.IdMedic", adOpenForwardOnly, adLockReadOnly);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldCount(), 11);
    EXPECT_EQ(rs->Fields("IdMedic").Value(), Variant(int32_t{1}));
    EXPECT_EQ(rs->Fields("denmedic").Value(), Variant("Alba"));  // names ignore case
    EXPECT_EQ(rs->Fields("Activ").Value(), Variant(true));
    EXPECT_EQ(rs->Fields("DataAngajare").Value(), Variant(OleDate{39876.5}));
    // Currency holds its value times 10000, so 12345678 is 1234.5678; Salariu > 1000 in the filter
    // test relies on this.
    EXPECT_EQ(rs->Fields("Salariu").Value(), Variant(Currency{12345678}));
    EXPECT_EQ(rs->Fields("Coef").Value(), Variant(1.5));
    EXPECT_EQ(rs->Fields("Grad").Value(), Variant(int16_t{3}));
    // Nivel reads as an int16 here, yet assigning 256 to it later raises kOverflow.
    EXPECT_EQ(rs->Fields("Nivel").Value(), Variant(int16_t{200}));
    EXPECT_EQ(rs->Fields("Note").Value(), Variant(Null));
    EXPECT_EQ(rs->Fields(1).Name(), "DenMedic");
    // Converting a Field to a Variant yields its Value.
    Variant viaConversion = rs->Fields(2);
    EXPECT_EQ(viaConversion, Variant("A100"));
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Activ").Value(), Variant(false));
    EXPECT_EQ(rs->Fields("Grad").Value(), Variant(int16_t{-2}));
    EXPECT_EQ(ErrorOf([&] { rs->Fields("Nimic"); }).Number(), errors::kItemNotFound);
    // Index 11 equals FieldCount, one past the last 0-based column.
    EXPECT_EQ(ErrorOf([&] { rs->Fields(11); }).Number(), errors::kItemNotFound);

    // Expressions take the type of their value.
    auto expr = Open("SELECT count(*) AS N, 'x' AS T, 1.5 AS D, Null AS Z FROM Medici a",
                     adOpenForwardOnly, adLockReadOnly);
    // count(*) reads as int32, a literal 1.5 as double and Null as Null, with no declared type
    // behind them.
    EXPECT_EQ(expr->Fields("N").Value(), Variant(int32_t{3}));
    EXPECT_EQ(expr->Fields("T").Value(), Variant("x"));
    EXPECT_EQ(expr->Fields("D").Value(), Variant(1.5));
    EXPECT_EQ(expr->Fields("Z").Value(), Variant(Null));

    // A name given twice finds its first column, in any case; a missing one none.
    auto twice =
        Open("SELECT 1 AS Nume, 2 AS NUME FROM Medici a", adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(twice->Fields("nume").Value(), Variant(int32_t{1}));
    EXPECT_EQ(twice->ColumnIndex("NUME"), 0);
    EXPECT_EQ(twice->ColumnIndex("Prenume"), -1);
    twice->Close();
    // A closed recordset raises kObjectClosed instead of answering -1.
    EXPECT_EQ(ErrorOf([&] { twice->ColumnIndex("Nume"); }).Number(), errors::kObjectClosed);
}

TEST_F(RecordsetTest, NavigatesWithBofEofAndAnExactCount) {
    auto rs = Open(std::string(kDoctors) + " ORDER BY a.IdMedic", adOpenStatic, adLockReadOnly);
    // The static cursor read every row at Open, so the count is exact before any move.
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->Bof());
    rs->MoveLast();
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Bacau"));
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }).Number(), errors::kNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs->Fields("DenMedic").Value(); }).Number(), errors::kNoCurrentRecord);
    rs->MoveFirst();
    // MovePrevious from the first row reaches BOF without error; only moving again from BOF
    // raises.
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(ErrorOf([&] { rs->MovePrevious(); }).Number(), errors::kNoCurrentRecord);
    rs->MoveFirst();
    EXPECT_EQ(Names(*rs), "Alba,Arad,Bacau,");

    // Under the keyset default an empty result sets both BOF and EOF, and MoveFirst and MoveLast
    // raise kNoCurrentRecord.
    auto empty = Open(std::string(kDoctors) + " WHERE a.IdMedic = -1");
    EXPECT_TRUE(empty->Bof());
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(ErrorOf([&] { empty->MoveFirst(); }).Number(), errors::kNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { empty->MoveLast(); }).Number(), errors::kNoCurrentRecord);

    rs->Close();
    EXPECT_EQ(rs->State(), adStateClosed);
    // A second Close, and Eof after Close, raise kObjectClosed.
    EXPECT_EQ(ErrorOf([&] { rs->Close(); }).Number(), errors::kObjectClosed);
    EXPECT_EQ(ErrorOf([&] { rs->Eof(); }).Number(), errors::kObjectClosed);
}

TEST_F(RecordsetTest, AddNewWritesTheRowAndReadsItsAutoNumber) {
    // The WHERE matches no row, yet the added row stays in the recordset, which is why RecordCount
    // becomes 1.
    auto rs = Open(
        "SELECT a.IdMedic, a.DenMedic, a.Activ, a.Salariu FROM Medici a WHERE "
        "a.IdMedic = -1");
    EXPECT_TRUE(rs->Eof());
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), adEditAdd);
    rs->Fields("DenMedic") = Variant("Nou");
    // Traced through the stored text: 5 becomes True and is stored as -1, and 12.5 becomes 125000
    // by the Currency scale.
    rs->Fields("Activ") = Variant(int32_t{5});  // any non-zero is True, stored as -1
    rs->Fields("Salariu") = Variant(12.5);
    rs->Update();
    EXPECT_EQ(rs->EditMode(), adEditNone);
    // The AutoNumber after the three sample rows is 4, read back into the field by Update.
    EXPECT_EQ(rs->Fields("IdMedic").Value(), Variant(int32_t{4}));
    EXPECT_EQ(rs->Fields("Activ").Value(), Variant(true));
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(Scalar(*conn,
                     "SELECT Activ || '|' || Salariu || '|' || DenMedic FROM Medici "
                     "WHERE IdMedic = 4"),
              "-1|125000|Nou");
}

TEST_F(RecordsetTest, UpdatesAndDeletesRowsWhoseKeyIsNotSelected) {
    // IdMedic is not selected, so Update and Delete find the row again by its rowid.
    auto rs = Open("Select DenMedic, IdSpecialitate, CodParafa From Medici Order By DenMedic",
                   adOpenDynamic);
    // Ordered by DenMedic, the second row is Arad, which is IdMedic 2.
    rs->MoveNext();  // Arad
    rs->Fields("CodParafa") = Variant("B201");
    EXPECT_EQ(rs->EditMode(), adEditInProgress);
    // Setting a field only starts an edit; the database still holds the old value until Update.
    EXPECT_EQ(Scalar(*conn, "SELECT CodParafa FROM Medici WHERE IdMedic = 2"), "B200");
    rs->Update();
    EXPECT_EQ(Scalar(*conn, "SELECT CodParafa FROM Medici WHERE IdMedic = 2"), "B201");

    // Moving saves a pending edit, as ADO does.
    rs->Fields("DenMedic") = Variant("Arad 2");
    rs->MoveNext();
    EXPECT_EQ(Scalar(*conn, "SELECT DenMedic FROM Medici WHERE IdMedic = 2"), "Arad 2");

    // The position stays on the deleted row, so it has no current record until the next move.
    rs->Delete();  // Bacau
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Medici WHERE IdMedic = 3"), "0");
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(ErrorOf([&] { rs->Fields("DenMedic").Value(); }).Number(), errors::kNoCurrentRecord);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    EXPECT_EQ(Names(*rs), "Alba,Arad 2,");

    // A refused delete keeps the row.
    rs->MoveLast();
    // MoveLast lands on Arad 2; the database refuses the delete with a text naming Fise, and the
    // row and count stay as they were.
    EXPECT_EQ(ErrorOf([&] { rs->Delete(); }).Description(), CannotDeleteText("Fise"));
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Arad 2"));
}

TEST_F(RecordsetTest, AFailedUpdateKeepsTheEditUntilCancelled) {
    auto rs = Open(std::string(kDoctors) + " ORDER BY a.IdMedic");
    rs->AddNew();
    // 'a100' differs from Alba's 'A100' only in case and is still refused as a duplicate.
    rs->Fields("CodParafa") = Variant("a100");
    AutomationError e = ErrorOf([&] { rs->Update(); });
    EXPECT_NE(e.Description().find("duplicate values"), std::string::npos);
    EXPECT_EQ(rs->EditMode(), adEditAdd);
    // Cancelling an add returns to the row that was current before AddNew.
    rs->CancelUpdate();
    EXPECT_EQ(rs->EditMode(), adEditNone);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Alba"));  // back where it was

    // Cancelling an edit of an existing row restores its value and writes nothing.
    rs->Fields("DenMedic") = Variant("Schimbat");
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Alba"));
    EXPECT_EQ(Scalar(*conn, "SELECT DenMedic FROM Medici WHERE IdMedic = 1"), "Alba");

    // Values are checked when assigned, not at Update: text into Grad is a type mismatch, 256 into
    // Nivel an overflow.
    EXPECT_EQ(ErrorOf([&] { rs->Fields("Grad") = Variant("abc"); }).Number(), aerr::kTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { rs->Fields("Nivel") = Variant(int32_t{256}); }).Number(),
              aerr::kOverflow);
}

TEST_F(RecordsetTest, ReadOnlyAndMultiTableRecordsetsRefuseWrites) {
    auto readOnly = Open(kDoctors, adOpenForwardOnly, adLockReadOnly);
    // A read-only lock refuses AddNew, assignment and Delete alike with kNotSupported.
    EXPECT_EQ(ErrorOf([&] { readOnly->AddNew(); }).Number(), errors::kNotSupported);
    EXPECT_EQ(ErrorOf([&] { readOnly->Fields(1) = Variant("x"); }).Number(), errors::kNotSupported);
    EXPECT_EQ(ErrorOf([&] { readOnly->Delete(); }).Number(), errors::kNotSupported);

    auto joined = Open(
        "SELECT a.DenMedic, b.DenSpecialitate FROM Medici a INNER JOIN Specialitati b "
        "ON a.IdSpecialitate = b.IdSpecialitate ORDER BY a.DenMedic");
    EXPECT_EQ(joined->RecordCount(), 3);
    EXPECT_EQ(joined->Fields("DenSpecialitate").Value(), Variant("Chirurgie"));
    // A join reads normally, but a query over more than one table cannot write.
    EXPECT_EQ(ErrorOf([&] { joined->AddNew(); }).Number(), errors::kNotSupported);

    auto expression = Open("SELECT a.DenMedic, a.DenMedic + '!' AS Strigat FROM Medici a");
    // One table makes the recordset writable, so a computed column is refused per column with
    // kProviderError rather than kNotSupported.
    EXPECT_EQ(ErrorOf([&] { expression->Fields("Strigat") = Variant("x"); }).Number(),
              aerr::kProviderError);
}

TEST_F(RecordsetTest, FilterTakesAdoCriteria) {
    auto rs = Open(std::string(kDoctors) + " ORDER BY a.IdMedic");
    struct Case {
        const char* criteria;
        const char* names;
    } cases[] = {
        {"IdMedic=2", "Arad,"},
        {"CodParafa='c300'", "Bacau,"},  // text ignores case
        {"DenMedic like 'a%'", "Alba,Arad,"},
        {"DenMedic like '*ra*'", "Arad,"},
        {"DenMedic like 'a'", ""},
        {"Activ=True", "Alba,Bacau,"},
        {"Activ=-1 And IdSpecialitate=1", "Alba,Bacau,"},
        {"IdMedic=1 Or IdMedic=3 And Activ=False", ""},  // left to right: (1 or 3) and not
        {"IdMedic=1 Or (IdMedic=3 And Activ=False)", "Alba,"},
        {"Note = Null", "Alba,Bacau,"},
        {"Note <> Null", "Arad,"},
        {"Coef >= 1.5 AND Coef < 2.3", "Alba,Bacau,"},
        {"Salariu > 1000", "Alba,"},                      // Currency compares as money
        {"DataAngajare = #3/4/2009 12:00:00#", "Alba,"},  // "/" reads month first
        {"DataAngajare < #01.06.2009#", "Alba,"},         // "." reads day first
        {"DenMedic = 'O''Brien'", ""},
        {"[DenMedic] <> 'Alba'", "Arad,Bacau,"},
    };
    // Each Filter puts the position on the first row of the new view, so Names needs no MoveFirst
    // here.
    for (const Case& c : cases) {
        rs->Filter(Variant(c.criteria));
        EXPECT_EQ(Names(*rs), c.names) << c.criteria;
    }
    // A filter that matches nothing sets both BOF and EOF and a count of 0.
    rs->Filter(Variant("CodParafa='Z'"));
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
    // Removing the filter returns to the first of all three rows.
    rs->Filter(Variant(int32_t{adFilterNone}));
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Alba"));

    // Names is inside the call as well because a bad criterion may raise at Filter or once rows
    // are read, with either of the two numbers.
    for (const char* bad : {"Nimic=1", "IdMedic=", "IdMedic=1 And", "DenMedic='x", "Coef='abc'",
                            "DataAngajare=#31/2/2009#", "IdMedic==1"}) {
        int32_t number = ErrorOf([&] {
                             rs->Filter(Variant(bad));
                             Names(*rs);
                         }).Number();
        EXPECT_TRUE(number == errors::kInvalidArgument || number == errors::kItemNotFound) << bad;
    }
}

TEST_F(RecordsetTest, AddedRowsStayInAFilteredSetAndDeletedOnesLeaveIt) {
    auto rs = Open(std::string(kDoctors) + " ORDER BY a.IdMedic");
    rs->Filter(Variant("IdSpecialitate=1"));
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->AddNew();
    rs->Fields("DenMedic") = Variant("Deva");
    rs->Fields("IdSpecialitate") = Variant(int32_t{2});
    // The added row stays visible although IdSpecialitate 2 fails the filter, so the count goes
    // from 2 to 3.
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->Filter(Variant("DenMedic='Deva'"));
    EXPECT_EQ(rs->Fields("IdMedic").Value(), Variant(int32_t{4}));
    rs->Delete();
    rs->Filter(Variant(int32_t{adFilterNone}));
    EXPECT_EQ(Names(*rs), "Alba,Arad,Bacau,");
}

TEST_F(RecordsetTest, EqualityFiltersFollowTheRowsWrittenAfterThem) {
    auto rs = Open(std::string(kDoctors) + " ORDER BY a.IdMedic");
    // Each criterion gives what the same criterion read row by row gives (an Or clause
    // keeps the filter from answering through its value index).
    auto check = [&](const char* criteria, const char* names) {
        // No IdMedic is -5, so the Or clause leaves the result unchanged while forcing a
        // row-by-row scan; check compares it with the same criterion answered through the value
        // index.
        rs->Filter(Variant(std::string(criteria) + " Or IdMedic=-5"));
        const std::string scanned = Names(*rs);
        rs->Filter(Variant(criteria));
        EXPECT_EQ(Names(*rs), names) << criteria;
        EXPECT_EQ(scanned, names) << criteria;
    };
    check("CodParafa='a100'", "Alba,");
    // A text criterion against a numeric column is read as the number 1.
    check("IdSpecialitate='1'", "Alba,Bacau,");  // a text read as a number
    check("IdSpecialitate=1 And CodParafa='C300'", "Bacau,");
    check("CodParafa=100", "");
    check("Note='note'", "Arad,");
    // Writing Alba's Note must move her row from one index key to another: afterwards 'note' still
    // gives only Arad and 'x1' gives Alba.
    rs->Filter(Variant("CodParafa='A100'"));
    rs->Fields("Note") = Variant("X1");
    rs->Update();
    check("Note='note'", "Arad,");
    check("Note='x1'", "Alba,");
    // A row added under a filter must also join the index, as Deva does under 'X1'.
    rs->AddNew();
    rs->Fields("DenMedic") = Variant("Deva");
    rs->Fields("Note") = Variant("X1");
    rs->Update();
    check("Note='X1'", "Alba,Deva,");
    rs->Filter(Variant("DenMedic='Deva'"));
    rs->Fields("Note") = Variant("note");
    rs->Update();
    check("Note='X1'", "Alba,");
    check("Note='note'", "Arad,Deva,");
    rs->Filter(Variant("DenMedic='Alba'"));
    // A deleted row leaves every index key it was listed under.
    rs->Delete();
    check("Note='X1'", "");
    rs->Filter(Variant(int32_t{adFilterNone}));
    EXPECT_EQ(rs->RecordCount(), 3);
    // Deva was appended after the three sample rows, so it comes last.
    EXPECT_EQ(Names(*rs), "Arad,Bacau,Deva,");
}

TEST_F(RecordsetTest, FindSearchesForwardFromTheCurrentRow) {
    auto rs =
        Open("SELECT a.DenMedic FROM Medici a ORDER BY a.DenMedic", adOpenStatic, adLockReadOnly);
    // Find searches from the current row, so it starts here at Alba.
    rs->MoveFirst();
    rs->Find("DenMedic like 'Ar%'");
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Arad"));
    // The current row is tested first, so a match on it stays put; skipRecords 1 starts from the
    // next row and finds none.
    rs->Find("DenMedic like 'a%'");  // the current row counts
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Arad"));
    rs->Find("DenMedic like 'a%'", 1);
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    rs->Find("DenMedic like 'Arx%'");
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    rs->Find("DenMedic = 'bacau'");
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Bacau"));
    // Find takes one clause; an And raises kInvalidArgument.
    EXPECT_EQ(ErrorOf([&] { rs->Find("DenMedic like 'A%' And DenMedic like 'B%'"); }).Number(),
              errors::kInvalidArgument);
    rs->MoveFirst();
    // An unpaired quote inside text is a syntax error; a quote must be written ''.
    EXPECT_EQ(ErrorOf([&] { rs->Find("DenMedic like 'it's%'"); }).Number(),
              errors::kInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { rs->Find("Nume like 'A%'"); }).Number(), errors::kItemNotFound);
}

TEST_F(RecordsetTest, GetStringWritesTheClipFormat) {
    auto rs = Open("SELECT a.IdMedic, a.DenMedic, a.Note FROM Medici a ORDER BY a.IdMedic",
                   adOpenForwardOnly, adLockReadOnly);
    // Every row, the last included, ends with the row delimiter, and Null becomes the empty
    // nullExpr; reading all rows leaves the recordset at EOF.
    EXPECT_EQ(rs->GetString(adClipString, -1, "&", "|", ""), "1&Alba&|2&Arad&note|3&Bacau&|");
    EXPECT_TRUE(rs->Eof());
    // After its last row a forward-only cursor runs the query again on MoveFirst.
    rs->MoveFirst();
    EXPECT_EQ(rs->GetString(adClipString, 2, ";", "\n", "(null)"), "1;Alba;(null)\n2;Arad;note\n");
    // numRows 2 stops after two rows, leaving the third current for the next call.
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Bacau"));
    EXPECT_EQ(rs->GetString(), "3\tBacau\t\r");
}

TEST_F(RecordsetTest, DisconnectedRecordsetKeepsItsRows) {
    auto rs = std::make_shared<Recordset>();
    rs->ActiveConnection(conn);
    // A client cursor location with a static cursor reads every row at Open, which disconnection
    // keeps.
    rs->CursorLocation(adUseClient);
    rs->CursorType(adOpenStatic);
    rs->Source("SELECT a.IdMedic, a.DenMedic FROM Medici a ORDER BY a.IdMedic");
    rs->Open();
    rs->ActiveConnection(nullptr);
    // Fise is emptied first, since the refused delete above shows Medici rows can depend on it.
    conn->Execute("DELETE FROM Fise");
    conn->Execute("DELETE FROM Medici");
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(Names(*rs), "Alba,Arad,Bacau,");
    EXPECT_EQ(rs->ActiveConnection(), nullptr);
    // Source cannot change while the recordset is open.
    EXPECT_EQ(ErrorOf([&] { rs->Source("x"); }).Number(), errors::kObjectOpen);
}

TEST_F(RecordsetTest, ARecordsetOpensAndEndsItsOwnConnectionFromAString) {
    auto rs = std::make_shared<Recordset>();
    rs->ActiveConnection(db->ConnectionString());
    // With a null connection Open uses the active one, here the connection opened from the string.
    rs->Open("SELECT a.IdMedic, a.DenMedic FROM Medici a ORDER BY a.IdMedic", nullptr, adOpenStatic,
             adLockOptimistic);
    std::shared_ptr<Connection> own = rs->ActiveConnection();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, conn);
    rs->Fields("DenMedic") = Variant("Alba 2");
    // The update goes through the recordset's own connection yet is visible through conn below.
    rs->Update();
    rs->ActiveConnection(nullptr);
    EXPECT_EQ(own->State(), adStateClosed);
    EXPECT_EQ(rs->Fields("DenMedic").Value(), Variant("Alba 2"));
    // Once disconnected the kept rows can be read but not written: kNotAllowed.
    EXPECT_EQ(ErrorOf([&] { rs->Fields("DenMedic") = Variant("x"); }).Number(),
              errors::kNotAllowed);
    EXPECT_EQ(Scalar(*conn, "SELECT DenMedic FROM Medici WHERE IdMedic = 1"), "Alba 2");

    auto wrong = std::make_shared<Recordset>();
    wrong->ActiveConnection(db->ConnectionString("pulvesto", "wrong"));
    // A failed login raises kBadAccount and leaves the recordset closed.
    EXPECT_EQ(ErrorOf([&] { wrong->Open("SELECT 1", nullptr); }).Description(), texts::kBadAccount);
    EXPECT_EQ(wrong->State(), adStateClosed);
}

TEST_F(RecordsetTest, ParametersAreBoundNotSpliced) {
    auto rs = std::make_shared<Recordset>();
    // The value is bound as a parameter, so the quote and OR in it are compared as text and match
    // no row.
    rs->Open("SELECT a.DenMedic FROM Medici a WHERE a.CodParafa = ?", conn, adOpenKeyset,
             adLockOptimistic, {Variant("x' OR 1=1 --")});
    EXPECT_TRUE(rs->Eof());
    rs->Close();
    // The same Recordset reopens after Close; 'b200' finds Arad's 'B200', so this comparison
    // ignores case.
    rs->Open("SELECT a.DenMedic FROM Medici a WHERE a.CodParafa = ?", conn, adOpenKeyset,
             adLockOptimistic, {Variant("b200")});
    EXPECT_EQ(rs->Fields(0).Value(), Variant("Arad"));
}

}  // namespace
}  // namespace ado
