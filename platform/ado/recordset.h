// Recordset: the rows of one Jet SQL query, with ADO's navigation (BOF/EOF, moves, exact
// RecordCount), Find and Filter in ADO's criteria syntax, GetString, and writes
// (AddNew, Update, CancelUpdate, Delete) that go straight to the database for a query
// over exactly one table, also when its key column is not selected (the row is found
// again by its rowid). An AutoNumber column holds its new value after Update.
//
// Reading: a cursor that is scrolled or updated reads every row at Open into memory and
// behaves as a static, client-side snapshot. A forward-only, read-only one on the
// application database (server cursor location, no outside file) reads its statement row
// by row as it moves instead, keeping only the current row; it reads the rest of its rows
// into memory, and from then on behaves as the snapshot, when it is asked for them
// (RecordCount, MoveLast, Filter, MovePrevious, or MoveFirst once it has moved), when it
// is disconnected, and before its connection writes, begins or ends a transaction,
// attaches or detaches a file or closes (see connection.h). The rows it moved past, which
// MovePrevious, MoveFirst and Filter need, are read while the statement still has rows
// left by a second run of the query in the read snapshot of the first, so that every row is
// one of the same moment.
// Once the statement has returned its last row that snapshot is gone: MovePrevious and
// Filter raise the provider's "Rowset position cannot be restarted.", and MoveFirst runs
// the query again, as ADO does for a forward-only cursor, reading as it moves as after
// Open. When the rest of its rows were read without going back (RecordCount, MoveLast, a
// write, a disconnection), the rows moved past before are not there: RecordCount still
// counts them; MoveFirst, Filter and MovePrevious onto them raise the same. An error met
// reading the rest at a write is raised when the recordset moves past the rows read.
// Find and GetString read on from the current row. Its first row is read at Open.
// A caller's function that its query calls runs inside the recordset's step, where the rest
// cannot be read: what would need it read there (a write or a transaction of its
// connection, a close, a move or a close of the recordset itself) is refused with
// kProviderError and texts::kInsideReadStep, so that the read stops with that error where
// it was (at Open for the first row), and the rows before stand.
//
// The recordset shares its Connection; setting ActiveConnection to nullptr disconnects
// it and keeps the rows (a connection the recordset opened itself from a connection
// string is closed then). It owns its Fields. Not thread-safe: use it on the thread of
// its connection.
//
// Filter criteria: clauses "Field op value" (op =, <>, <, >, <=, >=, like; value a
// number, 'text' with '' for a quote, #date#, True/False or Null) joined by And/Or,
// evaluated left to right (ADO gives neither precedence) with parentheses for grouping.
// Text compares ignore case; like takes % or * for any run of characters. Find takes one
// clause. Values in criteria are literals: nothing in them reaches SQL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/criteria.h"
#include "platform/ado/field.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

namespace jet_sql {
struct Translation;
}
struct ColumnSet;

class Recordset : public automation::Object {
  public:
    Recordset();
    ~Recordset() override;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int32_t CursorLocation() const;
    void CursorLocation(int32_t value);
    int32_t CursorType() const;
    void CursorType(int32_t value);
    int32_t LockType() const;
    void LockType(int32_t value);
    const std::string& Source() const;
    void Source(std::string_view jetSql);  // 3705 when open

    // Opens on `connection`, or on the active connection when it is empty.
    void Open(std::string_view jetSql, const std::shared_ptr<Connection>& connection,
              int32_t cursorType = adOpenForwardOnly, int32_t lockType = adLockReadOnly,
              const std::vector<automation::Variant>& params = {});
    // Opens Source() on the active connection with the CursorType and LockType set.
    void Open();

    std::shared_ptr<Connection> ActiveConnection() const;
    void ActiveConnection(std::shared_ptr<Connection> c);  // nullptr disconnects, keeping rows
    void ActiveConnection(std::nullptr_t) { ActiveConnection(std::shared_ptr<Connection>()); }
    // Before Open: the recordset opens a connection of its own with this string (client
    // cursor location) and ends it when disconnected or closed.
    void ActiveConnection(const std::string& connectionString);

    void Close();  // 3704 when closed
    int32_t State() const;

    bool Bof() const;  // ADO's BOF and EOF (EOF is a C macro)
    bool Eof() const;
    void MoveFirst();  // 3021 on an empty recordset
    void MoveNext();   // 3021 at EOF
    void MovePrevious();
    void MoveLast();
    int32_t RecordCount() const;  // exact: the rows the filter lets through
    int32_t FieldCount() const;
    Field& Fields(std::string_view name);  // case-insensitive; 3265 when absent
    // The 0-based position of the first column of that name (case-insensitive); -1 when
    // there is none.
    int32_t ColumnIndex(std::string_view name) const;
    // The same, given automation::FoldedHash(name).
    int32_t ColumnIndex(std::string_view name, size_t foldedHash) const;
    Field& Fields(int32_t index);  // 0-based; 3265 out of range

    void AddNew();  // saves a pending edit first, as ADO does
    void Update();
    void CancelUpdate();
    void Delete();  // the current row
    int32_t EditMode() const;

    void Filter(const automation::Variant& criteria);  // text, or adFilterNone
    automation::Variant Filter() const;
    void Find(std::string_view criteria, int32_t skipRecords = 0);  // forward from current
    std::string GetString(int32_t format = adClipString, int32_t numRows = -1,
                          std::string_view columnDelimiter = "\t",
                          std::string_view rowDelimiter = "\r", std::string_view nullExpr = "");

  private:
    friend class Field;

    automation::Variant FieldValue(int32_t index) const;
    void SetFieldValue(int32_t index, const automation::Variant& value);
    void RequireOpen() const;
    void RequireCurrent() const;
    void RequireUpdatable() const;
    void FlushEdit();
    void ResetState();
    void ReadBack(size_t row, int64_t rowid);
    void RebuildView();
    size_t CurrentRow() const;
    bool Matches(const Criteria& criteria, size_t row) const;
    int32_t FieldIndex(std::string_view name) const;
    std::shared_ptr<Connection> WriteConnection() const;
    Field& FieldAt(size_t index) const;
    void BuildColumns(sqlite3_stmt* stmt, int32_t columns, const jet_sql::Translation& t,
                      bool updatable, const Connection& conn);
    void ReleaseColumns() noexcept;

    // Reading row by row (see the file comment).
    void StoreRow(sqlite3_stmt* stmt);
    // Reads the rest of the rows into memory; with `fromStart`, all of them again when
    // some were moved past (raising once the statement has returned its last row).
    void StoreAll(bool fromStart);
    void ReadRest();
    // Reads every row into memory by a second run of the query in the snapshot the
    // statement still reads; the position stays on the same row.
    void ReadAgainInSnapshot();
    // Runs the query again after its last row, reading as it moves.
    void RunAgain();
    void EndStepwise() noexcept;
    // Steps `st`, this read's statement or the second run that reads it again, as a step of
    // this read: from inside it (a caller's function its query calls) nothing stores, moves
    // or closes the read, nor writes on its connection (internal/pending_reads.h).
    bool StepRead(Statement& st);
    // The first StepRead of a run of the query on `db`, the read pending around it and after
    // it while it has a row.
    bool StepFirstRow(sqlite3* db, Statement& st);
    // Raises texts::kInsideReadStep inside a step of this read.
    void RefuseInsideStep() const;
    static void StoreRestOf(void* self) noexcept;
    void RaisePendingError();
    [[noreturn]] static void RaiseCannotRestart();

    // Properties.
    int32_t cursorLocation_ = adUseServer;
    int32_t cursorType_ = adOpenForwardOnly;
    int32_t lockType_ = adLockReadOnly;
    std::string source_;
    std::shared_ptr<Connection> connection_;
    std::string ownConnectionString_;
    bool ownsConnection_ = false;
    bool open_ = false;

    // Columns, taken from the statement's cache entry or built at Open, and given back to
    // the cache (by the statement's text) when the recordset is done with them.
    std::unique_ptr<ColumnSet> columnSet_;
    size_t columns_ = 0;
    std::weak_ptr<StatementCache> columnsHome_;
    std::string columnsSql_;
    uint64_t columnsGeneration_ = 0;

    // Reading row by row: the statement (kept after its last row, so that going back can
    // run it again), whether it is on a row, the rows moved past, and, once the rest is
    // in memory, how many rows before the first one kept were not kept.
    std::optional<Statement> stream_;
    bool stepwise_ = false;
    bool streamRow_ = false;
    bool inStep_ = false;  // inside StepRead
    int64_t passed_ = 0;
    size_t base_ = 0;
    std::optional<automation::AutomationError> pendingError_;
    std::vector<automation::Variant> params_;  // bound to the statement at Open
    std::string baseSchema_, baseTable_;       // "" when the rows cannot be written back
    std::shared_ptr<const jet_sql::Translation> translation_;  // the attachments writes need
    bool updatable_ = false;

    // Rows: values row-major as SQLite stored them (typed into Variants when read), with
    // each row's rowid and deleted flag. Text lives in blocks that cells point into.
    struct Cell {
        union {
            int64_t integer;
            double real;
            const char* text;  // in a block of text_, which never moves
        };
        uint32_t length;
        uint8_t storage;  // SQLITE_INTEGER ... SQLITE_NULL
    };
    // Cells in fixed blocks, so that growing never moves (or copies) what is stored.
    static constexpr size_t kBlockBits = 14;
    Cell& CellAt(size_t index) const {
        return blocks_[index >> kBlockBits][index & ((size_t{1} << kBlockBits) - 1)];
    }
    Cell& AppendCell();
    Cell Store(sqlite3_stmt* stmt, int32_t column);
    Cell Store(const automation::Variant& value);
    automation::Variant CellValue(size_t row, size_t column) const;
    const char* StoreText(const char* data, size_t size);
    void ReleaseStorage();
    std::vector<std::unique_ptr<Cell[]>> blocks_;
    size_t cellCount_ = 0;
    std::vector<std::unique_ptr<char[]>> text_;     // blocks of kTextBlock bytes
    std::vector<std::unique_ptr<char[]>> bigText_;  // one text each, longer than a block
    size_t textFree_ = 0;                           // bytes left in the last text block
    std::vector<int64_t> rowids_;
    std::vector<bool> deleted_;

    // The rows the filter lets through, in order, and the position among them
    // (-1 is BOF, ViewSize() is EOF). Without a filter the view is every row, deleted ones
    // skipped where they are met, so that removing a filter costs nothing.
    std::vector<size_t> view_;
    bool viewAll_ = true;
    size_t ViewSize() const { return viewAll_ ? rowids_.size() : view_.size(); }
    size_t ViewRow(size_t i) const { return viewAll_ ? i : view_[i]; }
    int64_t pos_ = -1;
    size_t live_ = 0;  // rows of the view not deleted
    size_t deletedCount_ = 0;

    // Indexes of a column's values, made when a filter of equality clauses first asks for
    // one and kept in step with the rows written, so that such a filter reads only the
    // rows holding its values instead of every row.
    struct ValueIndex {
        std::unordered_map<std::string, std::vector<size_t>> rows;  // key -> rows, ascending
        std::vector<std::string> keyOfRow;                          // "" for no key (Null)
        bool numbers = false;  // some value is a number: a text criterion must read as one
        bool texts = false;    // some value is a text
        bool usable = true;    // false once a value has no key (a date, an object)
    };
    std::map<int32_t, ValueIndex> indexes_;
    ValueIndex& IndexOf(int32_t column);
    void IndexValue(ValueIndex& index, size_t row, int32_t column);
    void CatchUp(ValueIndex& index, int32_t column, size_t rows);
    void ReindexRow(size_t row);
    void ReadBackAndReindex(size_t row, int64_t rowid);
    // Builds view_ from the indexes when the criteria are equality clauses they answer.
    bool IndexedView(const Criteria& criteria);
    automation::Variant filter_{int32_t{adFilterNone}};
    std::optional<Criteria> criteria_;

    // A row being added or edited.
    int32_t editMode_ = adEditNone;
    std::vector<automation::Variant> edit_;
    std::vector<bool> changed_;
    int64_t posBeforeAdd_ = -1;
};

}  // namespace ado
