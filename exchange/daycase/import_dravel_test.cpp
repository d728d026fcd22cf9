/*
 * Runs ImportDravel end to end against an earlier database that the fixture builds next to the
 * application database of DaycaseTest. Each test fills the earlier database, and sometimes local
 * tables, then calls ExecutaImport with the inpatient (focg) and day-case (fsz) flags. It then
 * compares the messages raised through MesajImportFOCG and the resulting tables, read as
 * "|"-joined text. Failure turns a raised AutomationError into "number|description" and checks it
 * against the last recorded error. The cases cover nomenclatures, replacing sheets and their rows,
 * dates out of range, sheets without CazID, and transactions.
 */
#include "exchange/daycase/import_dravel.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/global_bl.h"
#include "daycase/daycase_test_fixture.h"
#include "exchange/daycase/import_dravel_test_fixture.h"
#include "platform/ado/provider_error.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {
namespace {

using automation::Variant;
using takeover_test::EarlierDatabase;
using ::testing::ElementsAre;

// The full description of a nomenclature failure. The recorded last error description is this text
// without its final CR LF line.
const std::string kNomenclatureFailure =
    "Eroare la preluarea nomenclatoarelor.Eroare la preluare nomenclatoare!\r\nPreluarea de "
    "date din versiuni anterioare se face din fisierul de tip Tarvelin.mdb, si nu din fisiere "
    "de tip Export cu criptare sau intern\r\nNu se va importa nimic.";

// Every test starts from the DaycaseTest database plus a freshly built earlier database.
class ImportDravelTest : public daycase_test::DaycaseTest {
  protected:
    void SetUp() override {
        DaycaseTest::SetUp();
        // This is made after the base SetUp, because it is placed in the folder of that test
        // database.
        earlier = std::make_unique<EarlierDatabase>(db->Folder().File("Tarvelin.mdb"));
    }
    // A take-over of the earlier database on a new object, listening to its messages.
    bool Run(bool focg, bool fsz) {
        // A new object for each run, since one object serves only one take-over.
        ImportDravel import;
        Prepare(import);
        return import.ExecutaImport(focg, fsz);
    }
    // Points the import at the earlier file and the workgroup file, and collects each message in
    // messages so the tests can compare them in order.
    void Prepare(ImportDravel& import) {
        import.Fisier(earlier->Path());
        import.MyFisierMdwAccess(db->WorkgroupPath());
        import.MesajImportFOCG.Subscribe([this](const std::string& m) { messages.push_back(m);
    });
}
// The error a failed take-over raises: "number|description".
std::string
Failure(bool focg, bool fsz) {
    // On success this returns "no failure", so a comparison with an expected error fails with
    // readable text.
    try {
        Run(focg, fsz);
    } catch (const automation::AutomationError& e) {
        // The number raised must equal the one recorded as the last error.
        EXPECT_EQ(LastErrorNumber(), e.Number());
        return std::to_string(e.Number()) + "|" + e.Description();
    }
    return "no failure";
}
// The rows of a Jet query, each its fields joined by "|" (Null as "-").
std::vector<std::string> Rows(const std::string& jetSql) {
    // Null fields are written as "-"; other values go through Variant::ToString, which yields
    // True/False for the Boolean fields the tests read.
    std::vector<std::string> rows;
    ado::Recordset rs;
    rs.Open(jetSql, SharedConnection());
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row;
        for (int32_t i = 0; i < rs.FieldCount(); ++i) {
            const Variant v = rs.Fields(i).Value();
            row += (i ? "|" : "") + (v.IsNull() ? std::string("-") : v.ToString());
        }
        rows.push_back(row);
    }
    return rows;
}
// The expected "number|description" for a business error with this description.
static std::string Business(const std::string& description) {
    return std::to_string(automation::errors::kBusiness) + "|" + description;
}

// This is replaced in the failure test, so each of its cases gets its own file.
std::unique_ptr<EarlierDatabase> earlier;
// Messages in the order the import raised them, kept for the whole test.
std::vector<std::string> messages;
};  // namespace

// ---- Nomenclatures ----

TEST_F(ImportDravelTest, MissingHospitalsWardsAndDoctorsAreAddedAndExistingOnesLeftAlone) {
    // A hospital the national list lacks is not taken over, nor its wards; a code with an
    // apostrophe is matched as it stands.
    earlier->Exec("INSERT INTO Lista_Spitale___Filtrat VALUES (9, '300', 'Fara', 1, 1, 0)");
    earlier->Exec("INSERT INTO Lista_Sectii___Filtrat VALUES (90, 9, '9000', 1, 3, 0, 1)");
    // The earlier doctor and the local doctor 3 share a CodParafa containing an apostrophe. The
    // expected list keeps the local name "Local", so a doctor found by code is not overwritten.
    earlier->Exec("INSERT INTO Lista_Medici VALUES (10, 'O''Neil', 'O''N1', 3)");
    Exec("INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa) VALUES (3, 'Local', 'O''N1')");
    ImportDravel import;
    Prepare(import);
    import.SuprascrieMedic(true);
    import.SuprascrieSectie(true);
    // With both flags false only the nomenclatures are taken over, and no message is raised.
    EXPECT_TRUE(import.ExecutaImport(false, false));
    EXPECT_TRUE(messages.empty());
    // Hospital 300 does not appear: it is missing from the national list.
    EXPECT_THAT(
        Rows("SELECT CodSpital, DenSpital, IdJudet, IsPublic, NumarPaturi, Implicit, "
             "CUI FROM Lista_Spitale___Filtrat ORDER BY IdSpital"),
        ElementsAre("100|Spital|-1|False|0|False|-", "200|Spital Nou|12|False|150|False|-"));
    EXPECT_THAT(
        Rows("SELECT s.CodSpital, w.CodSectie, w.NumarSectie, w.IdTipFinantareSectie, "
             "w.Implicit, w.IdTipSectie FROM Lista_Sectii___Filtrat w INNER JOIN "
             "Lista_Spitale___Filtrat s ON w.IdSpital=s.IdSpital ORDER BY w.IdSectie"),
        ElementsAre("100|1010|1|3|False|-", "100|1020|2|3|False|-", "200|3000|1|4|False|2"));
    EXPECT_THAT(Rows("SELECT DenMedic, CodParafa, IdSpecialitate FROM Lista_Medici ORDER BY "
                     "IdMedic"),
                ElementsAre("Pop|A1|7", "Ion|A2|-", "Local|O'N1|-", "Noul|B9|8"));
}

// Emptying the earlier ward list does not stop hospitals and doctors being taken over, and the
// local ward count is expected to stay 2.
TEST_F(ImportDravelTest, AnEarlierDatabaseWithoutWardsGivesItsHospitalsAndDoctors) {
    earlier->Exec("DELETE FROM Lista_Sectii___Filtrat");
    EXPECT_TRUE(Run(false, false));
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Lista_Spitale___Filtrat WHERE CodSpital='200'"),
              Variant(int32_t{1}));
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Lista_Medici WHERE CodParafa='B9'"),
              Variant(int32_t{1}));
    EXPECT_EQ(CountOf("Lista_Sectii___Filtrat"), 2);
}

TEST_F(ImportDravelTest, NomenclatureFailuresStopEverythingWithTheFileKindText) {
    // Each case spoils the earlier database in a different way; all must give the same
    // nomenclature failure.
    struct Case {
        const char* name;
        std::function<void(EarlierDatabase&)> spoil;
    };
    const std::vector<Case> cases = {
        {"a ward without a number",
         [](EarlierDatabase& e) {
             e.Exec(
                 "UPDATE Lista_Sectii___Filtrat SET NumarSectie=NULL "
                 "WHERE IdSectie=80");
         }},
        {"no national hospital list",
         [](EarlierDatabase& e) { e.Exec("DROP TABLE Lista_Spitale"); }},
        {"a file that is no database", [](EarlierDatabase& e) {
             e.Close();
             std::ofstream(e.Path(), std::ios::trunc) << "Export cu criptare, nu o baza de date";
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file (earlier-0.mdb, earlier-1.mdb, …), numbered by the case's
        // index, because the last case overwrites its file with text.
        earlier = std::make_unique<EarlierDatabase>(
            db->Folder().File(std::string("earlier-") + std::to_string(&c - &cases[0]) + ".mdb"));
        // The sheet lets the check below show that the failure came before any sheet was taken
        // over.
        earlier->AddInpatientSheet(1, "{S1}");
        c.spoil(*earlier);
        EXPECT_EQ(Failure(true, true), Business(kNomenclatureFailure));
        EXPECT_EQ(LastErrorDescription(),
                  kNomenclatureFailure.substr(0, kNomenclatureFailure.rfind("\r\n")));
        // The hospital added before the failing ward is gone with the pass.
        EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), 1);
        EXPECT_EQ(CountOf("Lista_Medici"), 2);
        EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
    }
}

// After Clear the file name is empty. A second ExecutaImport on the same object, even after
// Prepare, raises the nomenclature failure.
TEST_F(ImportDravelTest, OneObjectServesOneTakeOver) {
    ImportDravel import;
    Prepare(import);
    EXPECT_TRUE(import.ExecutaImport(false, false));
    import.Clear();
    EXPECT_EQ(import.Fisier(), "");
    Prepare(import);
    try {
        import.ExecutaImport(false, false);
        ADD_FAILURE() << "a second take-over ran";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.Description(), kNomenclatureFailure);
    }
}

// ---- Inpatient sheets ----

TEST_F(ImportDravelTest, InpatientSheetsReplaceTheirLocalNamesakesWithTheirRows) {
    // {S1} is known locally (with rows of its own), {S2} is new, {S3}'s discharge ward is
    // missing from the earlier lists: it is not taken over and its local namesake stays.
    for (const char* caz : {"{S1}", "{S3}"}) {
        // Local sheets {S1} and {S3} each get CNPMama '2999' and a Null DataOperare. These two
        // fields show whether a sheet was replaced.
        Exec(std::string("INSERT INTO Pacient_Fisa (CazID, IdSpital, NFO, CNPMama, DataOperare) "
                         "VALUES ('") +
             caz + "', 1, 5, '2999', NULL)");
        // Max(IdPacientFisa) attaches the procedure (101, quantity 9) to the sheet just inserted.
        Exec(
            "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) SELECT "
            "Max(IdPacientFisa), 101, 9 FROM Pacient_Fisa");
    }
    earlier->AddInpatientSheet(1, "{S1}");
    // {S2} refers only to the new hospital, ward and doctor, so it tests finding the keys of
    // nomenclatures added in this run.
    earlier->AddInpatientSheet(2, "{S2}", takeover_test::kSpitalNou, takeover_test::kSectieNoua,
                               takeover_test::kSectieNoua, takeover_test::kMedicNou, 0);
    // {S3}'s discharge ward 99 is missing from the earlier lists, so the inner join of the sheet
    // selection drops it.
    earlier->AddInpatientSheet(3, "{S3}", takeover_test::kSpital, takeover_test::kSectieA, 99);
    EXPECT_TRUE(Run(true, false));

    // Every table message ends with the number of sheets the pass took over: here {S1} and {S2}.
    const std::string docs = ". (2 documente FOCG)";
    EXPECT_THAT(messages,
                ElementsAre("Start eliminare documente FOCG din baza in vederea suprascrierii - "
                            "daca este cazul...",
                            "Finalizare eliminare documente FOCG din baza in vederea "
                            "suprascrierii - daca este cazul...",
                            "Tabela Pacient_Fisa transferata cu succes. Inregistrari noi "
                            "preluate 2" +
                                docs,
                            "Tabela Pacient_Proceduri transferata cu succes. Inregistrari noi "
                            "preluate 2" +
                                docs,
                            "Tabela Pacient_DiagnosticeSecundare transferata cu succes. "
                            "Inregistrari noi preluate 2" +
                                docs,
                            "Tabela Pacient_Sectii transferata cu succes. Inregistrari noi "
                            "preluate 2" +
                                docs));
    // Local identifiers by code (the new hospital, ward and doctor too), the DRG's values
    // from the earlier list, user 1, the earlier DataOperare; CNPMama not taken over.
    EXPECT_THAT(
        Rows("SELECT CazID, IdPacientFisa > 2, IdSpital, IdSectieInternare, IdSectieExternare, "
             "IdMedicCurant, IdMedicOperator, VR, DMS, LI, LS, IdUtilizator, DataOperare, CNPMama, "
             "Nume, Sex, Finalizat FROM Pacient_Fisa ORDER BY CazID"),
        ElementsAre("{S1}|-1|1|1|2|1|1|2.5|6|2|9|1|10.10.2006 12:00:00|-|Vechi|True|True",
                    "{S2}|-1|2|3|3|3|3|-|-|-|-|1|10.10.2006 12:00:00|-|Vechi|True|True",
                    "{S3}|0|1|-|-|-|-|-|-|-|-|-|-|2999|-|False|False"));
    // The replaced sheet's own procedure went with it; each new sheet has its rows; the
    // sheet not taken over kept its own.
    EXPECT_THAT(Rows("SELECT f.CazID, p.IdProcedura, p.Cantitate FROM Pacient_Proceduri p "
                     "INNER JOIN Pacient_Fisa f ON p.IdPacientFisa=f.IdPacientFisa ORDER BY "
                     "f.CazID"),
                ElementsAre("{S1}|100|2", "{S2}|100|2", "{S3}|101|9"));
    // Three procedures: one each for the two new sheets, plus {S3}'s own local one.
    EXPECT_EQ(CountOf("Pacient_Proceduri"), 3);
    // {S3} has no stay, locally or otherwise.
    EXPECT_THAT(Rows("SELECT f.CazID, s.IdSectie FROM Pacient_Sectii s INNER JOIN Pacient_Fisa "
                     "f ON s.IdPacientFisa=f.IdPacientFisa ORDER BY f.CazID"),
                ElementsAre("{S1}|1", "{S2}|3"));
    EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare"), 2);
    // The take-over writes nothing to the change history.
    EXPECT_EQ(CountOf("IstoricModificari"), 0);
}

// Ward 90 belongs to hospital 300, which is not taken over. The stay's ward lookup by hospital
// code therefore finds nothing, and the second stay's IdSectie is Null.
TEST_F(ImportDravelTest, AStayInAWardWithoutLocalCounterpartKeepsNoWard) {
    // The ward's hospital is missing from the earlier national list, so neither it nor
    // its ward is taken over.
    earlier->AddInpatientSheet(1, "{S1}");
    earlier->Exec("INSERT INTO Lista_Spitale___Filtrat VALUES (9, '300', 'Fara', 1, 1, 0)");
    earlier->Exec("INSERT INTO Lista_Sectii___Filtrat VALUES (90, 9, '9000', 1, 3, 0, 1)");
    earlier->Exec("INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie) VALUES (1, 90)");
    EXPECT_TRUE(Run(true, false));
    EXPECT_THAT(Rows("SELECT IdSectie FROM Pacient_Sectii ORDER BY IdPacientSectie"),
                ElementsAre("1", "-"));
}

TEST_F(ImportDravelTest, TwoLocalHospitalsWithOneCodeFailTheInpatientPass) {
    // Without the unique index a second local hospital can have code 100. HospitalByCode then
    // returns two rows and the inpatient statement fails.
    Exec("DROP INDEX Lista_Spitale___Filtrat_CodSpital");
    Exec("INSERT INTO Lista_Spitale___Filtrat (CodSpital, DenSpital) VALUES ('100', 'Dublura')");
    earlier->AddInpatientSheet(1, "{S1}");
    const std::string failure = Failure(true, false);
    EXPECT_THAT(failure, ::testing::EndsWith(
                             "|Eroare la preluarea datelor specifice documentelor FOCG.At most "
                             "one record can be returned by this subquery.\r\nNu se va importa "
                             "nimic."));
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
    // The deletion start and finish messages were raised before the sheet insert failed.
    EXPECT_TRUE(messages.size() >= 2);
    // The nomenclature pass had committed.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Lista_Medici WHERE CodParafa='B9'"),
              Variant(int32_t{1}));
}

// ---- Day-case sheets ----

TEST_F(ImportDravelTest, DayCaseSheetsClosedFrom2008AreTakenOverWithTheirVisitsRows) {
    // {Z1} is known locally with a visit and its rows; {Z0} closed on 31/12/2007 and {ZN}
    // without a closing date are not taken over, and their local namesake stays.
    for (const char* caz : {"{Z1}", "{Z0}"}) {
        // Local {Z1} and {Z0}, each with a Null DataOperare, so that a replaced sheet can be told
        // apart.
        Exec(std::string("INSERT INTO Pacient_Fisa___SZ (CazID, IdSpital, NFO, DataOperare) "
                         "VALUES ('") +
             caz + "', 1, 1, NULL)");
        // Each gets a visit and a procedure (101, 9), attached through Max to the rows just
        // inserted.
        Exec(
            "INSERT INTO Pacient_Vizite___SZ (IdPacientFisa, DataVizita) SELECT "
            "Max(IdPacientFisa), 39440 FROM Pacient_Fisa___SZ");
        Exec(
            "INSERT INTO Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura, Cantitate) "
            "SELECT Max(IdPacientVizita), 101, 9 FROM Pacient_Vizite___SZ");
    }
    earlier->AddDayCaseSheet(1, "{Z1}", 39448);  // 1 January 2008
    earlier->AddDayCaseSheet(2, "{Z0}", 39447);  // 31 December 2007
    earlier->AddDayCaseSheet(3, "{ZN}", 0);
    // {Z4} uses ward B and the new doctor and is closed within the cut, so it is taken over.
    earlier->AddDayCaseSheet(4, "{Z4}", 40000, takeover_test::kSectieB, takeover_test::kMedicNou);
    EXPECT_TRUE(Run(false, true));

    const std::string docs = ". (2 documente FSZ)";
    std::vector<std::string> expected = {
        "Start eliminare documente FSZ din baza in vederea suprascrierii - daca este cazul...",
        "Finalizare eliminare documente FSZ din baza in vederea suprascrierii - daca este "
        "cazul..."};
    // The table messages follow the statement order: sheets, diagnoses, visits, then the three
    // kinds of visit rows.
    for (const char* table :
         {"Pacient_Fisa___SZ", "Pacient_DiagnosticeSecundare___SZ", "Pacient_Vizite___SZ",
          "Pacient_Proceduri___SZ", "Pacient_AnalizeLaborator___SZ", "Pacient_TipServicii___SZ"})
        expected.push_back(std::string("Tabela ") + table +
                           " transferata cu succes. Inregistrari noi preluate 2" + docs);
    EXPECT_EQ(messages, expected);
    // In a Jet comparison true is -1 and false is 0. "IdPacientFisa > 2" therefore shows -1 for a
    // sheet inserted by the pass and 0 for local {Z0}, whose key is 1 or 2.
    EXPECT_THAT(Rows("SELECT CazID, IdPacientFisa > 2, IdSpital, IdSectie, IdMedic, "
                     "IdUtilizator, DataOperare, SelectieExport, Finalizat, IdTipFinantare FROM "
                     "Pacient_Fisa___SZ ORDER BY CazID"),
                ElementsAre("{Z0}|0|1|-|-|-|-|False|False|-",
                            "{Z1}|-1|1|1|1|1|10.10.2006 12:00:00|True|True|2",
                            "{Z4}|-1|1|2|3|1|10.10.2006 12:00:00|True|True|2"));
    // Each new visit carries its rows; the replaced sheet's visit went with its rows.
    EXPECT_THAT(Rows("SELECT f.CazID, v.IdPacientVizita > 2, v.Descriere, p.IdProcedura, "
                     "a.IdAnaliza, t.IdTipServiciu FROM (((Pacient_Fisa___SZ f INNER JOIN "
                     "Pacient_Vizite___SZ v ON v.IdPacientFisa=f.IdPacientFisa) LEFT JOIN "
                     "Pacient_Proceduri___SZ p ON p.IdPacientVizita=v.IdPacientVizita) LEFT JOIN "
                     "Pacient_AnalizeLaborator___SZ a ON a.IdPacientVizita=v.IdPacientVizita) "
                     "LEFT JOIN Pacient_TipServicii___SZ t ON t.IdPacientVizita=v.IdPacientVizita "
                     "ORDER BY f.CazID"),
                ElementsAre("{Z0}|0|-|101|-|-", "{Z1}|-1|vizita {Z1}|100|200|3",
                            "{Z4}|-1|vizita {Z4}|100|200|3"));
    // Three: one each for {Z1} and {Z4}, plus {Z0}'s own kept procedure.
    EXPECT_EQ(CountOf("Pacient_Proceduri___SZ"), 3);
    EXPECT_EQ(CountOf("Pacient_DiagnosticeSecundare___SZ"), 2);
}

// A date that no date function takes (the earlier version stored any number) is taken over
// as Null, in the sheets, the stays and the visits; a visit's rows still find their visit,
// and the sheets load and list.
TEST_F(ImportDravelTest, DatesOutOfRangeAreTakenOverAsNull) {
    earlier->AddInpatientSheet(1, "{S1}");
    earlier->AddInpatientSheet(2, "{S2}");
    // Only sheet 1's dates are spoiled; sheet 2 shows that valid dates still arrive.
    earlier->Exec(
        "UPDATE Pacient_Fisa SET DataExternare = 2958466, DataNastere = -657435, DataICP = "
        "1e300 WHERE IdPacientFisa = 1");
    earlier->Exec(
        "UPDATE Pacient_Sectii SET DataInternare = 2958465.9999965 WHERE IdPacientFisa = 1");
    earlier->AddDayCaseSheet(3, "{Z3}", 40000);
    earlier->AddDayCaseSheet(4, "{Z4}", 40000);
    earlier->Exec(
        "UPDATE Pacient_Fisa___SZ SET DataDeschidereFisa = -1e300, DataInchidereFisa = 1e300 "
        "WHERE IdPacientFisa = 3");
    earlier->Exec("UPDATE Pacient_Vizite___SZ SET DataVizita = 2958466 WHERE IdPacientVizita = 3");
    // Both passes run, so inpatient sheets, stays, day-case sheets and visits all pass through the
    // date handling.
    EXPECT_TRUE(Run(true, true));

    EXPECT_THAT(Rows("SELECT CazID, DataInternare, DataExternare, DataNastere, DataICP FROM "
                     "Pacient_Fisa ORDER BY CazID"),
                ElementsAre("{S1}|06.07.2009|-|-|-", "{S2}|06.07.2009|11.07.2009|01.01.1980|-"));
    EXPECT_THAT(Rows("SELECT f.CazID, s.DataInternare, s.DataExternare FROM Pacient_Sectii s "
                     "INNER JOIN Pacient_Fisa f ON s.IdPacientFisa=f.IdPacientFisa ORDER BY "
                     "f.CazID"),
                ElementsAre("{S1}|-|11.07.2009", "{S2}|06.07.2009|11.07.2009"));
    EXPECT_THAT(Rows("SELECT CazID, DataDeschidereFisa, DataInchidereFisa FROM "
                     "Pacient_Fisa___SZ ORDER BY CazID"),
                ElementsAre("{Z3}|-|-", "{Z4}|10.10.2006|06.07.2009"));
    EXPECT_THAT(Rows("SELECT f.CazID, v.DataVizita, p.IdProcedura, a.IdAnaliza, t.IdTipServiciu "
                     "FROM (((Pacient_Fisa___SZ f INNER JOIN Pacient_Vizite___SZ v ON "
                     "v.IdPacientFisa=f.IdPacientFisa) INNER JOIN Pacient_Proceduri___SZ p ON "
                     "p.IdPacientVizita=v.IdPacientVizita) INNER JOIN "
                     "Pacient_AnalizeLaborator___SZ a ON a.IdPacientVizita=v.IdPacientVizita) "
                     "INNER JOIN Pacient_TipServicii___SZ t ON "
                     "t.IdPacientVizita=v.IdPacientVizita ORDER BY f.CazID"),
                ElementsAre("{Z3}|-|100|200|3", "{Z4}|05.07.2009|100|200|3"));
}

// An earlier database cut short (a copy broken off) is refused at its first reading, under
// its own name: nothing is taken over, and no error names the application database.
TEST_F(ImportDravelTest, AnEarlierDatabaseCutShortIsRefusedBeforeAnythingIsTakenOver) {
    earlier->AddInpatientSheet(1, "{S1}");
    earlier->AddDayCaseSheet(1, "{Z1}", 40000);
    earlier->Close();
    const auto hospitals = CountOf("Lista_Spitale___Filtrat");
    // The earlier file is cut to 97% of its size after it is closed.
    std::filesystem::resize_file(earlier->Path(),
                                 std::filesystem::file_size(earlier->Path()) * 97 / 100);
    const std::string failure = Failure(true, true);
    EXPECT_THAT(failure, ::testing::HasSubstr("|Eroare la preluarea nomenclatoarelor."));
    // The error must not contain the application database's path.
    EXPECT_EQ(failure.find(db->DatabasePath()), std::string::npos) << failure;
    // The hospital count is unchanged, so not even the nomenclatures were taken over.
    EXPECT_EQ(CountOf("Lista_Spitale___Filtrat"), hospitals);
    EXPECT_EQ(CountOf("Pacient_Fisa"), 0);
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 0);
}

// A sheet of the earlier database without a case identifier (Null or empty) is left out
// with its rows, in both passes, and each pass says how many it left out, with their
// numbers; the earlier database keeps them, and a local sheet whose CazID is empty stays,
// since no sheet of the pass replaces it.
TEST_F(ImportDravelTest, SheetsWithoutCaseIdAreLeftOutWithTheirRowsAndCounted) {
    // Local sheets with an empty CazID in both tables; the delete never matches them.
    Exec("INSERT INTO Pacient_Fisa (CazID, IdSpital, NFO, DataOperare) VALUES ('', 1, 5, NULL)");
    Exec(
        "INSERT INTO Pacient_Fisa___SZ (CazID, IdSpital, NFO, DataOperare) VALUES ('', 1, 5, "
        "NULL)");
    for (int id : {1, 2, 3}) {
        // Sheet 2 gets an empty CazID, and the updates below give sheet 3 a Null one.
        earlier->AddInpatientSheet(id, id == 2 ? "" : "{S" + std::to_string(id) + "}");
        earlier->AddDayCaseSheet(10 + id, id == 2 ? "" : "{Z" + std::to_string(id) + "}", 40000);
    }
    earlier->Exec("UPDATE Pacient_Fisa SET CazID = NULL WHERE IdPacientFisa = 3");
    earlier->Exec("UPDATE Pacient_Fisa___SZ SET CazID = NULL WHERE IdPacientFisa = 13");
    EXPECT_TRUE(Run(true, true));
    // 16 messages: seven for the inpatient pass (start, finish, sheets, left-out, three row
    // tables) and nine for the day-case pass (start, finish, sheets, left-out, five row tables).
    // The day-case left-out message is therefore at index 7 + 3 = 10.
    ASSERT_EQ(messages.size(), 16u);
    EXPECT_EQ(messages[2],
              "Tabela Pacient_Fisa transferata cu succes. Inregistrari noi preluate 1. (1 "
              "documente FOCG)");
    EXPECT_EQ(messages[3],
              "Documente FOCG fara identificator de caz (CazID), nepreluate: 2 (NFO 2, 3).");
    EXPECT_EQ(messages[10],
              "Documente FSZ fara identificator de caz (CazID), nepreluate: 2 (NFO 12, 13).");
    // The local sheet with an empty CazID, NFO 5, is still there beside the one sheet taken over.
    EXPECT_THAT(Rows("SELECT CazID, NFO FROM Pacient_Fisa ORDER BY NFO"),
                ElementsAre("{S1}|1", "|5"));
    EXPECT_THAT(Rows("SELECT CazID, NFO FROM Pacient_Fisa___SZ ORDER BY NFO"),
                ElementsAre("|5", "{Z1}|11"));
    // Each row table holds one row, belonging to the only sheet taken over in its pass.
    for (const char* rows :
         {"Pacient_Proceduri", "Pacient_DiagnosticeSecundare", "Pacient_Sectii",
          "Pacient_DiagnosticeSecundare___SZ", "Pacient_Vizite___SZ", "Pacient_Proceduri___SZ",
          "Pacient_AnalizeLaborator___SZ", "Pacient_TipServicii___SZ"})
        EXPECT_EQ(CountOf(rows), 1) << rows;
}

// Inside a caller's transaction the take-over closes only the levels it opened. When the
// database ends the caller's transaction in the day-case pass, what the earlier passes took
// over in it is lost too: the take-over stops with the ended-transaction error, and the
// caller's RollbackTrans closes its level. When the caller rolls back after the take-over,
// nothing of it stays either.
TEST_F(ImportDravelTest, InsideACallersTransactionTheTakeOverLeavesTheCallersLevelToTheCaller) {
    earlier->AddInpatientSheet(1, "{S1}");
    earlier->AddDayCaseSheet(1, "{Z1}", 40000);
    // The doctor count before the run, as text, so that the rollback can be checked against it.
    const std::string doctors = Scalar("SELECT Count(*) FROM Lista_Medici").ToString();
    auto connection = SharedConnection();
    for (const bool ended : {true, false}) {
        SCOPED_TRACE(ended ? "ended by the database" : "rolled back by the caller");
        // The trigger aborts the caller's transaction at the first day-case sheet insert, after
        // the inpatient pass has already written inside it.
        if (ended)
            Exec(
                "CREATE TRIGGER Plin BEFORE INSERT ON Pacient_Fisa___SZ "
                "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
        connection->BeginTrans();
        if (ended) {
            const std::string failure = Failure(true, true);
            EXPECT_THAT(failure, ::testing::HasSubstr(
                                     "|Eroare la preluarea datelor specifice documentelor FSZ."));
            EXPECT_THAT(failure, ::testing::HasSubstr(std::string(ado::texts::kTransactionEnded)));
            // The take-over has closed only the levels it opened; the caller's level 1 is left to
            // the caller.
            EXPECT_EQ(connection->TransactionLevel(), 1);
        } else {
            EXPECT_TRUE(Run(true, true));
            EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 1);
        }
        // Rolling back the caller's level discards everything the take-over wrote, nomenclatures
        // included.
        connection->RollbackTrans();
        EXPECT_EQ(connection->TransactionLevel(), 0);
        for (const char* table :
             {"Pacient_Fisa", "Pacient_Proceduri", "Pacient_Fisa___SZ", "Pacient_Vizite___SZ"})
            EXPECT_EQ(CountOf(table), 0) << table;
        EXPECT_EQ(Scalar("SELECT Count(*) FROM Lista_Medici").ToString(), doctors);
        // The trigger is dropped so the second iteration runs without it.
        Exec("DROP TRIGGER IF EXISTS Plin");
    }
}

// Dropping the services table in the earlier database makes the last day-case statement fail.
TEST_F(ImportDravelTest, ADayCaseFailureKeepsWhatTheEarlierPassesTookOver) {
    earlier->AddInpatientSheet(1, "{S1}");
    earlier->AddDayCaseSheet(1, "{Z1}", 40000);
    earlier->Exec("DROP TABLE Pacient_TipServicii___SZ");
    const std::string failure = Failure(true, true);
    EXPECT_THAT(failure,
                ::testing::HasSubstr("|Eroare la preluarea datelor specifice documentelor FSZ."));
    EXPECT_THAT(failure, ::testing::HasSubstr("Pacient_TipServicii___SZ"));
    EXPECT_THAT(failure, ::testing::EndsWith("\r\nNu se va importa nimic."));
    // The inpatient pass had finished, so its sheet and procedure stay, while the day-case pass
    // leaves no sheet or visit.
    EXPECT_EQ(CountOf("Pacient_Fisa"), 1);
    EXPECT_EQ(CountOf("Pacient_Proceduri"), 1);
    EXPECT_EQ(CountOf("Pacient_Fisa___SZ"), 0);
    EXPECT_EQ(CountOf("Pacient_Vizite___SZ"), 0);
}

}  // namespace tarvelin
}  // namespace tarvelin
