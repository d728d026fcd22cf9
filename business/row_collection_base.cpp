/*
 * Gives every row collection its identity and the grid's row set. The constructor takes a fresh
 * serial and registers the collection's address in the live-object registry, and the destructor
 * unregisters it, so rows that keep only that address can tell whether the collection still lives.
 * Grid reads, writes and deletes go through the position and key lookups the typed collection
 * supplies. A row's messages come in through ChildEvent and ChildMethod and leave as the
 * collection's events.
 */
#include "business/row_collection_base.h"

#include <atomic>

#include "business/enumeratori.h"
#include "business/row_base.h"
#include "core/global_bl.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {
std::atomic<uint64_t> nextSerial{1};

std::intptr_t AddressOf(const RowCollectionBase* collection) {
    return reinterpret_cast<std::intptr_t>(collection);
}
}  // namespace

// Each collection gets a distinct serial from the shared counter, so a later collection created at
// a freed address never matches a row's stored serial.
RowCollectionBase::RowCollectionBase() : serial_(nextSerial++) {
    RegisterLiveObject(AddressOf(this));
}

RowCollectionBase::~RowCollectionBase() {
    UnregisterLiveObject(AddressOf(this));
}

void RowCollectionBase::SetData(int32_t field, int32_t record, const automation::Variant& value,
                                bool) {
    const int32_t count = Count();
    RowBase* row = nullptr;
    // With 3 rows, record 2 edits the row under ":2", record 4 appends a new row under ":4", and
    // record 0 or 5 is ignored.
    if (record >= 1 && record <= count) {
        // The grid writes by key; a key that was taken away is the collection's error.
        row = RowUnder(std::string(":").append(std::to_string(record)));
        if (!row) automation::RaiseError(automation::errors::kInvalidProcedureCall);
    } else if (record == count + 1) {
        auto added = NewRow();
        AddExistingRow(added, std::string(":").append(std::to_string(record)));
        row = added.get();
    } else {
        return;
    }
    row->SetData(field, value, true);
}

void RowCollectionBase::StampSheet(const std::shared_ptr<const SheetStamp>& stamp) {
    if (!stamp) return;
    sheet_ = stamp;
    // Rows already in the collection take the stamp here; rows that join later take it through
    // Joined.
    for (int32_t i = 1; i <= Count(); ++i) RowAt(i)->SheetStamped(stamp);
}

void RowCollectionBase::Joined(RowBase& row) const {
    if (sheet_) row.SheetStamped(sheet_);
}

// With rows ":1" to ":4", removing ":2" leaves a count of 3, so ":4" is taken and the key is "".
std::string RowCollectionBase::AddedRowKey() const {
    std::string key = std::string(":").append(std::to_string(Count() + 1));
    return RowUnder(key) ? std::string() : key;
}

std::string RowCollectionBase::GetFieldName(int32_t field) {
    if (field < 1 || field > ControlCount()) return {};
    return std::string(ControlName(field - 1));
}

automation::Variant RowCollectionBase::GetData(int32_t field, int32_t record) {
    RowBase* row = RowAt(record);
    // A record outside the rows reads as Null.
    if (!row) return automation::Null;
    return row->GetData(field);
}

void RowCollectionBase::Delete(int32_t record) {
    if (RowBase* row = RowAt(record)) row->Delete();
}

void RowCollectionBase::UnDelete(int32_t record) {
    if (RowBase* row = RowAt(record)) row->UnDelete();
}

bool RowCollectionBase::IsDeleted(int32_t record) {
    RowBase* row = RowAt(record);
    return row && row->IsDeleted();
}

void RowCollectionBase::DeleteAll() {
    for (int32_t i = 1; i <= Count(); ++i)
        if (RowBase* row = RowAt(i)) row->Delete();
}

void RowCollectionBase::UnDeleteAll() {
    for (int32_t i = 1; i <= Count(); ++i)
        if (RowBase* row = RowAt(i)) row->UnDelete();
}

void RowCollectionBase::ChildEvent(int32_t EventIndex, const std::string& Key) {
    if (EventIndex != ChildModified) return;
    // The row is found by the key it reported, so a row no longer under that key raises nothing.
    if (RowBase* row = RowUnder(Key)) OnDirtyGrid.Raise(row->IsDirty(), Key);
}

automation::Variant RowCollectionBase::ChildMethod(int32_t MethodIndex,
                                                   const std::string& NumeProprietate) {
    automation::Variant answer;
    // The answer stays Empty unless a handler fills it.
    if (MethodIndex == ObtainPropertyValueFromParent) ObtainValues.Raise(NumeProprietate, answer);
    return answer;
}

}  // namespace tarvelin
