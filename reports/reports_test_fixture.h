// What the report tests share: the shared fixture's fresh database, a few nomenclature rows (two
// counties, two hospitals, urban and rural localities, diagnoses of every code range, procedures of
// two chapter groups), a helper that adds inpatient sheets with their rows, and plain readers of
// any file's rows.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/global_bl.h"
#include "platform/ado/connection.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/ole_date.h"
#include "platform/com/thread_state.h"
#include "testing/automation_error_test_util.h"
#include "testing/shared_database_fixture.h"
#include "testing/test_database.h"

namespace reports_test {

using automation::OleDate;
using test_support::Raised;
using test_support::RaisedBy;

inline OleDate D(int year, int month, int day, int hour = 0, int minute = 0) {
    return OleDate{automation::DateSerial(year, month, day).value +
                   automation::TimeSerial(hour, minute, 0).value};
}

// Nomenclature identifiers of the fixture.
enum Diagnosis : int32_t {
    kA01 = 1,    // range A00.0 - R99
    kR99 = 2,    // its upper bound
    kS0000 = 3,  // injury, range S00.00 - T89.03
    kT8903 = 4,  // injury, that range's upper bound
    kT900 = 5,   // outside every range
    kU049 = 6,   // outside every range
    kZ999 = 7,   // range Z00.0 - Z99.9
    kV01 = 8,    // external causes
    kW10 = 9,
    kX59 = 10,
};
enum Procedure : int32_t {
    kP1 = 1,  // block 1, chapter 17
    kP2 = 2,  // block 2, chapter 18
    kP3 = 3,  // block 3, whose chapter is not in the list
    kP4 = 4,  // block 9, not in the list
};
inline constexpr int32_t kUrban = 100, kRural = 200, kUnknownLocality = 999;

struct Sheet {
    int32_t dp1 = kA01;
    bool man = true;
    int32_t state = 1;  // IdStareExternare
    int32_t locality = kUrban;
    OleDate in = D(2009, 3, 10);
    OleDate out = D(2009, 3, 12);
    std::optional<OleDate> born = D(1979, 1, 1);  // 30 at admission
    int32_t hospital = 1;
    int32_t record = 1;  // IdStareRecord
    std::optional<int32_t> dp2{};
    std::optional<int32_t> icp{};
    std::optional<OleDate> icpDate{};
    std::vector<int32_t> secondary{};
    std::vector<std::pair<int32_t, int32_t>> procedures{};  // procedure, quantity
};

class ReportsTest : public test_support::SharedDatabaseTest {
  protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        Exec(R"(
            INSERT INTO Lista_Judete VALUES (1, 'Cluj'), (2, 'Salaj');
            INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital, IdJudet)
                VALUES (1, 'H1', 'Spitalul Unu', 1), (2, 'H2', 'Spitalul Doi', 2);
            INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, DenLocalitateSIRUTA, Mediu)
                VALUES (100, 'Oras', 'Urban'), (200, 'Sat', 'Rural');
            INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic,
                Traumatism, CauzaExterna) VALUES
                (1, 'A01', 'Febra tifoida', 0, 0), (2, 'R99', 'Cauze necunoscute', 0, 0),
                (3, 'S00.00', 'Leziune', -1, 0), (4, 'T89.03', 'Plaga', -1, 0),
                (5, 'T90.0', 'Sechele', 0, 0), (6, 'U04.9', 'SARS', 0, 0),
                (7, 'Z99.9', 'Dependenta', 0, 0), (8, 'V01', 'Pieton', 0, -1),
                (9, 'W10', 'Cadere', 0, -1), (10, 'X59', 'Expunere', 0, -1);
            INSERT INTO Lista_Proceduri___Capitole VALUES (17, 'Capitolul 17'),
                (18, 'Capitolul 18');
            INSERT INTO Lista_Proceduri___Blocuri VALUES (1, 'Blocul 1', 17),
                (2, 'Blocul 2', 18), (3, 'Blocul 3', 99);
            INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura,
                DenProcedura, IdBloc) VALUES (1, 'P1', 'p1', 'Procedura 1', 1),
                (2, 'P2', 'p2', 'Procedura 2', 2), (3, 'P3', 'p3', 'Procedura 3', 3),
                (4, 'P4', 'p4', 'Procedura 4', 9);)");
    }
    // SQLite SQL on a connection of its own (several statements allowed).
    void Exec(const std::string& sql) { Native(db->DatabasePath(), sql); }

    static void Native(const std::string& file, const std::string& sql) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(handle);
    }

    // Each row of a query on any file as its values joined by "|" (Null as "-", whole
    // reals without decimals).
    static std::vector<std::string> Rows(const std::string& file, const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3* handle = nullptr;
        sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(handle);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i) row += '|';
                const int type = sqlite3_column_type(statement, i);
                const double real = sqlite3_column_double(statement, i);
                if (type == SQLITE_NULL)
                    row += '-';
                else if (type == SQLITE_FLOAT && real == std::floor(real))
                    row += std::to_string(static_cast<int64_t>(real));
                else
                    row += reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        sqlite3_close(handle);
        return rows;
    }
    std::vector<std::string> Rows(const std::string& sql) const {
        return Rows(db->DatabasePath(), sql);
    }

    // Adds a sheet with its secondary diagnoses and procedures; answers its identifier.
    int32_t Add(const Sheet& s) {
        using automation::Variant;
        auto conn = tarvelin::SharedConnection();
        auto orNull = [](const auto& value) {
            return value ? Variant(*value) : Variant(automation::Null);
        };
        conn->ExecuteNative(
            "INSERT INTO Pacient_Fisa (IdSpital, IdStareRecord, DataInternare, DataExternare, "
            "DataNastere, Sex, IdStareExternare, IdLocalitate, IdDP1, IdDP2, IdICP, DataICP) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Variant(s.hospital), Variant(s.record), Variant(s.in), Variant(s.out), orNull(s.born),
             Variant(s.man ? -1 : 0), Variant(s.state), Variant(s.locality), Variant(s.dp1),
             orNull(s.dp2), orNull(s.icp), orNull(s.icpDate)});
        const int32_t id = static_cast<int32_t>(conn->LastInsertedKey());
        for (int32_t diagnosis : s.secondary)
            conn->ExecuteNative(
                "INSERT INTO Pacient_DiagnosticeSecundare (IdPacientFisa, IdDiagnosticSecundar) "
                "VALUES (?, ?)",
                {Variant(id), Variant(diagnosis)});
        for (auto [procedure, quantity] : s.procedures)
            conn->ExecuteNative(
                "INSERT INTO Pacient_Proceduri (IdPacientFisa, IdProcedura, Cantitate) VALUES "
                "(?, ?, ?)",
                {Variant(id), Variant(procedure), Variant(quantity)});
        return id;
    }
};

}  // namespace reports_test
