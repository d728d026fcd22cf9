// Centralizator: the statistical summaries of one installation hospital's inpatient
// sheets discharged in one period (diseases, external causes, procedures; for all sheets,
// men, women, urban and rural residence). ExecutaExport appends all fifteen summaries to
// the summary file, in one transaction on a connection of the object's own, raising
// MesajExportFOCG after each; CentralizatorRecordset rebuilds one summary in the
// application's own tables (CentralizatorBoli, CentralizatorCauzeExterne,
// CentralizatorProceduri) on the shared connection, replacing what its table held.
//
// A failure leaves the summary file as it was (nothing of the run appended) and the
// application table as it was; the error keeps its number, is kept in LastErrorNumber /
// LastErrorDescription and leaves as an AutomationError (for the export, the stage's text
// before the engine's description). The file is never created by the export: it must
// exist and hold the fifteen tables (CreateSummaryFile makes an empty one).
//
// The object owns its destination connection: opened by ExecutaExport and kept open
// until Clear or destruction, so a second export needs a Clear first. Used on the thread
// that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/event.h"
#include "platform/automation/variant.h"
#include "reports/centralizator_enums.h"

namespace ado {
class Connection;
}

namespace tarvelin {

class Centralizator : public automation::Object {
  public:
    // A progress text after each summary written to the file.
    automation::Event<const std::string&> MesajExportFOCG;

    Centralizator();
    ~Centralizator() override;  // closes the destination connection, ignoring errors
    Centralizator(const Centralizator&) = delete;
    Centralizator& operator=(const Centralizator&) = delete;

    // The summary file and the workgroup file it is opened with (the default account).
    const std::string& Fisier() const { return Fisier_; }
    void Fisier(const std::string& value) { Fisier_ = value; }
    const std::string& MyFisierMdwAccess() const { return MyFisierMdwAccess_; }
    void MyFisierMdwAccess(const std::string& value) { MyFisierMdwAccess_ = value; }
    // Kept and returned; no operation reads them.
    const std::string& User() const { return User_; }
    void User(const std::string& value) { User_ = value; }
    const std::string& Parola() const { return Parola_; }
    void Parola(const std::string& value) { Parola_ = value; }
    // The installation hospital and the discharge period (first and last day; a time of
    // day plays no part in which sheets are selected).
    int32_t IdSpital() const { return IdSpital_; }
    void IdSpital(int32_t value) { IdSpital_ = value; }
    automation::OleDate Data1() const { return Data1_; }
    void Data1(automation::OleDate value) { Data1_ = value; }
    automation::OleDate Data2() const { return Data2_; }
    void Data2(automation::OleDate value) { Data2_ = value; }

    // Empty settings, hospital 0, the zero date, and a new unopened destination connection
    // (the old one released, which closes it).
    void Clear();
    // Appends the fifteen summaries to the summary file; true, or raises.
    bool ExecutaExport();
    // Rebuilds one summary in its application table; true, or raises. A kind or breakdown
    // outside its enumeration fails with the engine's error for an empty command.
    bool CentralizatorRecordset(RaportCentralizator pRaport, TipCentralizator pTip);

  private:
    void ExecuteSql(const std::string& sql, const std::vector<automation::Variant>& params);

    std::string Fisier_;
    std::string MyFisierMdwAccess_;
    std::string User_;
    std::string Parola_;
    int32_t IdSpital_ = 0;
    automation::OleDate Data1_;
    automation::OleDate Data2_;
    std::shared_ptr<ado::Connection> destination_;
    std::string connectionString_;
};

}  // namespace tarvelin
