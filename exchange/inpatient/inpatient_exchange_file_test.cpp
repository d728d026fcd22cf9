/*
 * Tests that each created exchange file holds exactly its expected tables and columns, that it is
 * readable by its owner only, and that creation refuses a file that already exists. Each test
 * makes its file in the TestDatabase folder and opens it through the export account and workgroup,
 * as the export does. It then checks the layout with native queries on the SQLite handle. The
 * expected column lists give each table's own id column first, then the columns in the place order
 * of inpatient_columns.cpp.
 */
#include "exchange/inpatient/inpatient_exchange_file.h"

#include <sys/stat.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/ado/connection.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/sample_schema_test.h"
#include "platform/automation/automation_error.h"
#include "testing/automation_error_test_util.h"
#include "testing/column_lists.h"
#include "testing/file_modes.h"
#include "testing/test_database.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;
using Columns = std::vector<std::string>;

using ado::test::Scalar;

// The first column of every row of a native query.
Columns Rows(ado::Connection& c, const std::string& sql) {
    Columns values;
    ado::Statement st(ado::ConnectionTestAccess::Handle(c), sql);
    // Steps to the end and keeps column 0 of each row as text, so names and counts both compare as
    // strings.
    while (st.Step())
        values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0)));
    return values;
}

struct Layout {
    std::string table;
    Columns columns;
};

// The national sheet in national place order: IdStareRecord (place 38) comes before IdAccident
// (39), and Nume, Prenume and every other column with national place 0 are absent.
const Columns kSheetNational = {"IdPacientFisa",
                                "CazID",
                                "CodSpital",
                                "NFO",
                                "AnInternare",
                                "DataInternare",
                                "IdTipInternare",
                                "IdCriteriuInternare",
                                "CodSectieInternare",
                                "NrSectieInternare",
                                "DataExternare",
                                "IdTipExternare",
                                "IdStareExternare",
                                "CodSectieExternare",
                                "NrSectieExternare",
                                "CNP",
                                "IdLocalitate",
                                "Strada",
                                "NrStrada",
                                "DataNastere",
                                "Sex",
                                "GreutateInternare",
                                "IdNivelInstruire",
                                "IdOcupatie",
                                "IdTipCetatenie",
                                "IdCetatenie",
                                "IdStatutAsigurat",
                                "IdTipAsigurareCNAS",
                                "IdCAS",
                                "IdCategorieAsiguratCNAS",
                                "CodMedicCurant",
                                "IdSpecialitate",
                                "CodDI",
                                "CodDP1",
                                "CodDP2",
                                "CodICP",
                                "CodMedicOperator",
                                "DataICP",
                                "IdStareRecord",
                                "IdAccident",
                                "IdTipFinantareSectie",
                                "CNPMama",
                                "NFOMama",
                                "ReinternatTransfer",
                                "AvizComisie"};

// The internal sheet in internal place order. It drops AnInternare and IdSpecialitate, whose
// internal place is 0, and keeps the names, the validation and DRG columns, and Info last at place
// 60.
const Columns kSheetInternal = {"IdPacientFisa",
                                "CazID",
                                "CodSpital",
                                "NFO",
                                "DataInternare",
                                "IdTipInternare",
                                "IdCriteriuInternare",
                                "CodSectieInternare",
                                "NrSectieInternare",
                                "DataExternare",
                                "IdTipExternare",
                                "IdStareExternare",
                                "CodSectieExternare",
                                "NrSectieExternare",
                                "CNP",
                                "Nume",
                                "Prenume",
                                "IdLocalitate",
                                "Strada",
                                "NrStrada",
                                "DataNastere",
                                "Sex",
                                "GreutateInternare",
                                "IdNivelInstruire",
                                "IdOcupatie",
                                "IdTipCetatenie",
                                "IdCetatenie",
                                "IdStatutAsigurat",
                                "IdTipAsigurareCNAS",
                                "IdCAS",
                                "IdCategorieAsiguratCNAS",
                                "CodMedicCurant",
                                "CodDI",
                                "CodDP1",
                                "CodDP2",
                                "CodICP",
                                "CodMedicOperator",
                                "DataICP",
                                "IdAccident",
                                "IdStareValidare",
                                "IdStareRecord",
                                "IdTipFinantareSectie",
                                "SelectieExport",
                                "Finalizat",
                                "CodDRG",
                                "CodValiditateDRG",
                                "CodValiditateICP",
                                "CodValiditateDP1",
                                "CodValiditateDP2",
                                "VR",
                                "DMS",
                                "LI",
                                "LS",
                                "RegulaIncalcata",
                                "SerieBilet",
                                "NumarBilet",
                                "CNPMama",
                                "NFOMama",
                                "ReinternatTransfer",
                                "AvizComisie",
                                "Info"};

// The national file holds the sheet, its three child tables without the internal-only Invalid
// column, and a three-column hospital list.
const std::vector<Layout> kNational = {
    {"Pacient_Fisa", kSheetNational},
    {"Pacient_Proceduri", {"IdPacientProcedura", "CazID", "CodProcedura", "Cantitate"}},
    {"Pacient_DiagnosticeSecundare",
     {"IdPacientDiagnosticSecundar", "CazID", "CodDiagnosticSecundar"}},
    {"Pacient_Sectii",
     {"IdPacientSectie", "CazID", "CodSpital", "CodSectie", "NumarSectie", "DataInternare",
      "DataExternare"}},
    {"Lista_Spitale___Filtrat", {"CodSpital", "IsPublic", "CUI"}},
};

// The internal file adds the App version table and the doctor, hospital and ward lists, and keeps
// Invalid on procedures and diagnoses.
const std::vector<Layout> kInternal = {
    {"App", {"App"}},
    {"Lista_Medici", {"DenMedic", "CodParafa", "IdSpecialitate"}},
    {"Lista_Spitale___Filtrat",
     {"CodSpital", "DenSpital", "IdJudet", "IsPublic", "NumarPaturi", "CUI"}},
    {"Lista_Sectii___Filtrat",
     {"CodSpital", "CodSectie", "NumarSectie", "IdTipFinantareSectie", "DenSectie"}},
    {"Pacient_Fisa", kSheetInternal},
    {"Pacient_Proceduri", {"IdPacientProcedura", "CazID", "CodProcedura", "Cantitate", "Invalid"}},
    {"Pacient_DiagnosticeSecundare",
     {"IdPacientDiagnosticSecundar", "CazID", "CodDiagnosticSecundar", "Invalid"}},
    {"Pacient_Sectii",
     {"IdPacientSectie", "CazID", "CodSpital", "CodSectie", "NumarSectie", "DataInternare",
      "DataExternare"}},
};

class InpatientExchangeFileTest : public ::testing::Test {
  protected:
    // Opens `file` as the export does: through the export account of the workgroup.
    void Open(ado::Connection& c, const std::string& file) {
        c.Open(InpatientExchangeConnectionString(file, db.WorkgroupPath()));
    }
    // Checks each listed table's columns in cid order with SameColumns. It then checks that the
    // file holds exactly these tables and no others, leaving out SQLite's own sqlite_ tables.
    void ExpectLayout(ado::Connection& c, const std::vector<Layout>& layout) {
        Columns tables;
        for (const auto& [table, columns] : layout) {
            EXPECT_TRUE(test_support::SameColumns(
                Rows(c, "SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid"),
                columns))
                << table;
            tables.push_back(table);
        }
        // Sorted case-insensitively to match the query's ORDER BY name COLLATE NOCASE, so the
        // order of the layout list does not matter; e.g. the national list names
        // Lista_Spitale___Filtrat last, yet it sorts first.
        std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
        EXPECT_EQ(Rows(c,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite_%' ORDER BY name COLLATE NOCASE"),
                  tables);
    }
    // Gives each test its own folder and the workgroup file that the connection string needs.
    test_support::TestDatabase db;
};

TEST_F(InpatientExchangeFileTest, NationalFileHoldsItsTablesAndRefusesASheetNumberTwice) {
    const std::string file = db.Folder().File("national.db");
    CreateNationalExchangeFile(file);
    // Street, birth date and diagnoses: the file is its owner's only.
    EXPECT_EQ(test_support::PermissionsOf(file), 0600u);
    ado::Connection c;
    Open(c, file);
    ExpectLayout(c, kNational);

    const std::string insert =
        "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO, AnInternare) VALUES ";
    c.Execute(insert + "('A', '1234', 7, 2024)");
    c.Execute(insert + "('B', '1234', 7, 2025)");  // another year
    // 'C' has the same CodSpital, NFO and year as 'A' with a new CazID, and it is refused. 'B',
    // which differs only in its year, was accepted, so the refused key includes the year.
    auto e = test_support::RaisedBy([&] { c.Execute(insert + "('C', '1234', 7, 2024)"); });
    EXPECT_NE(e.description.find("duplicate values"), std::string::npos) << e.description;
    // An object named Pacient_Fisa_NFO must exist exactly once in the schema.
    EXPECT_EQ(Scalar(c, "SELECT count(*) FROM sqlite_master WHERE name = 'Pacient_Fisa_NFO'"), "1");
}

TEST_F(InpatientExchangeFileTest, InternalFileHoldsItsTablesAndTheVersionTagForItsOwnerOnly) {
    const std::string file = db.Folder().File("internal.db");
    CreateInternalExchangeFile(file);
    struct stat st {};
    // Checked with stat directly; the 0777 mask drops the file-type bits, leaving 0600 for owner
    // read and write.
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ado::Connection c;
    Open(c, file);
    ExpectLayout(c, kInternal);
    EXPECT_EQ(Scalar(c, "SELECT count(*) FROM App"), "1");
    EXPECT_EQ(Scalar(c, "SELECT App FROM App"), kInternalFileVersion);
}

TEST_F(InpatientExchangeFileTest, NeverCreatedOverAnExistingFile) {
    // Runs both creators through the same steps, through pointers to the two functions.
    for (auto create : {&CreateNationalExchangeFile, &CreateInternalExchangeFile}) {
        const std::string file = db.Folder().File("existing.db");
        std::ofstream(file) << "keep me";
        EXPECT_EQ(test_support::ErrorNumberOf([&] { create(file); }),
                  automation::errors::kProviderError);
        // 'keep me' is seven bytes, so an unchanged size shows that the failed call wrote nothing
        // over the file.
        EXPECT_EQ(fs::file_size(file), 7u);
        // Removed so that the second creator also meets a freshly written existing file of the
        // same name.
        fs::remove(file);
    }
}

}  // namespace
}  // namespace tarvelin
