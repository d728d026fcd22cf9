// FOCGSearch: one line of the sheet search list (case identifier, sheet number, stay dates
// and wards as display texts, and the export mark). Only the export mark is edited; Save
// writes it back to its sheet. A line starts and stays not new; it cannot be deleted.
// A line of a list read from an exchange file is read-only: its Save touches no database.
//
// Created by the front end or by LoadList; held through std::shared_ptr. Used on the
// thread that created it, with that thread's shared connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/variant.h"
#include "platform/lintemor/model_linie.h"

namespace tarvelin {

class FOCGSearchS;

class FOCGSearch : public automation::Object, public lintemor::ModelLinie {
  public:
    static constexpr int32_t kFieldCount = 7;

    FOCGSearch() { Clear(); }

    bool IsNew() const { return isNew_; }
    bool IsDirty() const { return isDirty_; }
    void IsDirty(bool value, bool /*bNotRaiseEvent*/ = false) { isDirty_ = value; }
    bool IsDeleted() override { return false; }
    int32_t IdPacientFisa() const { return idPacientFisa_; }
    void IdPacientFisa(int32_t value) { idPacientFisa_ = value; }
    const std::string& CazID() const { return cazID_; }
    void CazID(const std::string& value) { cazID_ = value; }
    int32_t NFO() const { return nfo_; }
    void NFO(int32_t value) { nfo_ = value; }
    const std::string& DataInternare() const { return dataInternare_; }
    void DataInternare(const std::string& value) { dataInternare_ = value; }
    const std::string& SectieInternare() const { return sectieInternare_; }
    void SectieInternare(const std::string& value) { sectieInternare_ = value; }
    const std::string& DataExternare() const { return dataExternare_; }
    void DataExternare(const std::string& value) { dataExternare_ = value; }
    const std::string& SectieExternare() const { return sectieExternare_; }
    void SectieExternare(const std::string& value) { sectieExternare_ = value; }
    bool SelectieExport() const { return selectieExport_; }
    // A changed mark makes the line dirty unless bNotMakeDirty.
    void SelectieExport(bool value, bool bNotMakeDirty = false);

    void Clear();
    // The lines of the sheets the query finds, ordered by NFO, keyed ":1", ":2", ...
    // SQLWhereClause follows the joins unchanged (trusted SQL: empty, or a blank and WHERE
    // over the aliases a, b1, b2, c1, c2). Leaves this line unchanged.
    std::shared_ptr<FOCGSearchS> LoadList(const std::string& SQLWhereClause) const;
    // Writes the export mark of a dirty line to its sheet; a clean line touches nothing.
    // A sheet that is no longer there raises 0x80040001 "Documentul nu mai exista in baza
    // de date!" and the line stays dirty. A read-only line (from an exchange file) writes
    // nothing and returns true. Other errors roll back what this call began and reach
    // the caller.
    bool Save(bool bolStartTran = true);

    // ModelLinie: field 1 "chkSelectieExport" (editable), then the six display fields.
    void SetData(int32_t field, const automation::Variant& value, bool flag) override;
    void SetDataByName(const std::string&, const automation::Variant&, bool) override {}
    std::string GetFieldName(int32_t field) override;
    automation::Variant GetData(int32_t field) override;
    automation::Variant GetDataByName(const std::string&) override { return {}; }
    int32_t GetFieldCount() override { return kFieldCount; }
    void Delete(int32_t) override {}
    void UnDelete(int32_t) override {}

    // ---- Library-internal ----
    void SetIsNew(bool value) { isNew_ = value; }
    void SetIsDeleted(bool /*bNotRaiseDirty*/, bool /*value*/) {}
    void SetReadOnly(bool value) { readOnly_ = value; }

  private:
    bool isNew_ = false;
    bool isDirty_ = false;
    bool readOnly_ = false;
    int32_t idPacientFisa_ = 0;
    std::string cazID_;
    int32_t nfo_ = 0;
    std::string dataInternare_;
    std::string sectieInternare_;
    std::string dataExternare_;
    std::string sectieExternare_;
    bool selectieExport_ = false;
};

}  // namespace tarvelin
