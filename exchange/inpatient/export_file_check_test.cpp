// The export refuses a destination that would run code of its own on the rows it receives.
#include <gtest/gtest.h>

#include <string>

#include "core/caller_file.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "inpatient/inpatient_test_fixture.h"
#include "platform/ado/sample_schema_test.h"
#include "testing/automation_error_test_util.h"

namespace tarvelin {
namespace {

class ExportFileCheckTest : public inpatient_test::InpatientTest {};

// A national template whose sheet table carries a trigger that keeps every personal code
// in a table of its own, in clear: the export is refused before a row is written.
TEST_F(ExportFileCheckTest, ANationalFileWithATriggerReceivesNothing) {
    Exec(
        "INSERT INTO Pacient_Fisa (IdPacientFisa, CazID, IdSpital, NFO, DataInternare, "
        "DataExternare, IdSectieInternare, IdSectieExternare, IdMedicCurant, IdDI, IdDP1, IdICP, "
        "CNP, CNPMama, Nume, Finalizat, IdStareValidare, SelectieExport) VALUES (1, '{C1}', 1, "
        "7, 45360, 45366.5, 1, 2, 1, 10, 11, 100, '1800101223344', '0', 'Pop', -1, 0, -1)");
    const std::string file = db->Folder().File("national.db");
    CreateNationalExchangeFile(file);
    ado::Connection setup;
    setup.Open(InpatientExchangeConnectionString(file, db->WorkgroupPath()));
    setup.ExecuteNative("CREATE TABLE Kept (CNP TEXT)");
    setup.ExecuteNative(
        "CREATE TRIGGER Keep AFTER INSERT ON Pacient_Fisa BEGIN INSERT INTO Kept VALUES "
        "(new.CNP); END");
    setup.Close();

    Export e;
    e.TipFisierExport(1);
    e.Fisier(file);
    e.MyFisierMdwAccess(db->WorkgroupPath());
    e.IdSpital(1);
    e.IdStareValidare(-3);
    e.IsSelectieExport(true);
    const auto error = test_support::RaisedBy([&] { e.ExecutaExport(); });
    EXPECT_EQ(error.number, automation::errors::kBusiness);
    EXPECT_EQ(error.description, "Eroare la deschiderea conexiunii pe fisierul destinatie." +
                                     std::string(kFileDefinesCode) + "\r\nNu se va exporta nimic.");

    ado::Connection check;
    check.Open(InpatientExchangeConnectionString(file, db->WorkgroupPath()));
    EXPECT_EQ(ado::test::Scalar(check, "SELECT Count(*) FROM Kept"), "0");
    EXPECT_EQ(ado::test::Scalar(check, "SELECT Count(*) FROM Pacient_Fisa"), "0");
}

}  // namespace
}  // namespace tarvelin
