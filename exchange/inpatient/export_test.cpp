/*
 * Tests Export end to end. Each test writes sheets and their child rows into the fixture's
 * application database, creates an empty national or internal exchange file and sets a common
 * selection with Prepare. It then runs ExecutaExport and reads the file back over its own
 * connection. The checks cover the MesajExportFOCG texts in order, which columns arrive encrypted
 * or in clear, encryption passes that change nothing when repeated, refusal of sheets with the
 * same number, and the error text each failing stage raises.
 */
#include "exchange/inpatient/export.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cipher/cipher_factory.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "inpatient/inpatient_test_fixture.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/ado/statement.h"
#include "platform/automation/settings.h"
#include "testing/file_bytes.h"
#include "testing/row_copies.h"

namespace tarvelin {
namespace {

using automation::OleDate;

class ExportTest : public inpatient_test::InpatientTest {
  protected:
    // A finalised sheet discharged on 15/03/2024 (automation date 45366), with a
    // procedure, a secondary diagnosis and a ward stay.
    void AddSheet(int id, const std::string& cazId, int nfo, const std::string& cnp) {
        // Values are spliced into the SQL text, so cazId and cnp must hold no quote. Hospital 1,
        // Finalizat -1 and a discharge at 45366.5 fit Prepare's selection. IdMedicOperator and
        // IdDP2 are NULL so the outer joins must keep the sheet.
        Exec(
            "INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, DataInternare, "
            "DataExternare, IdSectieInternare, IdSectieExternare, IdMedicCurant, IdMedicOperator, "
            "IdDI, IdDP1, IdDP2, IdICP, CNP, CNPMama, Nume, Finalizat, IdStareValidare) VALUES (" +
            std::to_string(id) + ", '" + cazId + "', 1, " + std::to_string(nfo) +
            ", 45360, 45366.5, 1, 2, 1, NULL, 10, 11, NULL, 100, '" + cnp +
            "', '0', 'Pop', -1, 0)");
        Exec("INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) VALUES (" +
             std::to_string(id) + ", 101, 2)");
        Exec(
            "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar) "
            "VALUES (" +
            std::to_string(id) + ", 11)");
        Exec(
            "INSERT INTO Pacient_Sectii (IdPacientFisa, IdSectie, DataInternare, DataExternare) "
            "VALUES (" +
            std::to_string(id) + ", 2, 45360, 45366)");
    }
    // Hospital 1, every validation state (-3), and a period from 45352 to 45382.25 that encloses
    // AddSheet's discharge at 45366.5. Each message is appended to messages in arrival order.
    void Prepare(Export& e, int16_t kind, const std::string& file) {
        e.TipFisierExport(kind);
        e.Fisier(file);
        e.MyFisierMdwAccess(db->WorkgroupPath());
        e.IdSpital(1);
        e.IdStareValidare(-3);
        e.Data1(OleDate{45352});
        e.Data2(OleDate{45382.25});
        e.MesajExportFOCG.Subscribe([this](const std::string& m) { messages.push_back(m); });
    }
    std::string FileScalar(const std::string& file, const std::string& sql) {
        ado::Connection c;
        // Opens a separate connection to the exchange file for each query, apart from the Export
        // object.
        c.Open(InpatientExchangeConnectionString(file, db->WorkgroupPath()));
        return ado::test::Scalar(c, sql);
    }
    // Every value of `table` of `file`, a line per row in the order of its key.
    std::string TableValues(const std::string& file, const std::string& table) {
        ado::Connection c;
        c.Open(InpatientExchangeConnectionString(file, db->WorkgroupPath()));
        std::string row;
        for (const std::string& column : ado::FirstColumnTexts(
                 ado::ConnectionTestAccess::Handle(c),
                 "SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid"))
            row += (row.empty() ? "quote(" : " || '|' || quote(") + column + ")";
        // The result starts with the row count and a colon; an empty table gives "0:" through
        // ifnull.
        return ado::test::Scalar(c, "SELECT count(*) || ':' || ifnull(group_concat(" + row +
                                        ", char(10)), '') FROM (SELECT * FROM " + table +
                                        " ORDER BY rowid)");
    }
    std::vector<std::string> messages;
};

TEST_F(ExportTest, NationalFileGetsTheSheetWithItsCodesEncryptedAndItsRows) {
    AddSheet(1, "{C1}", 7, "1800101223344");
    const std::string file = db->Folder().File("national.db");
    CreateNationalExchangeFile(file);
    Export e;
    Prepare(e, 1, file);
    EXPECT_TRUE(e.ExecutaExport());
    // The same suffix closes every transfer message.
    const std::string docs = ". (1 documente FOCG)";
    EXPECT_EQ(
        messages,
        (std::vector<std::string>{
            "Tabela Pacient_Fisa transferata cu succes. Inregistrari transferate 1" + docs,
            "Tabela Pacient_Proceduri transferata cu succes. Inregistrari transferate 1" + docs,
            "Tabela Pacient_DiagnosticeSecundare transferata cu succes. Inregistrari "
            "transferate 1" +
                docs,
            "Tabela Pacient_Sectii transferata cu succes. Inregistrari transferate 1" + docs,
            "Criptare date confidentiale...."}));
    // Expected values come from the same cipher factory, so the test checks which columns get
    // encrypted rather than the cipher itself.
    auto cipher = sorvadin::CreateCriptareInformatii();
    EXPECT_EQ(FileScalar(file, "SELECT CNP FROM Pacient_Fisa"),
              cipher->CriptareCNP("1800101223344").ToString());
    EXPECT_EQ(FileScalar(file, "SELECT CodMedicCurant FROM Pacient_Fisa"),
              cipher->CriptareCodParafa("A1"));
    // The null operator and second diagnosis stay null, the mother code '0' passes unchanged, and
    // the codes come through the joined nomenclatures.
    EXPECT_EQ(FileScalar(file,
                         "SELECT CNPMama || '|' || ifnull(CodMedicOperator, 'null') || '|' || "
                         "IdTipFinantareSectie || '|' || AnInternare || '|' || IdSpecialitate || "
                         "'|' || CodDI || '|' || ifnull(CodDP2, 'null') || '|' || CodICP || '|' "
                         "|| CodSectieExternare FROM Pacient_Fisa"),
              "0|null|3|2024|7|A00|null|P1|1020");
    // Procedure 101 yields code P2 and quantity 2, hence "{C1}P22".
    EXPECT_EQ(FileScalar(file, "SELECT CazID || CodProcedura || Cantitate FROM Pacient_Proceduri"),
              "{C1}P22");
    // Nomenclatures reach the file too: hospital code 100 with no CUI.
    EXPECT_EQ(FileScalar(file,
                         "SELECT CodSpital || '/' || ifnull(CUI, 'null') FROM "
                         "Lista_Spitale___Filtrat"),
              "100/null");
}

TEST_F(ExportTest, PersonalCodesThatAreNoThirteenDigitsBecomeNullAndBlankOnesStay) {
    AddSheet(1, "{C1}", 1, "180010122334");
    AddSheet(2, "{C2}", 2, "18001012233-4");
    AddSheet(3, "{C3}", 3, "0");
    AddSheet(4, "{C4}", 4, "");
    const std::string file = db->Folder().File("national.db");
    CreateNationalExchangeFile(file);
    Export e;
    Prepare(e, 1, file);
    e.ExecutaExport();
    // Ordering by NFO lines results up with the calls. Twelve digits, and thirteen characters with
    // a dash, both become null; '0' and '' stay, the empty one showing after the last bar.
    EXPECT_EQ(FileScalar(file,
                         "SELECT group_concat(ifnull(CNP, 'null'), '|') FROM (SELECT CNP "
                         "FROM Pacient_Fisa ORDER BY NFO)"),
              "null|null|0|");
}

TEST_F(ExportTest, ASecondNationalExportLeavesTheEarlierRowsAsTheyWere) {
    AddSheet(1, "{C1}", 7, "1800101223344");
    const std::string file = db->Folder().File("national.db");
    CreateNationalExchangeFile(file);
    {
        Export e;
        Prepare(e, 1, file);
        e.ExecutaExport();
    }
    // Captures the first export's encrypted code to compare after the second run.
    const std::string first = FileScalar(file, "SELECT CNP FROM Pacient_Fisa WHERE CazID='{C1}'");
    // The second export then selects only the new sheet {C2}.
    Exec("DELETE FROM Pacient_Fisa");
    AddSheet(2, "{C2}", 8, "2800101223344");
    Export e;
    Prepare(e, 1, file);
    e.ExecutaExport();
    EXPECT_EQ(FileScalar(file, "SELECT CNP FROM Pacient_Fisa WHERE CazID='{C1}'"), first);
    // Length 32 is the encrypted form's length, against 13 for the clear code.
    EXPECT_EQ(FileScalar(file, "SELECT length(CNP) FROM Pacient_Fisa WHERE CazID='{C2}'"), "32");
}

// Enough sheets that the engine writes pages to the file before the transfer commits: a
// process killed then leaves in the file's bytes whatever was copied.
TEST_F(ExportTest, NoClearPersonalCodeEverReachesTheNationalFilesBytes) {
    constexpr int kSheets = 20000;
    AddSheet(1, "{C1}", 1, "2900100000001");
    // Adds 19999 copies numbered by i. For example i = 4321 gives CazID {C4321} and CNP
    // 2900100004321, the pair checked below. Every code is '29001' plus eight digits, like the
    // first.
    test_support::AddCopiesOfFirstRow(
        *SharedConnection(), "Pacient_Fisa", "IdPacientFisa", kSheets - 1,
        {{"CazID", "'{C' || i || '}'"}, {"NFO", "i"}, {"CNP", "printf('29001%08d', i)"}});
    const std::string file = db->Folder().File("national.db");
    CreateNationalExchangeFile(file);
    Export e;
    Prepare(e, 1, file);
    size_t atEncryption = 0;
    // A second subscriber samples the file's bytes when the encryption message arrives. A zero
    // there means no clear code sat in the file at that point.
    e.MesajExportFOCG.Subscribe([&](const std::string& m) {
        if (m == "Criptare date confidentiale....")
            atEncryption = test_support::CodesOnDisk(file, "29001", 8);
    });
    ASSERT_TRUE(e.ExecutaExport());
    EXPECT_EQ(atEncryption, 0u);
    EXPECT_EQ(test_support::CodesOnDisk(file, "29001", 8), 0u);
    EXPECT_EQ(FileScalar(file, "SELECT count(*) FROM Pacient_Fisa"), std::to_string(kSheets));
    auto cipher = sorvadin::CreateCriptareInformatii();
    EXPECT_EQ(FileScalar(file, "SELECT CNP FROM Pacient_Fisa WHERE CazID = '{C4321}'"),
              cipher->CriptareCNP("2900100004321").ToString());
    // Four table messages plus the encryption one; only Prepare's subscriber fills messages.
    EXPECT_EQ(messages.size(), 5u);
}

// A pass called again, by the front end after a run or after itself, changes no value.
TEST_F(ExportTest, AnEncryptionPassNeverEncryptsTwice) {
    AddSheet(1, "{C1}", 7, "1800101223344");
    AddSheet(2, "{C2}", 8, "0");
    // Fills the operator and mother codes so every encryptable column of sheet 1 holds a value;
    // sheet 2 keeps a '0' code.
    Exec("UPDATE Pacient_Fisa SET IdMedicOperator = 2, CNPMama = '2800101223344'");
    for (const int16_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const std::string file = db->Folder().File("file" + std::to_string(kind) + ".db");
        if (kind == 1)
            CreateNationalExchangeFile(file);
        else
            CreateInternalExchangeFile(file);
        Export e;
        Prepare(e, kind, file);
        ASSERT_TRUE(e.ExecutaExport());
        // Each kind has its own pass, run after the export already applied it.
        auto runsPass = [&] {
            if (kind == 1)
                e.SorvadinConfidentiale();
            else
                e.SorvadinFisierIntern();
        };
        const std::string afterRun = TableValues(file, "Pacient_Fisa");
        runsPass();
        EXPECT_EQ(TableValues(file, "Pacient_Fisa"), afterRun);

        e.SorvadinFisierPelmar();
        const std::string afterPelmar = TableValues(file, "Pacient_Fisa");
        // Shows the Pelmar pass does change this data, so the equality after repeating both passes
        // is not trivially met.
        EXPECT_NE(afterPelmar, afterRun);
        e.SorvadinFisierPelmar();
        runsPass();
        EXPECT_EQ(TableValues(file, "Pacient_Fisa"), afterPelmar);
    }
}

// Two exports of one period into one internal file: the second is refused as sheets given
// twice and leaves the file's sheets and rows as the first left them.
TEST_F(ExportTest, AnInternalFileNeverHoldsASheetTwice) {
    AddSheet(1, "{C1}", 7, "1800101223344");
    AddSheet(2, "{C2}", 8, "2800101223344");
    const std::string file = db->Folder().File("internal.db");
    CreateInternalExchangeFile(file);
    const std::vector<std::string> sheetTables = {"Pacient_Fisa", "Pacient_Proceduri",
                                                  "Pacient_DiagnosticeSecundare", "Pacient_Sectii"};
    auto sheetRows = [&] {
        std::vector<std::string> rows;
        for (const std::string& table : sheetTables) rows.push_back(TableValues(file, table));
        return rows;
    };
    {
        Export e;
        Prepare(e, 2, file);
        ASSERT_TRUE(e.ExecutaExport());
    }
    const std::vector<std::string> first = sheetRows();
    // The "2:" prefix from TableValues means both sheets are in the file.
    EXPECT_EQ(first[0].substr(0, 2), "2:");
    EXPECT_EQ(FileScalar(file, "SELECT count(*) FROM Lista_Medici"), "2");

    Export again;
    Prepare(again, 2, file);
    // The same sheets are already in the file, so the second export is refused as duplicates.
    const auto error = test_support::RaisedBy([&] { again.ExecutaExport(); });
    EXPECT_EQ(error.description,
              "Eroare la exportul datelor specifice documentelor FOCG.Nu se poate genera fisierul "
              "de export cu criptare catre Orvenel datorita prezentei unor foi cu acelasi "
              "numar.\r\nIdentificati aceste foi in macheta Vizualizare, eliminati cazurile "
              "duplicate si reveniti asupra operatiei!\r\nNu se va exporta nimic.");
    EXPECT_EQ(sheetRows(), first);
    // The nomenclature step committed before the transfer, as it does.
    EXPECT_EQ(FileScalar(file, "SELECT count(*) FROM Lista_Medici"), "4");
}

TEST_F(ExportTest, InternalFileGetsNomenclaturesSheetsInClearAndTheCheckValue) {
    AddSheet(1, "{C1}", 7, "1800101223344");
    const std::string file = db->Folder().File("internal.db");
    CreateInternalExchangeFile(file);
    Export e;
    Prepare(e, 2, file);
    EXPECT_TRUE(e.ExecutaExport());
    // The internal file ends with its own encryption message, unlike the national one.
    EXPECT_EQ(messages.back(), "Criptare Tarvelin....");
    EXPECT_EQ(FileScalar(file, "SELECT CNP || Nume FROM Pacient_Fisa"), "1800101223344Pop");
    auto text = brenthal::CreateCriptareDecriptare();
    // The check value is CazID encrypted with the settings key, computed through the same factory.
    EXPECT_EQ(FileScalar(file, "SELECT Info FROM Pacient_Fisa"),
              text->Encrypt("{C1}", automation::Settings::Get().TextCipherKey()));
    EXPECT_EQ(FileScalar(file, "SELECT count(*) FROM Lista_Medici"), "2");
    EXPECT_EQ(FileScalar(file,
                         "SELECT group_concat(CodSectie || DenSectie) FROM "
                         "Lista_Sectii___Filtrat"),
              "1010Interne,1020Chirurgie");
    // The App table carries kInternalFileVersion.
    EXPECT_EQ(FileScalar(file, "SELECT App FROM App"), kInternalFileVersion);
}

TEST_F(ExportTest, FailuresNameTheirStageAndLeaveNoSheet) {
    AddSheet(1, "{C1}", 7, "1800101223344");
    AddSheet(2, "{C2}", 7, "2800101223344");  // the same number in the same year
    const std::string file = db->Folder().File("national.db");
    CreateNationalExchangeFile(file);
    {
        Export e;
        Prepare(e, 1, file);
        auto r = test_support::RaisedBy([&] { e.ExecutaExport(); });
        // rfind at position 0 returning 0 is a prefix check; the whole text is printed when it
        // fails.
        EXPECT_EQ(r.description.rfind("Eroare la exportul datelor specifice documentelor FOCG."
                                      "Nu se poate genera fisierul de export cu criptare",
                                      0),
                  0u)
            << r.description;
        EXPECT_TRUE(r.description.ends_with("\r\nNu se va exporta nimic.")) << r.description;
        // A second run on the same object fails at the opening.
        auto again = test_support::RaisedBy([&] { e.ExecutaExport(); });
        EXPECT_EQ(again.description.rfind("Eroare la deschiderea conexiunii pe fisierul "
                                          "destinatie.",
                                          0),
                  0u)
            << again.description;
    }
    // Neither sheets nor child rows remain, while the hospital nomenclature row does.
    EXPECT_EQ(FileScalar(file, "SELECT count(*) FROM Pacient_Fisa"), "0");
    EXPECT_EQ(FileScalar(file, "SELECT count(*) FROM Pacient_Sectii"), "0");
    EXPECT_EQ(FileScalar(file, "SELECT count(*) FROM Lista_Spitale___Filtrat"), "1");

    Export other;
    // Kind 0 is neither national nor internal and fails with the general export prefix.
    Prepare(other, 0, file);
    auto none = test_support::RaisedBy([&] { other.ExecutaExport(); });
    EXPECT_EQ(none.description.rfind("Eroare la exportul datelor specifice documentelor FOCG.", 0),
              0u);

    // A pass before any export opened the file fails with its own text.
    Export unopened;
    EXPECT_EQ(test_support::RaisedBy([&] { unopened.SorvadinConfidentiale(); }).description,
              "Eroare la criptare date confidentiale!");

    Export missing;
    Prepare(missing, 1, db->Folder().File("absent.db"));
    auto open = test_support::RaisedBy([&] { missing.ExecutaExport(); });
    EXPECT_EQ(open.description.rfind("Eroare la deschiderea conexiunii pe fisierul destinatie.", 0),
              0u);
}

TEST_F(ExportTest, TheFilesRowsAreExactWithTheirEncryptedValuesByteForByte) {
    AddSheet(1, "{C1}", 7, "1800101223344");
    Exec("UPDATE Pacient_Fisa SET IdMedicOperator = 2, CNPMama = '2800101223344'");
    // UNION ALL stacks the single sheet's columns into one bar-separated list in this order.
    // %INFO% is replaced per case; the national case selects NULL there.
    const std::string every =
        "SELECT group_concat(ifnull(v, 'null'), '|') FROM (SELECT CazID AS v FROM Pacient_Fisa "
        "UNION ALL SELECT NFO FROM Pacient_Fisa UNION ALL SELECT CNP FROM Pacient_Fisa UNION "
        "ALL SELECT CodMedicCurant FROM Pacient_Fisa UNION ALL SELECT CodMedicOperator FROM "
        "Pacient_Fisa UNION ALL SELECT CNPMama FROM Pacient_Fisa UNION ALL SELECT "
        "IdTipFinantareSectie FROM Pacient_Fisa UNION ALL SELECT %INFO% FROM Pacient_Fisa)";
    // Each case names the file kind, its file, the expression for %INFO% and the exact expected
    // list.
    struct Case {
        int16_t kind;
        const char* file;
        const char* info;
        const char* row;
    } cases[] = {
        // Personal and stamp codes encrypted, the discharge ward's financing type.
        {1, "national.db", "NULL",
         "{C1}|7|3130313831383A30053B39330303020C|0606060C41310C06|0606060C41320C06|"
         "3130313832383A30063B39330303020C|3|null"},
        // Codes in clear, the case identifier encrypted as the check value.
        {2, "internal.db", "Info",
         "{C1}|7|1800101223344|A1|A2|2800101223344|null|040203287B43317D"},
    };
    for (const Case& k : cases) {
        const std::string file = db->Folder().File(k.file);
        if (k.kind == 1)
            CreateNationalExchangeFile(file);
        else
            CreateInternalExchangeFile(file);
        Export e;
        Prepare(e, k.kind, file);
        ASSERT_TRUE(e.ExecutaExport());
        std::string sql = every;
        // 6 is the length of "%INFO%".
        sql.replace(sql.find("%INFO%"), 6, k.info);
        EXPECT_EQ(FileScalar(file, sql), k.row);
    }
}

}  // namespace
}  // namespace tarvelin
