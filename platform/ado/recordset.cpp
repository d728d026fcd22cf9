#include "platform/ado/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/ado/internal/column_set.h"
#include "platform/ado/internal/pending_reads.h"
#include "platform/ado/internal/statement_cache.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/provider_error.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/collection.h"
#include "platform/automation/strings.h"

namespace ado {

namespace {

using automation::Variant;
namespace aerr = automation::errors;

constexpr std::string_view kRowidColumn = "__rowid__";

// The ? placeholders of SQLite SQL, outside literals and quoted names.
size_t CountPlaceholders(std::string_view sql) {
    size_t count = 0;
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            quote = c == '[' ? ']' : c;
        } else if (c == '?') {
            ++count;
        }
    }
    return count;
}

}  // namespace

namespace {

constexpr size_t kTextBlock = 64 * 1024;
constexpr size_t kPooledBlocks = 64;

// Storage blocks kept for reuse on this thread: recordsets are opened and dropped
// often, and reusing their blocks spares mapping fresh memory for every one.
template <class T>
std::vector<std::unique_ptr<T[]>>& Pool() {
    thread_local std::vector<std::unique_ptr<T[]>> pool;
    return pool;
}

template <class T>
std::unique_ptr<T[]> TakeBlock(size_t size) {
    auto& pool = Pool<T>();
    if (pool.empty()) return std::make_unique_for_overwrite<T[]>(size);
    std::unique_ptr<T[]> block = std::move(pool.back());
    pool.pop_back();
    return block;
}

template <class T>
void GiveBack(std::vector<std::unique_ptr<T[]>>& blocks) {
    auto& pool = Pool<T>();
    for (auto& block : blocks) {
        if (pool.size() >= kPooledBlocks) break;
        pool.push_back(std::move(block));
    }
    blocks.clear();
}

}  // namespace

Recordset::Cell& Recordset::AppendCell() {
    const size_t mask = (size_t{1} << kBlockBits) - 1;
    if ((cellCount_ & mask) == 0) blocks_.push_back(TakeBlock<Cell>(size_t{1} << kBlockBits));
    return CellAt(cellCount_++);
}

const char* Recordset::StoreText(const char* data, size_t size) {
    if (size == 0 || !data) return nullptr;
    if (size >= kTextBlock) {
        bigText_.push_back(std::make_unique_for_overwrite<char[]>(size));
        std::memcpy(bigText_.back().get(), data, size);
        return bigText_.back().get();
    }
    if (size > textFree_) {
        text_.push_back(TakeBlock<char>(kTextBlock));
        textFree_ = kTextBlock;
    }
    char* at = text_.back().get() + (kTextBlock - textFree_);
    std::memcpy(at, data, size);
    textFree_ -= size;
    return at;
}

void Recordset::ReleaseStorage() {
    GiveBack(blocks_);
    GiveBack(text_);
    bigText_.clear();
    cellCount_ = 0;
    textFree_ = 0;
}

Recordset::Cell Recordset::Store(sqlite3_stmt* stmt, int32_t column) {
    Cell cell;
    cell.integer = 0;
    cell.length = 0;
    cell.storage = static_cast<uint8_t>(sqlite3_column_type(stmt, column));
    switch (cell.storage) {
        case SQLITE_INTEGER:
            cell.integer = sqlite3_column_int64(stmt, column);
            break;
        case SQLITE_FLOAT:
            cell.real = sqlite3_column_double(stmt, column);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p = cell.storage == SQLITE_TEXT
                                ? static_cast<const void*>(sqlite3_column_text(stmt, column))
                                : sqlite3_column_blob(stmt, column);
            size_t n = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
            cell.length = static_cast<uint32_t>(n);
            cell.text = StoreText(static_cast<const char*>(p), n);
            break;
        }
        default:
            break;
    }
    return cell;
}

Recordset::Cell Recordset::Store(const Variant& value) {
    Cell cell;
    cell.integer = 0;
    cell.length = 0;
    cell.storage = SQLITE_NULL;
    using automation::VarType;
    switch (value.Type()) {
        case VarType::Boolean:
            cell.storage = SQLITE_INTEGER;
            cell.integer = std::get<bool>(value.Raw()) ? -1 : 0;
            break;
        case VarType::Integer:
        case VarType::Long:
            cell.storage = SQLITE_INTEGER;
            cell.integer = automation::CLng(value);
            break;
        case VarType::Currency:
            cell.storage = SQLITE_INTEGER;
            cell.integer = std::get<automation::Currency>(value.Raw()).scaled;
            break;
        case VarType::Double:
            cell.storage = SQLITE_FLOAT;
            cell.real = std::get<double>(value.Raw());
            break;
        case VarType::Date:
            cell.storage = SQLITE_FLOAT;
            cell.real = std::get<automation::OleDate>(value.Raw()).value;
            break;
        case VarType::String: {
            const std::string& s = std::get<std::string>(value.Raw());
            cell.storage = SQLITE_TEXT;
            cell.length = static_cast<uint32_t>(s.size());
            cell.text = StoreText(s.data(), s.size());
            break;
        }
        default:
            break;  // Empty, Null and objects are stored as Null
    }
    return cell;
}

Variant Recordset::CellValue(size_t row, size_t column) const {
    const Cell& cell = CellAt(row * columns_ + column);
    StoredValue v;
    v.storage = cell.storage;
    switch (cell.storage) {
        case SQLITE_INTEGER:
            v.integer = cell.integer;
            break;
        case SQLITE_FLOAT:
            v.real = cell.real;
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            v.text = std::string_view(cell.text, cell.length);
            break;
        default:
            break;
    }
    return TypedValue(v, FieldAt(column).Type());
}

Recordset::Recordset() = default;

Recordset::~Recordset() {
    RemovePendingRead(this);
    ReleaseColumns();
    ReleaseStorage();
}

Field& Recordset::FieldAt(size_t index) const {
    return *columnSet_->fields[index];
}

void Recordset::BuildColumns(sqlite3_stmt* stmt, int32_t columns, const jet_sql::Translation& t,
                             bool updatable, const Connection& conn) {
    auto set = std::make_unique<ColumnSet>();
    set->translatedTypes = t.columnTypes;
    set->updatable = updatable;
    set->baseSchema = baseSchema_;
    set->baseTable = baseTable_;
    for (int32_t i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        const char* declared = sqlite3_column_decltype(stmt, i);
        int32_t size = 0;
        JetType type = declared ? JetTypeFromDeclared(declared, &size) : JetType::Unknown;
        // A computed column has no declared type: the translation knows the one Jet
        // gives it.
        const size_t column = static_cast<size_t>(i);
        if (column < t.columnTypes.size() && t.columnTypes[column] != JetType::Unknown &&
            t.columnTypes[column] != type) {
            type = t.columnTypes[column];
            size = 0;
        }
        std::string base;
        if (updatable) {
            const char* table = sqlite3_column_table_name(stmt, i);
            const char* schema = sqlite3_column_database_name(stmt, i);
            const char* origin = sqlite3_column_origin_name(stmt, i);
            if (table && origin && schema && automation::EqualsText(table, baseTable_) &&
                conn.ResolveSchema(schema) == baseSchema_)
                base = origin;
        }
        set->fields.push_back(std::unique_ptr<Field>(
            new Field(this, i, name ? name : "", type, size, std::move(base))));
        set->nameHashes.emplace_back(automation::FoldedHash(set->fields.back()->Name()), i);
    }
    std::sort(set->nameHashes.begin(), set->nameHashes.end());
    columnSet_ = std::move(set);
}

void Recordset::ReleaseColumns() noexcept {
    if (stream_) {
        // The columns go back with the statement.
        stream_->Columns() = std::move(columnSet_);
        stream_.reset();
    } else if (columnSet_) {
        if (auto cache = columnsHome_.lock())
            cache->GiveColumns(columnsSql_, std::move(columnSet_), columnsGeneration_);
    }
    columnSet_.reset();
    columnsHome_.reset();
    columnsSql_.clear();
}

int32_t Recordset::CursorLocation() const {
    return cursorLocation_;
}

void Recordset::CursorLocation(int32_t value) {
    if (open_) RaiseAdoError(errors::kObjectOpen);
    if (value != adUseServer && value != adUseClient) RaiseAdoError(errors::kInvalidArgument);
    cursorLocation_ = value;
}

int32_t Recordset::CursorType() const {
    return cursorType_;
}

void Recordset::CursorType(int32_t value) {
    if (open_) RaiseAdoError(errors::kObjectOpen);
    if (value < adOpenForwardOnly || value > adOpenStatic) RaiseAdoError(errors::kInvalidArgument);
    cursorType_ = value;
}

int32_t Recordset::LockType() const {
    return lockType_;
}

void Recordset::LockType(int32_t value) {
    if (open_) RaiseAdoError(errors::kObjectOpen);
    if (value < adLockReadOnly || value > adLockBatchOptimistic)
        RaiseAdoError(errors::kInvalidArgument);
    lockType_ = value;
}

const std::string& Recordset::Source() const {
    return source_;
}

void Recordset::Source(std::string_view jetSql) {
    if (open_) RaiseAdoError(errors::kObjectOpen);
    source_ = std::string(jetSql);
}

std::shared_ptr<Connection> Recordset::ActiveConnection() const {
    return connection_;
}

void Recordset::ActiveConnection(std::shared_ptr<Connection> c) {
    // A recordset that leaves its connection keeps its rows.
    if (stepwise_ && c != connection_) StoreAll(false);
    if (ownsConnection_ && connection_ && connection_ != c) {
        // The connection this recordset opened for itself ends with the disconnection.
        if (connection_->State() == adStateOpen) connection_->Close();
    }
    ownsConnection_ = false;
    ownConnectionString_.clear();
    connection_ = std::move(c);
}

void Recordset::ActiveConnection(const std::string& connectionString) {
    if (open_) RaiseAdoError(errors::kObjectOpen);
    ActiveConnection(std::shared_ptr<Connection>());
    ownConnectionString_ = connectionString;
}

void Recordset::Open() {
    Open(source_, nullptr, cursorType_, lockType_);
}

void Recordset::Open(std::string_view jetSql, const std::shared_ptr<Connection>& connection,
                     int32_t cursorType, int32_t lockType, const std::vector<Variant>& params) {
    if (open_) RaiseAdoError(errors::kObjectOpen);
    if (cursorType == -1) cursorType = adOpenForwardOnly;
    if (lockType == -1) lockType = adLockReadOnly;
    if (cursorType < adOpenForwardOnly || cursorType > adOpenStatic || lockType < adLockReadOnly ||
        lockType > adLockBatchOptimistic)
        RaiseAdoError(errors::kInvalidArgument);

    std::shared_ptr<Connection> conn = connection ? connection : connection_;
    bool ownsNew = false;
    if (!conn && !ownConnectionString_.empty()) {
        conn = std::make_shared<Connection>();
        conn->CursorLocation(adUseClient);
        conn->Open(ownConnectionString_);
        ownsNew = true;
    }
    if (!conn || conn->State() != adStateOpen) RaiseAdoError(errors::kInvalidConnection);

    std::shared_ptr<const jet_sql::Translation> t = conn->Translate(jetSql);
    if (!t->returnsRows) {
        // An action query runs and leaves the recordset closed, as ADO does.
        conn->Execute(jetSql, params);
        return;
    }
    bool updatable = lockType != adLockReadOnly && !t->baseTable.empty() &&
                     !t->sqlWithRowid.empty() && !t->isPivot;
    std::optional<Statement> st;
    if (t->isPivot) {
        // A crosstab's columns come from the data: read the pivot values first.
        std::vector<Variant> values;
        {
            size_t wanted = CountPlaceholders(t->pivotValuesSql);
            std::vector<Variant> pivotParams;
            if (wanted == params.size()) pivotParams = params;
            Statement pv = conn->PrepareTranslated(*t, t->pivotValuesSql, pivotParams);
            while (pv.Step()) values.push_back(ColumnValue(pv.Handle(), 0));
        }
        st.emplace(conn->PrepareTranslated(*t, jet_sql::BuildPivotSql(*t, values), params));
    } else if (updatable) {
        try {
            st.emplace(conn->PrepareTranslated(*t, t->sqlWithRowid, params));
        } catch (const automation::AutomationError&) {
            updatable = false;  // e.g. a view: read it, write nothing
        }
    }
    if (!st) st.emplace(conn->PrepareTranslated(*t, t->sql, params));
    sqlite3_stmt* stmt = st->Handle();
    int32_t columns = st->ColumnCount();
    if (updatable) {
        const char* last = sqlite3_column_name(stmt, columns - 1);
        if (columns < 2 || !last || std::string_view(last) != kRowidColumn) {
            updatable = false;
        } else {
            --columns;
        }
    }

    // Forward-only and read-only on the application database: read as the caller moves.
    const bool stepwise = !updatable && !t->isPivot && cursorType == adOpenForwardOnly &&
                          lockType == adLockReadOnly && cursorLocation_ == adUseServer &&
                          conn->CursorLocation() == adUseServer && t->attachments.empty() &&
                          conn->ReadsStepwise();

    ResetState();
    baseSchema_ = updatable ? conn->ResolveSchema(t->baseSchema) : std::string();
    baseTable_ = updatable ? t->baseTable : std::string();
    std::unique_ptr<ColumnSet>& kept = st->Columns();
    if (kept && kept->updatable == updatable &&
        kept->fields.size() == static_cast<size_t>(columns) &&
        kept->translatedTypes == t->columnTypes && kept->baseSchema == baseSchema_ &&
        kept->baseTable == baseTable_) {
        columnSet_ = std::move(kept);
        for (auto& field : columnSet_->fields) field->owner_ = this;
    } else {
        kept.reset();
        BuildColumns(stmt, columns, *t, updatable, *conn);
    }
    columnsHome_ = st->Cache();
    columnsGeneration_ = st->Generation();
    columns_ = static_cast<size_t>(columns);
    if (stepwise) {
        streamRow_ = StepFirstRow(conn->Handle(), *st);
        stream_.emplace(std::move(*st));
        stepwise_ = true;
        params_ = params;  // for a second run of the query (see ReadAgainInSnapshot)
    } else {
        columnsSql_ = st->Sql();
        while (st->Step()) {
            for (int32_t i = 0; i < columns; ++i) AppendCell() = Store(stmt, i);
            rowids_.push_back(updatable ? sqlite3_column_int64(stmt, columns) : 0);
        }
        deleted_.assign(rowids_.size(), false);
    }
    updatable_ = updatable;

    if (ownsNew) ownsConnection_ = true;
    connection_ = conn;
    translation_ = t;
    source_ = std::string(jetSql);
    cursorType_ = (cursorLocation_ == adUseClient || conn->CursorLocation() == adUseClient)
                      ? adOpenStatic
                      : cursorType;
    lockType_ = lockType;
    open_ = true;
    RebuildView();
}

void Recordset::ResetState() {
    RemovePendingRead(this);
    ReleaseColumns();
    stepwise_ = false;
    streamRow_ = false;
    passed_ = 0;
    base_ = 0;
    pendingError_.reset();
    params_.clear();
    translation_.reset();
    columns_ = 0;
    ReleaseStorage();
    rowids_.clear();
    deleted_.clear();
    view_.clear();
    viewAll_ = true;
    indexes_.clear();
    deletedCount_ = 0;
    pos_ = -1;
    live_ = 0;
    updatable_ = false;
    baseSchema_.clear();
    baseTable_.clear();
    filter_ = Variant(int32_t{adFilterNone});
    criteria_.reset();
    editMode_ = adEditNone;
    edit_.clear();
    changed_.clear();
}

void Recordset::Close() {
    RequireOpen();
    RefuseInsideStep();
    ResetState();
    open_ = false;
    if (ownsConnection_) {
        if (connection_ && connection_->State() == adStateOpen) connection_->Close();
        connection_.reset();
        ownsConnection_ = false;
    }
}

int32_t Recordset::State() const {
    return open_ ? adStateOpen : adStateClosed;
}

void Recordset::RequireOpen() const {
    if (!open_) RaiseAdoError(errors::kObjectClosed);
}

bool Recordset::Bof() const {
    RequireOpen();
    if (stepwise_) return !streamRow_ && passed_ == 0;
    return (live_ == 0 && base_ == 0) || pos_ < 0;
}

bool Recordset::Eof() const {
    RequireOpen();
    if (stepwise_) return !streamRow_;
    return live_ == 0 || pos_ >= static_cast<int64_t>(ViewSize());
}

void Recordset::StoreRow(sqlite3_stmt* stmt) {
    for (size_t i = 0; i < columns_; ++i) AppendCell() = Store(stmt, static_cast<int32_t>(i));
    rowids_.push_back(0);
}

void Recordset::ReadRest() {
    struct End {
        Recordset& rs;
        ~End() { rs.EndStepwise(); }
    } end{*this};
    // Still pending while it steps: a write inside one of these steps is refused too.
    if (!streamRow_) return;
    do StoreRow(stream_->Handle());
    while (StepRead(*stream_));
}

bool Recordset::StepRead(Statement& st) {
    struct Stepping {
        bool& inStep;
        explicit Stepping(bool& flag) : inStep(flag) { inStep = true; }
        ~Stepping() { inStep = false; }
    } stepping(inStep_);
    return st.Step();
}

void Recordset::RefuseInsideStep() const {
    if (inStep_) automation::RaiseError(aerr::kProviderError, std::string(texts::kInsideReadStep));
}

void Recordset::EndStepwise() noexcept {
    // From here on the recordset is the snapshot of the rows read; the statement goes
    // back to the cache, the columns stay until Close.
    RemovePendingRead(this);
    columnsSql_ = stream_->Sql();
    stream_.reset();
    stepwise_ = false;
    streamRow_ = false;
    deleted_.assign(rowids_.size(), false);
    RebuildView();
}

void Recordset::StoreAll(bool fromStart) {
    if (!stepwise_) return;
    RefuseInsideStep();
    if (fromStart && passed_ > 0) {
        // Past its last row the statement holds no snapshot: a run of the query now would
        // answer from another moment than the rows shown.
        if (!streamRow_) RaiseCannotRestart();
        ReadAgainInSnapshot();
        return;
    }
    base_ = static_cast<size_t>(passed_);
    ReadRest();
}

void Recordset::ReadAgainInSnapshot() {
    // The statement, on a row, keeps the connection's read transaction open: a second run
    // of the query started now reads the same snapshot, the rows moved past included.
    Statement again = connection_->PrepareTranslated(*translation_, stream_->Sql(), params_);
    try {
        while (StepRead(again)) StoreRow(again.Handle());
    } catch (...) {
        // Nothing changes: the recordset goes on reading where it is.
        ReleaseStorage();
        rowids_.clear();
        throw;
    }
    const int64_t at = passed_;
    EndStepwise();
    pos_ = std::min<int64_t>(at, static_cast<int64_t>(ViewSize()));
}

void Recordset::RunAgain() {
    // Past its last row the statement holds no snapshot any more; MoveFirst runs the
    // query again, as a forward-only cursor does, and reads it as it moves as at Open.
    RefuseInsideStep();
    if (!connection_ || connection_->State() != adStateOpen) RaiseCannotRestart();
    sqlite3_reset(stream_->Handle());  // the bindings stay
    passed_ = 0;
    streamRow_ = false;  // a failure of the first row leaves it empty
    streamRow_ = StepFirstRow(connection_->Handle(), *stream_);
}

bool Recordset::StepFirstRow(sqlite3* db, Statement& st) {
    // Pending from before its first step, so that a write inside that step is refused as
    // inside any later one; pending no more when there is no row or the step fails.
    AddPendingRead(db, this, &Recordset::StoreRestOf, &inStep_);
    bool row = false;
    try {
        row = StepRead(st);
    } catch (...) {
        RemovePendingRead(this);
        throw;
    }
    if (!row) RemovePendingRead(this);
    return row;
}

void Recordset::StoreRestOf(void* self) noexcept {
    auto& rs = *static_cast<Recordset*>(self);
    try {
        rs.StoreAll(false);
    } catch (const automation::AutomationError& e) {
        rs.pendingError_ = e;
    } catch (const std::exception& e) {
        rs.pendingError_ = automation::AutomationError(aerr::kProviderError, e.what());
    }
}

void Recordset::RaisePendingError() {
    if (!pendingError_) return;
    automation::AutomationError error = std::move(*pendingError_);
    pendingError_.reset();
    throw error;
}

void Recordset::RaiseCannotRestart() {
    automation::RaiseError(aerr::kProviderError, "Rowset position cannot be restarted.");
}

size_t Recordset::CurrentRow() const {
    return ViewRow(static_cast<size_t>(pos_));
}

void Recordset::RequireCurrent() const {
    RequireOpen();
    if (Bof() || Eof() || deleted_[CurrentRow()]) RaiseAdoError(errors::kNoCurrentRecord);
}

void Recordset::MoveFirst() {
    RequireOpen();
    if (stepwise_ && !streamRow_ && passed_ > 0) RunAgain();
    if (stepwise_ && passed_ == 0) {
        if (!streamRow_) RaiseAdoError(errors::kNoCurrentRecord);
        return;
    }
    StoreAll(true);
    FlushEdit();
    if (base_ > 0) RaiseCannotRestart();
    if (live_ == 0) RaiseAdoError(errors::kNoCurrentRecord);
    pos_ = 0;
    while (deleted_[CurrentRow()]) ++pos_;
}

void Recordset::MoveLast() {
    RequireOpen();
    StoreAll(false);
    RaisePendingError();
    FlushEdit();
    if (live_ == 0) RaiseAdoError(errors::kNoCurrentRecord);
    pos_ = static_cast<int64_t>(ViewSize()) - 1;
    while (deleted_[CurrentRow()]) --pos_;
}

void Recordset::MoveNext() {
    RequireOpen();
    if (stepwise_) {
        if (!streamRow_) RaiseAdoError(errors::kNoCurrentRecord);
        RefuseInsideStep();
        ++passed_;
        // StepRead, written out: the step of every row pays for no call and no guard object.
        inStep_ = true;
        try {
            streamRow_ = stream_->Step();
        } catch (...) {
            inStep_ = false;
            streamRow_ = false;
            RemovePendingRead(this);
            throw;
        }
        inStep_ = false;
        // After its last row the statement holds no snapshot: nothing needs it any more.
        if (!streamRow_) RemovePendingRead(this);
        return;
    }
    FlushEdit();
    if (Eof()) RaiseAdoError(errors::kNoCurrentRecord);
    const int64_t end = static_cast<int64_t>(ViewSize());
    ++pos_;
    while (pos_ < end && deleted_[CurrentRow()]) ++pos_;
    if (pos_ >= end) RaisePendingError();
}

void Recordset::MovePrevious() {
    RequireOpen();
    StoreAll(true);
    FlushEdit();
    if (Bof()) RaiseAdoError(errors::kNoCurrentRecord);
    if (base_ > 0 && pos_ == 0) RaiseCannotRestart();
    --pos_;
    while (pos_ >= 0 && deleted_[CurrentRow()]) --pos_;
}

int32_t Recordset::RecordCount() const {
    RequireOpen();
    if (stepwise_) const_cast<Recordset*>(this)->StoreAll(false);
    return static_cast<int32_t>(base_ + live_);
}

int32_t Recordset::FieldCount() const {
    RequireOpen();
    return static_cast<int32_t>(columns_);
}

Field& Recordset::Fields(std::string_view name) {
    return FieldAt(static_cast<size_t>(FieldIndex(name)));
}

int32_t Recordset::ColumnIndex(std::string_view name) const {
    return ColumnIndex(name, automation::FoldedHash(name));
}

int32_t Recordset::ColumnIndex(std::string_view name, size_t foldedHash) const {
    RequireOpen();
    const auto& hashes = columnSet_->nameHashes;
    // Equal hashes lie in position order: the first column of the name wins.
    for (auto at = std::lower_bound(hashes.begin(), hashes.end(),
                                    std::make_pair(foldedHash, int32_t{-1}));
         at != hashes.end() && at->first == foldedHash; ++at)
        if (automation::EqualsText(FieldAt(static_cast<size_t>(at->second)).Name(), name))
            return at->second;
    return -1;
}

Field& Recordset::Fields(int32_t index) {
    RequireOpen();
    if (index < 0 || static_cast<size_t>(index) >= columns_) RaiseAdoError(errors::kItemNotFound);
    return FieldAt(static_cast<size_t>(index));
}

Variant Recordset::FieldValue(int32_t index) const {
    if (stepwise_) {
        RequireOpen();
        if (!streamRow_) RaiseAdoError(errors::kNoCurrentRecord);
        return ColumnValue(stream_->Handle(), index, FieldAt(static_cast<size_t>(index)).Type());
    }
    if (open_ && editMode_ == adEditNone && pos_ >= 0 && pos_ < static_cast<int64_t>(ViewSize())) {
        size_t row = ViewRow(static_cast<size_t>(pos_));
        if (!deleted_[row]) return CellValue(row, static_cast<size_t>(index));
    }
    RequireOpen();
    if (editMode_ != adEditNone) return edit_[static_cast<size_t>(index)];
    RequireCurrent();
    return CellValue(CurrentRow(), static_cast<size_t>(index));
}

void Recordset::RequireUpdatable() const {
    RequireOpen();
    if (lockType_ == adLockReadOnly || !updatable_) RaiseAdoError(errors::kNotSupported);
    WriteConnection();
}

std::shared_ptr<Connection> Recordset::WriteConnection() const {
    if (!connection_) RaiseAdoError(errors::kNotAllowed);  // disconnected
    connection_->RequireOpen();
    if (translation_) connection_->EnsureAttached(translation_->attachments);
    return connection_;
}

void Recordset::SetFieldValue(int32_t index, const Variant& value) {
    RequireUpdatable();
    const Field& field = FieldAt(static_cast<size_t>(index));
    if (!field.Writable()) {
        automation::RaiseError(aerr::kProviderError,
                               "Field '" + field.Name() + "' cannot be updated.");
    }
    Variant coerced = CoerceToColumn(value, field.Type());
    if (editMode_ == adEditNone) {
        RequireCurrent();
        size_t row = CurrentRow();
        edit_.clear();
        for (size_t i = 0; i < columns_; ++i) edit_.push_back(CellValue(row, i));
        changed_.assign(columns_, false);
        editMode_ = adEditInProgress;
    }
    edit_[static_cast<size_t>(index)] = std::move(coerced);
    changed_[static_cast<size_t>(index)] = true;
}

int32_t Recordset::EditMode() const {
    RequireOpen();
    return editMode_;
}

void Recordset::AddNew() {
    RequireUpdatable();
    FlushEdit();
    edit_.assign(columns_, Variant(automation::Null));
    changed_.assign(columns_, false);
    posBeforeAdd_ = pos_;
    editMode_ = adEditAdd;
}

void Recordset::FlushEdit() {
    if (editMode_ != adEditNone) Update();
}

void Recordset::Update() {
    RequireOpen();
    if (editMode_ == adEditNone) return;
    std::shared_ptr<Connection> conn = WriteConnection();
    // The base columns written, once each (the last value given wins).
    std::vector<std::string> names;
    std::vector<Variant> values;
    for (size_t i = 0; i < columns_; ++i) {
        if (!changed_[i]) continue;
        const std::string& column = FieldAt(i).baseColumn_;
        auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
            return automation::EqualsText(n, column);
        });
        if (it != names.end()) {
            values[static_cast<size_t>(it - names.begin())] = edit_[i];
        } else {
            names.push_back(column);
            values.push_back(edit_[i]);
        }
    }
    const std::string target = QuoteIdentifier(baseSchema_) + "." + QuoteIdentifier(baseTable_);
    if (editMode_ == adEditAdd) {
        std::string sql = "INSERT INTO " + target;
        if (names.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string cols, marks;
            for (size_t i = 0; i < names.size(); ++i) {
                cols += (i ? ", " : "") + QuoteIdentifier(names[i]);
                marks += i ? ", ?" : "?";
            }
            sql += " (" + cols + ") VALUES (" + marks + ")";
        }
        conn->ExecuteNative(sql, values);
        int64_t rowid = sqlite3_last_insert_rowid(conn->Handle());
        size_t row = rowids_.size();
        for (const Variant& v : edit_) AppendCell() = Store(v);
        rowids_.push_back(rowid);
        deleted_.push_back(false);
        if (!viewAll_) view_.push_back(row);
        ++live_;
        pos_ = static_cast<int64_t>(ViewSize()) - 1;
        editMode_ = adEditNone;
        edit_.clear();
        ReadBackAndReindex(row, rowid);
        return;
    }
    size_t row = CurrentRow();
    if (!names.empty()) {
        std::string sql = "UPDATE " + target + " SET ";
        for (size_t i = 0; i < names.size(); ++i) {
            sql += (i ? ", " : "") + QuoteIdentifier(names[i]) + " = ?";
        }
        sql += " WHERE rowid = ?";
        values.push_back(Variant(static_cast<double>(rowids_[row])));
        if (conn->ExecuteNative(sql, values) == 0) {
            automation::RaiseError(aerr::kProviderError, std::string(texts::kRowNotFound));
        }
    }
    for (size_t i = 0; i < columns_; ++i) {
        if (changed_[i]) CellAt(row * columns_ + i) = Store(edit_[i]);
    }
    editMode_ = adEditNone;
    edit_.clear();
    if (names.empty()) {
        ReindexRow(row);
    } else {
        ReadBackAndReindex(row, rowids_[row]);
    }
}

void Recordset::ReadBackAndReindex(size_t row, int64_t rowid) {
    try {
        ReadBack(row, rowid);
    } catch (...) {
        ReindexRow(row);
        throw;
    }
    ReindexRow(row);
}

void Recordset::ReadBack(size_t row, int64_t rowid) {
    // The stored row as the table holds it now: the AutoNumber, defaults, and what
    // triggers changed.
    std::string cols;
    std::vector<size_t> which;
    for (size_t i = 0; i < columns_; ++i) {
        if (FieldAt(i).baseColumn_.empty()) continue;
        cols += (which.empty() ? "" : ", ") + QuoteIdentifier(FieldAt(i).baseColumn_);
        which.push_back(i);
    }
    if (which.empty()) return;
    std::string sql = "SELECT " + cols + " FROM " + QuoteIdentifier(baseSchema_) + "." +
                      QuoteIdentifier(baseTable_) + " WHERE rowid = ?";
    Statement st = connection_->PrepareNative(sql);
    st.BindAll({Variant(static_cast<double>(rowid))});
    if (!st.Step()) return;
    for (size_t k = 0; k < which.size(); ++k) {
        size_t i = which[k];
        CellAt(row * columns_ + i) = Store(st.Handle(), static_cast<int32_t>(k));
    }
}

void Recordset::CancelUpdate() {
    RequireOpen();
    if (editMode_ == adEditAdd) pos_ = posBeforeAdd_;
    editMode_ = adEditNone;
    edit_.clear();
    changed_.clear();
}

void Recordset::Delete() {
    RequireUpdatable();
    if (editMode_ == adEditAdd) {
        CancelUpdate();  // nothing was written yet
        return;
    }
    CancelUpdate();
    RequireCurrent();
    size_t row = CurrentRow();
    std::string sql = "DELETE FROM " + QuoteIdentifier(baseSchema_) + "." +
                      QuoteIdentifier(baseTable_) + " WHERE rowid = ?";
    if (WriteConnection()->ExecuteNative(sql, {Variant(static_cast<double>(rowids_[row]))}) == 0) {
        automation::RaiseError(aerr::kProviderError, std::string(texts::kRowNotFound));
    }
    deleted_[row] = true;
    --live_;
    ++deletedCount_;
}

void Recordset::RebuildView() {
    view_.clear();
    pos_ = 0;
    if (!criteria_) {
        viewAll_ = true;
        live_ = rowids_.size() - deletedCount_;
        while (static_cast<size_t>(pos_) < rowids_.size() && deleted_[static_cast<size_t>(pos_)])
            ++pos_;
        return;
    }
    viewAll_ = false;
    if (!IndexedView(*criteria_)) {
        view_.reserve(rowids_.size());
        for (size_t row = 0; row < rowids_.size(); ++row) {
            if (deleted_[row]) continue;
            if (!Matches(*criteria_, row)) continue;
            view_.push_back(row);
        }
    }
    live_ = view_.size();
}

namespace {

std::string NumberKey(double d) {
    if (d == 0) d = 0;  // one key for -0 and 0
    std::string key = "N";
    key.append(reinterpret_cast<const char*>(&d), sizeof d);
    return key;
}

std::string TextKey(std::string_view text) {
    const std::u32string folded = Criteria::Folded(text);
    std::string key = "S";
    key.append(reinterpret_cast<const char*>(folded.data()), folded.size() * sizeof(char32_t));
    return key;
}

// The key under which a value is indexed: the folded text of a text, the value of a
// number (as criteria compare them); "" for Null. False for a value criteria compare in
// another way (a date, an object).
bool IndexKey(const Variant& v, std::string& key, bool& number) {
    key.clear();
    number = false;
    switch (v.Type()) {
        case automation::VarType::Empty:
        case automation::VarType::Null:
            return true;
        case automation::VarType::String:
            key = TextKey(std::get<std::string>(v.Raw()));
            return true;
        case automation::VarType::Date:
        case automation::VarType::Object:
            return false;
        default: {
            const double d = v.Type() == automation::VarType::Boolean
                                 ? (std::get<bool>(v.Raw()) ? -1.0 : 0.0)
                                 : automation::CDbl(v);
            if (d != d) return true;  // NaN equals nothing
            key = NumberKey(d);
            number = true;
            return true;
        }
    }
}

}  // namespace

void Recordset::IndexValue(ValueIndex& index, size_t row, int32_t column) {
    std::string key;
    bool number = false;
    if (!IndexKey(CellValue(row, static_cast<size_t>(column)), key, number)) {
        index.usable = false;
        return;
    }
    index.numbers = index.numbers || number;
    index.texts = index.texts || (!number && !key.empty());
    if (row == index.keyOfRow.size()) {
        if (!key.empty()) index.rows[key].push_back(row);
        index.keyOfRow.push_back(std::move(key));
        return;
    }
    std::string& old = index.keyOfRow[row];
    if (old == key) return;
    if (!old.empty()) {
        auto& rows = index.rows[old];
        rows.erase(std::lower_bound(rows.begin(), rows.end(), row));
    }
    if (!key.empty()) {
        auto& rows = index.rows[key];
        rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
    }
    old = std::move(key);
}

void Recordset::CatchUp(ValueIndex& index, int32_t column, size_t rows) {
    if (index.keyOfRow.size() < rows) index.keyOfRow.reserve(rows);
    while (index.usable && index.keyOfRow.size() < rows)
        IndexValue(index, index.keyOfRow.size(), column);
}

Recordset::ValueIndex& Recordset::IndexOf(int32_t column) {
    ValueIndex& index = indexes_[column];
    // Rows added since, or whose indexing a failed write cut short, join in order.
    CatchUp(index, column, rowids_.size());
    return index;
}

void Recordset::ReindexRow(size_t row) {
    for (auto& [column, index] : indexes_) {
        CatchUp(index, column, row);
        if (index.usable) IndexValue(index, row, column);
    }
}

bool Recordset::IndexedView(const Criteria& criteria) {
    const std::vector<Criteria::Equality> clauses = criteria.Equalities();
    if (clauses.empty()) return false;
    // Each clause as the keys a matching row holds: its text folded, and its number when
    // it reads as one. A row matches a clause exactly when its key is one of them.
    struct Wanted {
        const ValueIndex* index = nullptr;
        std::string keys[2];
        size_t count = 0;
    };
    std::vector<Wanted> wanted(clauses.size());
    size_t best = 0, bestRows = SIZE_MAX;
    for (size_t c = 0; c < clauses.size(); ++c) {
        const Criteria::Equality& clause = clauses[c];
        const ValueIndex& index = IndexOf(clause.field);
        if (!index.usable) return false;
        double number = clause.number;
        const bool numeric = !clause.isText || automation::ParseNumber(clause.text, number);
        // A text that is no number, against numbers: the scan raises the criteria's error.
        if (!numeric && index.numbers) return false;
        Wanted& w = wanted[c];
        w.index = &index;
        if (index.texts) w.keys[w.count++] = TextKey(clause.text);
        if (numeric && index.numbers) w.keys[w.count++] = NumberKey(number);
        size_t rows = 0;
        for (size_t k = 0; k < w.count; ++k) {
            auto it = index.rows.find(w.keys[k]);
            if (it != index.rows.end()) rows += it->second.size();
        }
        if (rows < bestRows) {
            best = c;
            bestRows = rows;
        }
    }
    auto matches = [&](size_t row) {
        if (deleted_[row]) return false;
        for (const Wanted& w : wanted) {
            const std::string& key = w.index->keyOfRow[row];
            if (key.empty() || (key != w.keys[0] && (w.count < 2 || key != w.keys[1])))
                return false;
        }
        return true;
    };
    const Wanted& w = wanted[best];
    std::vector<size_t> candidates;
    for (size_t k = 0; k < w.count; ++k) {
        auto it = w.index->rows.find(w.keys[k]);
        if (it == w.index->rows.end()) continue;
        if (candidates.empty()) {
            candidates = it->second;
        } else {
            std::vector<size_t> merged;
            std::set_union(candidates.begin(), candidates.end(), it->second.begin(),
                           it->second.end(), std::back_inserter(merged));
            candidates.swap(merged);
        }
    }
    for (size_t row : candidates)
        if (matches(row)) view_.push_back(row);
    return true;
}

bool Recordset::Matches(const Criteria& criteria, size_t row) const {
    return criteria.Matches([&](int32_t i) { return CellValue(row, static_cast<size_t>(i)); });
}

int32_t Recordset::FieldIndex(std::string_view name) const {
    const int32_t index = ColumnIndex(name);
    if (index < 0) RaiseAdoError(errors::kItemNotFound);
    return index;
}

void Recordset::Filter(const Variant& criteria) {
    RequireOpen();
    StoreAll(true);
    if (base_ > 0) RaiseCannotRestart();
    FlushEdit();
    if (criteria.IsEmpty() || criteria.IsNull() ||
        (criteria.IsString() && automation::Trim(criteria.ToString()).empty())) {
        criteria_.reset();
        filter_ = Variant(int32_t{adFilterNone});
    } else if (criteria.IsString()) {
        criteria_ = Criteria::Parse(
            criteria.ToString(), [this](std::string_view n) { return FieldIndex(n); }, false);
        filter_ = criteria;
    } else if (criteria.IsNumeric() && criteria.ToLong() == adFilterNone) {
        criteria_.reset();
        filter_ = Variant(int32_t{adFilterNone});
    } else {
        RaiseAdoError(errors::kInvalidArgument);
    }
    RebuildView();
}

Variant Recordset::Filter() const {
    RequireOpen();
    return filter_;
}

void Recordset::Find(std::string_view criteria, int32_t skipRecords) {
    RequireOpen();
    FlushEdit();
    Criteria parsed = Criteria::Parse(
        criteria, [this](std::string_view n) { return FieldIndex(n); }, true);
    if (stepwise_) {
        if (!streamRow_ && passed_ == 0) return;  // empty: stays at its end
        if (!streamRow_) RaiseAdoError(errors::kNoCurrentRecord);
        if (skipRecords < 0) RaiseAdoError(errors::kInvalidArgument);
        for (int32_t skipped = 0; skipped < skipRecords && streamRow_; ++skipped) MoveNext();
        while (streamRow_ && !parsed.Matches([&](int32_t i) { return FieldValue(i); })) MoveNext();
        return;
    }
    const int64_t end = static_cast<int64_t>(ViewSize());
    if (live_ == 0) {
        pos_ = end;
        return;
    }
    if (Eof()) RaiseAdoError(errors::kNoCurrentRecord);
    if (skipRecords < 0) RaiseAdoError(errors::kInvalidArgument);
    int64_t at = std::max<int64_t>(pos_, 0);
    for (int32_t skipped = 0; skipped < skipRecords && at < end;) {
        ++at;
        if (at < end && !deleted_[ViewRow(static_cast<size_t>(at))]) ++skipped;
    }
    for (; at < end; ++at) {
        size_t row = ViewRow(static_cast<size_t>(at));
        if (!deleted_[row] && Matches(parsed, row)) {
            pos_ = at;
            return;
        }
    }
    pos_ = end;
}

std::string Recordset::GetString(int32_t format, int32_t numRows, std::string_view columnDelimiter,
                                 std::string_view rowDelimiter, std::string_view nullExpr) {
    RequireOpen();
    if (format != adClipString) RaiseAdoError(errors::kInvalidArgument);
    FlushEdit();
    if (Eof()) RaiseAdoError(errors::kNoCurrentRecord);
    std::string out;
    auto append = [&](const Variant& v) {
        if (v.IsNull()) {
            out += nullExpr;
        } else {
            out += automation::CStr(v);
        }
    };
    if (stepwise_) {
        for (int32_t done = 0; streamRow_ && (numRows < 0 || done < numRows); ++done) {
            for (size_t i = 0; i < columns_; ++i) {
                if (i) out += columnDelimiter;
                append(FieldValue(static_cast<int32_t>(i)));
            }
            out += rowDelimiter;
            MoveNext();
        }
        return out;
    }
    const int64_t end = static_cast<int64_t>(ViewSize());
    if (pos_ < 0) pos_ = 0;
    for (int32_t done = 0; pos_ < end && (numRows < 0 || done < numRows); ++pos_) {
        size_t row = ViewRow(static_cast<size_t>(pos_));
        if (deleted_[row]) continue;
        for (size_t i = 0; i < columns_; ++i) {
            if (i) out += columnDelimiter;
            append(CellValue(row, i));
        }
        out += rowDelimiter;
        ++done;
    }
    while (pos_ < end && deleted_[ViewRow(static_cast<size_t>(pos_))]) ++pos_;
    return out;
}

}  // namespace ado
