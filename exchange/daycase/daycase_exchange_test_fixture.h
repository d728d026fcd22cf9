// What the day-case exchange tests share: the day-case tests' database with sheets
// written straight into the tables (a visit on each listed date holding a procedure, an
// analysis and a service, and one secondary diagnosis), and readers of an exchange file's
// rows and of a row's named cells.
#pragma once

#include <string>
#include <vector>

#include <sqlite3.h>

#include "daycase/daycase_test_fixture.h"
#include "exchange/daycase/daycase_exchange_file.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/statement.h"
#include "platform/automation/c_number.h"

namespace daycase_exchange_test {

// A day-case sheet as stored; the defaults make a finalised sheet of hospital 1, ward A,
// doctor 1 (stamp code "A1"), opened on 10/03/2024 and closed on 15/03/2024 at noon.
struct Sheet {
    int id = 1;
    std::string cazId = "{C1}";
    int nfo = 1;
    std::string cnp = "1800101223344";  // "<null>" stores Null
    int finalizat = -1;
    int selectie = 0;
    double opened = 45361;    // 10/03/2024
    double closed = 45366.5;  // 15/03/2024 12:00
    int sectie = inpatient_test::kSectieA;
    int medic = inpatient_test::kMedic;
    int dp1 = inpatient_test::kDiagnostic;
    std::string dp2 = "NULL";              // SQL text of IdDP2
    std::vector<double> visits = {45362};  // 11/03/2024
};

class DaycaseExchangeTest : public daycase_test::DaycaseTest {
  protected:
    void AddSheet(const Sheet& s) {
        const std::string id = std::to_string(s.id);
        const std::string cnp = s.cnp == "<null>" ? "NULL" : "'" + s.cnp + "'";
        Exec(
            "INSERT INTO Pacient_Fisa___SZ (IdPacientFisa, CazID, IdSpital, IdSectie, "
            "IdTipFinantare, IdAccident, DataDeschidereFisa, DataInchidereFisa, NFO, CNP, Nume, "
            "Prenume, IdLocalitate, Strada, NrStrada, DataNastere, Sex, IdNivelInstruire, "
            "IdOcupatie, IdTipCetatenie, IdCetatenie, IdStatutAsigurat, IdTipAsigurareCNAS, "
            "IdCAS, IdCategorieAsiguratCNAS, IdMedic, IdDP1, IdDP2, IdStareRecord, "
            "SelectieExport, Finalizat, IdUtilizator) VALUES (" +
            id + ", '" + s.cazId + "', 1, " + std::to_string(s.sectie) + ", 3, 2, " +
            automation::FormatGeneral(s.opened, 17) + ", " +
            automation::FormatGeneral(s.closed, 17) + ", " + std::to_string(s.nfo) + ", " + cnp +
            ", 'Pop', 'Ana', 54975, 'Lunga', '', 29221, -1, 4, 5, 1, 6, 2, 7, 8, 9, " +
            std::to_string(s.medic) + ", " + std::to_string(s.dp1) + ", " + s.dp2 + ", 1, " +
            std::to_string(s.selectie) + ", " + std::to_string(s.finalizat) + ", 7)");
        Exec(
            "INSERT INTO Pacient_DiagnosticeSecundare___SZ (IdPacientFisa, "
            "IdDiagnosticSecundar) VALUES (" +
            id + ", 11)");
        for (double date : s.visits) {
            Exec(
                "INSERT INTO Pacient_Vizite___SZ (IdPacientFisa, DataVizita, Descriere) VALUES "
                "(" +
                id + ", " + automation::FormatGeneral(date, 17) + ", 'v')");
            const std::string visit = "(SELECT max(IdPacientVizita) FROM Pacient_Vizite___SZ)";
            Exec(
                "INSERT INTO Pacient_Proceduri___SZ (IdPacientVizita, IdProcedura, Cantitate) "
                "VALUES (" +
                visit + ", 101, 2)");
            Exec(
                "INSERT INTO Pacient_AnalizeLaborator___SZ (IdPacientVizita, IdAnaliza, "
                "Cantitate) VALUES (" +
                visit + ", 200, 3)");
            Exec("INSERT INTO Pacient_TipServicii___SZ (IdPacientVizita, IdTipServiciu) VALUES (" +
                 visit + ", 4)");
        }
    }

    // The rows of a native query on an exchange file, columns joined by '|', Null as "-".
    std::vector<std::string> FileRows(const std::string& file, const std::string& sql) {
        ado::Connection c;
        c.Open(tarvelin::DaycaseExchangeConnectionString(file, db->WorkgroupPath()));
        std::vector<std::string> rows;
        ado::Statement st(ado::ConnectionTestAccess::Handle(c), sql);
        while (st.Step()) {
            std::string row;
            for (int i = 0; i < st.ColumnCount(); ++i) {
                const unsigned char* text = sqlite3_column_text(st.Handle(), i);
                row += (i ? "|" : "") +
                       (text ? std::string(reinterpret_cast<const char*>(text)) : std::string("-"));
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The first row of a native query on an exchange file, each column as "name=value"
    // (Null as "-"), for test_support::SameColumns.
    std::vector<std::string> FileCells(const std::string& file, const std::string& sql) {
        ado::Connection c;
        c.Open(tarvelin::DaycaseExchangeConnectionString(file, db->WorkgroupPath()));
        std::vector<std::string> cells;
        ado::Statement st(ado::ConnectionTestAccess::Handle(c), sql);
        if (!st.Step()) return cells;
        for (int i = 0; i < st.ColumnCount(); ++i) {
            const unsigned char* text = sqlite3_column_text(st.Handle(), i);
            cells.push_back(std::string(sqlite3_column_name(st.Handle(), i)) + "=" +
                            (text ? std::string(reinterpret_cast<const char*>(text)) : "-"));
        }
        return cells;
    }
    std::vector<std::string> messages;
};

}  // namespace daycase_exchange_test
