// Jet SQL statements as the system writes them, run through the whole layer (translator,
// connection, recordset) against a small file with the tables they name.
#include <gtest/gtest.h>

#include "platform/ado/connection.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sample_schema_test.h"
#include "schema/application_database.h"
#include "testing/test_database.h"

namespace ado {
namespace {

using automation::Variant;
using test::ErrorOf;
using test::Scalar;

constexpr const char* kDdl = R"(
CREATE TABLE Lista_Utilizatori (IdUtilizator INTEGER PRIMARY KEY AUTOINCREMENT,
    DenUtilizator TEXT(50) COLLATE NOCASE NOT NULL, Parola TEXT(50) COLLATE NOCASE);
CREATE TABLE Lista_Spitale (IdSpital INTEGER PRIMARY KEY AUTOINCREMENT,
    CodSpital TEXT(10) COLLATE NOCASE, DenSpital TEXT(100) COLLATE NOCASE, IdJudet LONG);
CREATE TABLE Lista_Spitale___Filtrat (IdSpital INTEGER PRIMARY KEY AUTOINCREMENT,
    CodSpital TEXT(10) COLLATE NOCASE, DenSpital TEXT(100) COLLATE NOCASE,
    Implicit YESNO NOT NULL DEFAULT 0, NumarPaturi LONG);
CREATE TABLE Lista_Sectii (IdSectie INTEGER PRIMARY KEY AUTOINCREMENT,
    CodSectie TEXT(10) COLLATE NOCASE, DenSectie TEXT(100) COLLATE NOCASE,
    Acut YESNO NOT NULL DEFAULT 0);
CREATE TABLE Lista_Sectii___Filtrat (IdSectie INTEGER PRIMARY KEY AUTOINCREMENT, IdSpital LONG,
    CodSectie TEXT(10) COLLATE NOCASE, NumarSectie LONG, IdTipSectie LONG);
CREATE TABLE Lista_Localitati (CodLocalitateSIRUTA LONG, DenLocalitateSIRUTA TEXT(100) COLLATE NOCASE,
    Mediu TEXT(10) COLLATE NOCASE, IdJudet LONG);
CREATE TABLE Pacient_Fisa (IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT, IdSpital LONG,
    IdSectie LONG, NFO LONG, CazID TEXT(38) COLLATE NOCASE, DataInternare DATETIME,
    DataExternare DATETIME, Finalizat YESNO NOT NULL DEFAULT 0, VR CURRENCY);
CREATE TABLE App (App TEXT(20) COLLATE NOCASE);

INSERT INTO Lista_Utilizatori (DenUtilizator, Parola) VALUES ('pulvesto', 'x'), ('ana', NULL);
INSERT INTO Lista_Spitale (CodSpital, DenSpital, IdJudet) VALUES
    ('0012', 'Spital 12', 3), ('12A', 'Spital cu cod', 3);
INSERT INTO Lista_Spitale___Filtrat (CodSpital, DenSpital, Implicit, NumarPaturi) VALUES
    ('10', 'Unu', 0, 100), ('20', NULL, -1, 50), ('30', 'Trei', 0, NULL);
INSERT INTO Lista_Sectii (CodSectie, DenSectie, Acut) VALUES
    ('1010', 'Cardiologie', -1), ('1020', 'Pediatrie', 0);
INSERT INTO Lista_Sectii___Filtrat (IdSpital, CodSectie, NumarSectie, IdTipSectie) VALUES
    (5, '1020', 1, 1), (5, '1010', 2, 3), (5, '1010', 1, 1), (5, '1010', 3, 2), (6, '1010', 1, 1);
INSERT INTO Lista_Localitati VALUES
    (1, 'Sibiu', 'Urban', 12), (2, 'Șelimbăr', 'Rural', 12), (3, 'Tălmaciu', 'Urban', 12),
    (4, 'sadu', 'Rural', 12), (5, 'Zărnești', 'Urban', 8);
INSERT INTO Pacient_Fisa (IdSpital, IdSectie, NFO, CazID, DataInternare, DataExternare, Finalizat, VR)
    VALUES (5, 1, 101, '{A}', 39873.5, 39875.25, -1, 15000),
           (5, 1, 102, '{B}', 39900, 39903.5, -1, NULL),
           (5, 2, 103, '{C}', 39904, 39904.5, 0, 250000),
           (6, 1, 104, '{D}', 39870, NULL, -1, NULL);
INSERT INTO App VALUES ('v1'), ('v2');
)";

class JetStatementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folder.File("statements.db");
        schema::CreateOutsideFile(path, kDdl);
        ConnectionOptions options;
        options.dataSource = path;
        conn = std::make_shared<Connection>();
        conn->Open(options);
    }
    std::string Rows(const std::string& sql) {
        Recordset rs;
        rs.Open(sql, conn, adOpenForwardOnly, adLockReadOnly);
        if (rs.Eof()) return "";
        return rs.GetString(adClipString, -1, "&", "|", "(null)");
    }

    test_support::TempFolder folder;
    std::string path;
    std::shared_ptr<Connection> conn;
};

TEST_F(JetStatementsTest, SelectsReturnTheRowsJetWould) {
    struct Case {
        const char* sql;
        const char* rows;
    } cases[] = {
        // Text equality ignores case; aliases without AS; mixed-case keywords.
        {"SELECT a.IdUtilizator, a.DenUtilizator, a.Parola FROM Lista_Utilizatori a Where "
         "a.DenUtilizator='PULVESTO'",
         "1&pulvesto&x|"},
        {"SELECT a.IdSpital FROM Lista_Spitale___Filtrat a Where Implicit=-1", "2|"},
        // + propagates Null.
        {"SELECT a.IdSpital, a.CodSpital + ' - ' + a.DenSpital As DenumireSpital FROM "
         "Lista_Spitale___Filtrat a Order By a.IdSpital",
         "1&10 - Unu|2&(null)|3&30 - Trei|"},
        {"Select a.IdSectie, b.DenSectie + ' (' + iif(b.Acut, 'Acuti', 'Cronici') + ')' + ' -- ' + "
         "Cstr(a.NumarSectie) + '--' + b.CodSectie As DenSectie From Lista_Sectii___Filtrat a "
         "Inner Join Lista_Sectii b On a.CodSectie=b.CodSectie Where a.IdSpital=5 And "
         "a.IdTipSectie In (1,3) Order By b.CodSectie, a.NumarSectie",
         "3&Cardiologie (Acuti) -- 1--1010|2&Cardiologie (Acuti) -- 2--1010|"
         "1&Pediatrie (Cronici) -- 1--1020|"},
        // Romanian letters sort beside their base letter, case ignored.
        {"SELECT a.CodLocalitateSIRUTA As IdLocalitate, a.DenLocalitateSIRUTA + ' - ' + Left "
         "(a.Mediu,1) As DenLocalitate FROM Lista_Localitati a Where a.IdJudet=12 Order By "
         "a.DenLocalitateSIRUTA",
         "4&sadu - R|1&Sibiu - U|2&Șelimbăr - R|3&Tălmaciu - U|"},
        {"SELECT a.NFO FROM Pacient_Fisa a WHERE a.IdSpital=5 And a.DataExternare Between "
         "#3/1/2009# And #3/31/2009 23:59:59# ORDER By a.NFO",
         "101|102|"},
        {"SELECT a.NFO, Format(a.DataInternare,'dd/mm/yyyy hh:nn') AS DataInternare, "
         "DateDiff('d', a.DataInternare, a.DataExternare) As NrZileSpitalizare FROM "
         "Pacient_Fisa a WHERE a.IdSpital=5 ORDER By a.NFO",
         "101&01/03/2009 12:00&2|102&28/03/2009 00:00&3|103&01/04/2009 00:00&0|"},
        // & treats Null as empty and prints numbers as Basic does.
        {"SELECT b.DenSectie & ' -- ' & a.NumarSectie & ' -- ' & a.CodSectie AS Sectie FROM "
         "Lista_Sectii___Filtrat a INNER JOIN Lista_Sectii b ON a.CodSectie = b.CodSectie WHERE "
         "a.IdSectie=5",
         "Cardiologie -- 1 -- 1010|"},
        {"Select Top 1 App From App", "v1|"},
        {"Select a.CodSpital, False As IsPublic, a.NumarPaturi From Lista_Spitale___Filtrat a "
         "Where Exists(Select x.IdSpital From Lista_Spitale___Filtrat x Where "
         "x.IdSpital=a.IdSpital "
         "And x.Implicit=True)=True",
         "20&0&50|"},
        {"SELECT a.CazID FROM Pacient_Fisa a Where a.IdSpital=5 And Year(a.DataInternare)=2009 "
         "And NFO=102 And a.CazID<>'{A}'",
         "{B}|"},
        {"SELECT a.NFO, a.VR FROM Pacient_Fisa a WHERE a.VR Is Not Null ORDER BY a.NFO",
         "101&1.5|103&25|"},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(Rows(c.sql), c.rows) << c.sql;
        } catch (const automation::AutomationError& e) {
            ADD_FAILURE() << c.sql << "\n  raised: " << e.Description();
        }
    }
}

TEST_F(JetStatementsTest, ClngRaisesOnTextThatIsNoNumber) {
    EXPECT_EQ(Rows("SELECT clng(a.CodSpital) As IdSpital, a.CodSpital FROM Lista_Spitale a WHERE "
                   "a.IdSpital=1"),
              "12&0012|");
    EXPECT_EQ(ErrorOf([&] {
                  Rows(
                      "SELECT clng(a.CodSpital) As IdSpital, a.CodSpital, a.DenSpital, a.IdJudet "
                      "FROM Lista_Spitale a WHERE Clng(a.CodSpital)=12");
              }).Number(),
              automation::errors::kProviderError);
}

TEST_F(JetStatementsTest, ActionStatementsReportTheirCounts) {
    EXPECT_EQ(conn->Execute("INSERT INTO Lista_Utilizatori (DenUtilizator, Parola)\r\n"
                            "VALUES('ion', 'y')"),
              1);
    EXPECT_EQ(conn->Execute("UPDATE Pacient_Fisa SET Finalizat = True WHERE Finalizat = False"), 1);
    EXPECT_EQ(Scalar(*conn, "SELECT count(*) FROM Pacient_Fisa WHERE Finalizat = -1"), "4");
    EXPECT_EQ(conn->Execute("DELETE a.* FROM Pacient_Fisa a Inner Join (Select x.CazID From "
                            "Pacient_Fisa x Where x.NFO > 102) b On a.CazID=b.CazID"),
              2);
    EXPECT_EQ(Scalar(*conn, "SELECT group_concat(NFO) FROM Pacient_Fisa"), "101,102");
}

TEST_F(JetStatementsTest, AKeysetRecordsetOnAJetSelectWritesBack) {
    Recordset rs;
    rs.Open(
        "SELECT a.IdUtilizator, a.DenUtilizator, a.Parola FROM Lista_Utilizatori a Where "
        "a.DenUtilizator='NOUL'",
        conn, adOpenDynamic, adLockOptimistic);
    ASSERT_TRUE(rs.Bof() && rs.Eof());
    rs.AddNew();
    rs.Fields("DenUtilizator") = Variant("noul");
    rs.Fields("Parola") = Variant("p");
    rs.Update();
    EXPECT_EQ(rs.Fields("IdUtilizator").Value(), Variant(int32_t{3}));
}

}  // namespace
}  // namespace ado
