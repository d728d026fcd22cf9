// What the inpatient tests share: a fresh application database per test, used as this
// thread's shared connection, seeded with the few nomenclature rows a sheet names (a
// hospital with two wards, two doctors, diagnoses plain, external-cause and trauma,
// procedures, a locality, a DRG); a case-identifier generator that counts; a sheet that
// passes every rule; plain SQL helpers to inspect the database.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/global_bl.h"
#include "core/internal/testing_hooks.h"
#include "core/password_hash.h"
#include "inpatient/focg.h"
#include "inpatient/focg_diagnostice.h"
#include "inpatient/focg_proceduri.h"
#include "inpatient/focg_transferuri.h"
#include "inpatient/focgs.h"
#include "platform/ado/connection.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/com/case_id_generator.h"
#include "platform/com/thread_state.h"
#include "testing/automation_error_test_util.h"
#include "testing/test_database.h"

namespace inpatient_test {

using automation::DateSerial;
using automation::OleDate;
using automation::Variant;
using test_support::Raised;
using test_support::RaisedBy;

// Case identifiers {CASE-1}, {CASE-2}, ... in the order asked.
class CountingGenerator : public com::CaseIdGenerator {
  public:
    std::string Generate(std::string&) override { return "{CASE-" + std::to_string(++n) + "}"; }
    std::atomic<int> n{0};
};

// The seeded identifiers.
inline constexpr int32_t kSpital = 1;
inline constexpr int32_t kSectieA = 1;  // ward code "1010", number 1
inline constexpr int32_t kSectieB = 2;  // ward code "1020", number 2
inline constexpr int32_t kMedic = 1;    // specialty 7
inline constexpr int32_t kMedicFaraSpecialitate = 2;
inline constexpr int32_t kDiagnostic = 10;    // plain
inline constexpr int32_t kDiagnostic2 = 11;   // plain
inline constexpr int32_t kCauzaExterna = 20;  // external cause
inline constexpr int32_t kTraumatism = 30;    // trauma
inline constexpr int32_t kTraumaCauza = 40;   // trauma and external cause
inline constexpr int32_t kProcedura = 100;
inline constexpr int32_t kProcedura2 = 101;
inline constexpr int32_t kLocalitate = 54975;  // county 12
inline constexpr int32_t kDRG = 5;

class InpatientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tarvelin::UseMinimumPasswordHashLimitsForTesting(true);
        ado::UseMinimumHashLimitsForTesting(true);
        db = std::make_unique<test_support::TestDatabase>();
        com::CurrentThreadState().SharedConnection = db->Open();
        generator = std::make_shared<CountingGenerator>();
        tarvelin::FOCG::UseCaseIdGenerator(generator);
        for (const char* sql :
             {"INSERT INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES (1, "
              "'100', 'Spital')",
              "INSERT INTO Lista_Sectii (CodSectie, DenSectie) VALUES ('1010', 'Interne'), "
              "('1020', 'Chirurgie')",
              "INSERT INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, NumarSectie, "
              "IdTipFinantareSectie) VALUES (1, 1, '1010', 1, 3), (2, 1, '1020', 2, 3)",
              "INSERT INTO Lista_Medici (IdMedic, DenMedic, CodParafa, IdSpecialitate) VALUES "
              "(1, 'Pop', 'A1', 7), (2, 'Ion', 'A2', NULL)",
              "INSERT INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic, "
              "CauzaExterna, Traumatism) VALUES (10, 'A00', 'Holera', 0, 0), (11, 'A01', "
              "'Febra', 0, 0), (20, 'V01', 'Pieton', -1, 0), (30, 'S00', 'Plaga', 0, -1), "
              "(40, 'X00', 'Foc', -1, -1)",
              "INSERT INTO Lista_Proceduri (IdProcedura, CodProcedura2011, CodProcedura, "
              "DenProcedura) VALUES (100, 'P1', 'Q1', 'Sutura'), (101, 'P2', 'Q2', 'Pansament')",
              "INSERT INTO Lista_Judete (IdJudet, DenJudet) VALUES (12, 'Cluj')",
              "INSERT INTO Lista_Localitati (CodLocalitateSIRUTA, DenLocalitateSIRUTA, IdJudet) "
              "VALUES (54975, 'Cluj-Napoca', 12)",
              "INSERT INTO Lista_CoduriDRG (IdDRG, CodDRG, IdMDC, MC_COD, VR) VALUES (5, 'D5', 3, "
              "'M', 123450000)"})
            Exec(sql);
    }
    void TearDown() override {
        tarvelin::FOCG::UseCaseIdGenerator(nullptr);
        com::CurrentThreadState().SharedConnection.reset();
    }

    // SQLite SQL on the shared connection.
    void Exec(const std::string& sql) { tarvelin::SharedConnection()->ExecuteNative(sql); }
    // The first column of the first row of a Jet query (Empty when there is none).
    Variant Scalar(const std::string& jetSql) {
        ado::Recordset rs;
        rs.Open(jetSql, tarvelin::SharedConnection());
        return rs.Eof() ? Variant() : rs.Fields(0).Value();
    }
    int32_t CountOf(const std::string& table) {
        return automation::CLng(Scalar("SELECT Count(*) FROM " + table));
    }
    // The history rows, each "Tabela|Id|CampModificat|Tip|Old|New|User", in order.
    std::vector<std::string> History() {
        std::vector<std::string> rows;
        ado::Recordset rs;
        rs.Open(
            "SELECT Tabela, IdPacientFisa, CampModificat, TipModificare, OldValue, "
            "NewValue, IdUtilizator FROM IstoricModificari ORDER BY IdIstoricModificare",
            tarvelin::SharedConnection());
        while (!rs.Eof()) {
            std::string row;
            for (int32_t i = 0; i < 7; ++i) {
                const Variant v = rs.Fields(i).Value();
                row += (i ? "|" : "") + (v.IsNull() ? std::string("<null>") : v.ToString());
            }
            rows.push_back(row);
            rs.MoveNext();
        }
        return rows;
    }

    // A sheet that breaks no rule: admitted 01/03/2011 08:00, discharged 10/03/2011.
    std::shared_ptr<tarvelin::FOCG> CompleteSheet(int32_t nfo = 15) {
        auto s = std::make_shared<tarvelin::FOCG>();
        s->IdSpital(kSpital);
        s->IdSectieInternare(kSectieA);
        s->IdSectieExternare(kSectieB);
        s->NFO(nfo);
        s->DataInternare(OleDate{DateSerial(2011, 3, 1).value + 8.0 / 24});
        s->DataExternare(DateSerial(2011, 3, 10));
        s->IdTipInternare(1);
        s->IdTipExternare(1);
        s->IdStareExternare(1);
        s->CNP("1850101123456");  // not a valid control digit: no derivation
        s->DataNastere(DateSerial(1985, 1, 1));
        s->Sex(1);
        s->Nume("Popescu");
        s->Prenume("Ion");
        s->IdJudet(12);
        s->IdLocalitate(kLocalitate);
        s->IdTipCetatenie(1);
        s->IdStatutAsigurat(2);
        s->IdMedicCurant(kMedic);
        s->IdDI(kDiagnostic);
        s->IdDP1(kDiagnostic);
        s->IdStareRecord(1);
        s->IdUtilizator(7);
        return s;
    }

    std::unique_ptr<test_support::TestDatabase> db;
    std::shared_ptr<CountingGenerator> generator;
};

}  // namespace inpatient_test
