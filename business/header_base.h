// HeaderBase: an editable header of the business-object pattern, one record the front end
// edits in a form (a hospital, a doctor, a user), with the row collections it owns (a
// hospital's wards). It adds to BusinessObject the public IsDirty let and its `OnDirty`
// event, the owned collections (whose `OnDirtyGrid` it turns into its own dirty state),
// and the skeletons of Save and Load that every header follows:
//
// Save(bolStartTran), the skeleton of business_object.h: when due (OwnRowDue: dirty, by
// default; also when rows are due under a header without a stored row), its own row
// (looked up by the class's own-row query; inserted, updated, or deleted after its rows),
// then the rows of every owned collection by position (deleted rows saved and taken out,
// dirty rows given the header's identifier), commit, and the collections loaded again so
// that their keys run ":1" to ":n". A transaction is begun only when the caller asks and
// something is due. When the transaction the save wrote in rolls back, its own or the
// caller's, the header and its rows get back what the database lost (save_undo.h), so a
// retry writes everything again and never reuses a rolled-back identifier. A header
// deleted and never stored writes nothing. Database errors leave with the class's own
// messages in place of the database's texts.
//
// A header owns its rule collection and its row collections (Clear gives them up; each is
// made again when next used). Used on the thread that created it, with that thread's
// shared connection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "business/business_object.h"
#include "business/owned_collections.h"
#include "business/row_collection_base.h"

namespace tarvelin {

class RowBase;

class HeaderBase : public BusinessObject {
  public:
    // Raised by the IsDirty let (unless told not to), also when the flag does not change.
    automation::Event<bool> OnDirty;

    using BusinessObject::IsDirty;
    void IsDirty(bool value, bool bNotRaiseEvent = false);

    // New and blank, the owned collections and the rule collection replaced, every rule
    // broken (each raising Valid(false)); no OnDirty.
    void Clear() override { Reset(true); }
    // The header's rules, in the class's order, then those of every row.
    void ReSetBrokenRule(bool BrokenAll) override;
    // The header and all its rows marked (or unmarked) for deletion; the header dirty.
    using BusinessObject::Delete;
    using BusinessObject::UnDelete;
    void Delete() override;
    void UnDelete() override;

    // Writes the header and its rows; true when done, false when a row's Save answered
    // false (then nothing of this call stays when it owned the transaction).
    virtual bool Save(bool bolStartTran = true);

    // ModelLinie of a header. GetData: the property behind control `field` ("" outside
    // the controls); SetData does nothing; GetDataByName: any public property (438 for a
    // name that is none); SetDataByName: a data property's let, other names ignored.
    void SetData(int32_t field, const automation::Variant& value, bool flag) override;
    void SetDataByName(const std::string& name, const automation::Variant& value,
                       bool flag) override;
    automation::Variant GetData(int32_t field) override;
    automation::Variant GetDataByName(const std::string& name) override;

  protected:
    template <class>
    friend class ChildSlot;

    HeaderBase() = default;

    // Clear in the constructor of a class that clears itself once its collections are
    // declared (its ChildSlot members): the collections just made are kept, everything
    // else is cleared.
    void ClearOnConstruction() { Reset(false); }
    // The owned collections, declared by the class's ChildSlot members.
    OwnedCollections& Children() { return collections_; }
    // CopyMe: the copy takes this header's flags (silently) and a copy of every row of
    // every owned collection, under the row's key.
    void CopyStateTo(HeaderBase& copy) const;

    // The skeleton of Load: Clear, the row of `jetSql` read straight into the fields (no
    // lets, no rules), the rows when asked, both under one read snapshot (one state of
    // the database), every rule cleared; false when there is no row. Errors are kept and
    // raised again, the object left as Clear leaves it.
    bool LoadFrom(const std::string& jetSql, bool GetChildren,
                  const std::vector<automation::Variant>& params = {});
    // Reads the current row of a load query straight into the fields.
    virtual void ReadRow(ado::Recordset& rs) = 0;
    // After a load that found the row (its rows read with it, when asked), the object stored
    // and clean.
    virtual void Loaded() {}

    // Particulars of Save beyond those of the write path (business_object.h).
    // Whether Save writes the header's own row (default: when dirty).
    virtual bool OwnRowDue() const { return IsDirty(); }
    // What the header tells the rows it saves (default: nothing).
    virtual SaveContext RowContext() const { return {}; }
    // After the commit: the owned collections loaded again, in their declared reload order.
    void ReloadRows() override;

    // The IsDirty let's event, raised also when the flag does not change.
    void DirtyMarked(bool dirty, bool changed) override;
    std::function<void()> Snapshot() const override;
    OwnedCollections* OwnedRows() override { return &collections_; }

  private:
    void Reset(bool renewCollections);
    // LoadFrom after its Clear.
    bool LoadRows(const std::string& jetSql, bool GetChildren,
                  const std::vector<automation::Variant>& params);

    OwnedCollections collections_;
};

}  // namespace tarvelin
