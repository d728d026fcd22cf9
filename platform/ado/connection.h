// Connection: one open SQLite database file reached the way the system reached a Jet
// database through ADO. It opens from a Jet connection string or from structured
// options, checks the workgroup account, runs Jet SQL statements (translated by
// ado::jet_sql), keeps the databases that `IN 'path'` clauses name attached, and maps
// BeginTrans/CommitTrans/RollbackTrans onto SQLite transactions (a nested BeginTrans is
// a savepoint).
//
// The connection owns its sqlite3 handle; recordsets share the connection (shared_ptr)
// and never the handle. Not thread-safe: use a connection on one thread at a time (each
// thread of the business library has its own, see com::ThreadState).
//
// Files: an open never creates a file; a missing file, or one without the SQLite header,
// is refused. The application database runs in WAL mode with synchronous=FULL; any
// other file (exchange and outside files) stays in rollback-journal mode, so that it is
// one file that can travel. An open from a connection string treats a file that is
// already in WAL mode as the application database. A busy timeout makes a second
// process wait for a lock instead of failing at once; the wait looks for the lock every
// millisecond, so that it gets in during the short pauses of a long run.
//
// Jet files: a genuine Jet file (opened, or named by `IN 'path'`) is read through a
// temporary SQLite copy (platform/jet/jet_copy.h) that stays read only: a write to it
// fails with an error naming the read-only Jet file. Its workgroup file must exist; Jet's
// own accounts are not checked. The copies go when the connection closes.
//
// Indexes: opening the application database adds the indexes by period that a file made
// before them lacks (see period_indexes.h).
//
// Reads: a forward-only, read-only recordset on the application database reads its
// statement row by row (see recordset.h); before this connection writes, begins or ends
// a transaction (by its levels or by SQL in any form, a commented plain ROLLBACK
// included), attaches or detaches a file or closes, each such recordset reads the rest of
// its rows. Inside a step of such a read (a caller's function that its query calls) it
// cannot, so there each of those is refused with kProviderError and
// texts::kInsideReadStep, and nothing of it is done.
//
// Statements: the connection keeps the statements it prepared idle for the next use of the
// same text (bounded; see internal/statement_cache.h), and the typed translations of the
// Jet statements it ran on its own file; both start again when the file's schema changes
// (whoever changes it), an outside file is attached or detached, and at Close.
//
// Outside files: a file that an IN clause names stays attached after its statement, for
// the next one, and makes room for others least recently used first (SQLite attaches at
// most ten). BeginTrans detaches them all first, so the transaction locks only the
// files it reads, which then stay attached until it ends; when those fill every slot,
// the error names them.
//
// Transactions the engine ends: after some failures (a full disk or an I/O error on a
// write of one row, a trigger's RAISE(ROLLBACK)) SQLite rolls the whole transaction back by
// itself. The connection asks the engine, wherever a statement of its handle fails (and a
// COMMIT or RELEASE), before the error leaves the call; when the transaction is gone, what
// its callers registered to undo runs at once. Its levels stay counted but ended: every
// write, BeginTrans and CommitTrans then raises kProviderError with
// texts::kTransactionEnded, and each RollbackTrans closes one ended level without SQL and
// without an error, so that the caller's error handler rolls back as it always does.
//
// Keys: no AUTOINCREMENT key handed out inside the transaction of the connection's levels
// (BeginTrans) or a savepoint of it is handed out again by this connection after it rolls
// back (SQLite's counters in sqlite_sequence roll back with the rest, while objects saved
// or loaded in the transaction still hold the keys as stored). A transaction that a caller
// begins with native SQL while no level is open (ExecuteNative, a prepared statement)
// follows SQLite: keys handed out in it and rolled back may be handed out again. A table
// rebuilt by ALTER TABLE keeps its counter, pending ones included. The connection records
// the highest key inserted into each table declared AUTOINCREMENT (whatever its other
// columns are named), in main, in every attached file and in its TEMP tables, as the rows
// go in; a transaction that commits pays nothing more. A rollback makes them pending, to be
// written back as seq = max(seq, highest): RollbackTrans of a savepoint writes those of the
// files the transaction has inserted into (before the savepoint too); RollbackTrans of the
// outermost level is a plain ROLLBACK, after which each file's are written in a transaction
// of their own; so is the engine's end of the transaction, as soon as the connection
// notices it. Those attempts, and the one at Close, never wait for another connection's
// lock (nor make RollbackTrans or Close fail). Counters that could not be written (a full
// disk, another connection holding the lock, a reader of a file in rollback-journal mode, a
// file attached read only) stay pending, and are written before this connection's next
// write into their own file, not before any write: a statement that inserts, updates or
// deletes in that file (its triggers included, as its compile reports them, and again when
// SQLite compiles it anew inside its step; SQL that something else compiles inside its
// step, a table-valued PRAGMA, a virtual table or a caller's function, changes nothing of
// what it reported) writes them first, in the transaction open then (one of the levels, or
// one begun with native SQL) or, outside a transaction, in one of their own, whose failure
// refuses that write. A write that goes only into other files, and BeginTrans, neither wait
// for them nor fail on them. A pending counter is dropped once the transaction that wrote
// it commits; one of a file that is not attached waits until it is attached again. A file
// is known by its identity (device and inode), so one deleted and made again under the same
// name starts afresh. What remains open: counters still unwritten at Close are lost with
// the connection, and until they are written (between a rollback and its write, or while
// they are pending) another connection may insert and take the freed keys. The business
// layer guards against that last window: a stored row writes only into its own sheet (its
// case identifier), so a key given to another patient is never written through.
//
// Levels: BeginTrans, CommitTrans and RollbackTrans own the transaction and its savepoints.
// While a level is open, SQL that begins, commits or ends a transaction or names a
// savepoint (SAVEPOINT, RELEASE, ROLLBACK TO, COMMIT, END, BEGIN), however it is spelled,
// is refused with kProviderError and texts::kTransactionLevelsOwn: at its compile, and at
// its step, whenever it was prepared (PrepareNative before the level opened included). A
// plain ROLLBACK stays allowed, and is noticed as the engine's end of the transaction where
// its step returns, however it was prepared (ExecuteNative, PrepareNative before the level
// opened or inside it).
//
// Caller-named files: a file guarded with GuardCallerFile is read only when the schema
// that this connection reads under its name, at the open, at every attach and after each
// statement prepared on it, defines no code (outside_file.h); a statement that its schema's
// change would have SQLite recompile inside a step fails instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

struct sqlite3;

namespace ado {

namespace jet_sql {
struct Attachment;
struct Translation;
}  // namespace jet_sql
}  // namespace ado

namespace adox {
class Catalog;
class Table;
}  // namespace adox

namespace ado {

class CounterWrites;
class OutsideFiles;
class KeyCounters;
class LevelGuard;
class RollbackUndo;
class Statement;
class StatementCache;
struct StatementEffects;
class TranslationCache;

enum CursorLocationEnum : int32_t { adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum : int32_t {
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3
};
enum LockTypeEnum : int32_t {
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};
enum ConnectModeEnum : int32_t { adModeUnknown = 0, adModeRead = 1, adModeReadWrite = 3 };
enum ObjectStateEnum : int32_t { adStateClosed = 0, adStateOpen = 1 };
enum StringFormatEnum : int32_t { adClipString = 2 };
enum EditModeEnum : int32_t {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
    adEditDelete = 4
};
inline constexpr int32_t adFilterNone = 0;

struct ConnectionOptions {
    std::string dataSource;            // the database file (must exist and be SQLite)
    std::string workgroupFile;         // "" = no workgroup check
    std::string userId, password;      // workgroup account
    bool applicationDatabase = false;  // true: WAL + synchronous=FULL; false: rollback journal
    int32_t busyTimeoutMs = 15000;     // how long a statement waits for another's lock
};

// The parts of a Jet connection string the layer uses. Keys are case-insensitive and
// unknown keys are ignored; a value may be quoted with " or ' (the quote doubled inside).
struct ConnectionStringParts {
    std::string provider, dataSource, userId, password, workgroupFile;
    bool hasPassword = false;
};
ConnectionStringParts ParseConnectionString(std::string_view connectionString);
// Quotes a connection-string value when it holds ';', a quote or outer blanks.
std::string QuoteConnectionStringValue(std::string_view value);

class Connection : public automation::Object, public std::enable_shared_from_this<Connection> {
  public:
    Connection();
    ~Connection() override;  // closes, rolling back an open transaction
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Jet connection string: "Provider=...;Data Source=...;User ID=...;Password=...;
    // Jet OLEDB:System database=...;" (unknown keys ignored; values may be quoted).
    // A non-empty userId or password argument takes the place of the string's.
    void Open(const std::string& connectionString, const std::string& userId = "",
              const std::string& password = "");
    void Open(const ConnectionOptions& options);
    void Close();  // 3704 when closed
    ObjectStateEnum State() const;
    int32_t CursorLocation() const;
    void CursorLocation(int32_t value);  // adUseServer or adUseClient; 3001 otherwise
    // How the next Open uses the file: adModeRead only reads it (every write, and every
    // change of its schema, then fails; the open's own setup of the file is done first);
    // adModeUnknown (the default) and adModeReadWrite read and write it. 3001 for another
    // value, 3705 while open.
    int32_t Mode() const;
    void Mode(int32_t value);

    // Runs one Jet SQL statement; answers the records affected (0 for a SELECT).
    int32_t Execute(std::string_view jetSql);
    int32_t Execute(std::string_view jetSql, const std::vector<automation::Variant>& params);
    // Prepares one Jet SQL statement, translated as Execute translates it (attaching the
    // files its IN clauses name), through the statement cache. Bind its parameters
    // (Statement::Bind, BindAll) before stepping it; run it again after Reset.
    Statement Prepare(std::string_view jetSql);
    // Runs SQLite SQL as it is (one statement, no translation); answers changes(). While a
    // transaction level is open, transaction control other than ROLLBACK is refused (Levels,
    // above).
    int32_t ExecuteNative(std::string_view sql,
                          const std::vector<automation::Variant>& params = {});
    // Prepares SQLite SQL as it is (one statement) through the statement cache, so that a
    // statement prepared again, or kept for a run and stepped for each row, is parsed once.
    // Bind its parameters before stepping it. Transaction control other than ROLLBACK is
    // refused when it is stepped while a level is open, wherever it was prepared (Levels).
    Statement PrepareNative(std::string_view sql);
    // The rowid of the row that the last INSERT on this connection added (0 when none).
    // 3704 when closed.
    int64_t LastInsertedKey() const;

    // Begin on a closed connection raises 3704; a nested Begin is a savepoint; Commit or
    // Rollback without a transaction raises kProviderError. With a transaction the engine
    // ended (above), Begin and Commit raise kProviderError with texts::kTransactionEnded
    // (Commit changes nothing), and Rollback closes one ended level without an error.
    // Rollback and Close put back the counters of the keys handed out (Keys, above),
    // without waiting for another connection's lock.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // The levels open, ended ones included.
    int32_t TransactionLevel() const;
    // Whether the engine has ended the open transaction (above): its levels wait for the
    // caller's RollbackTrans, and nothing written in it stays.
    bool TransactionEnded() noexcept;
    // Work of a caller's to undo should the transaction open now roll back: the restore that
    // `make` answers runs once when this level is rolled back, by RollbackTrans here or at
    // an outer level, by the engine (where the failing statement returns), or by Close; a
    // commit of the outermost level forgets it, a commit of a savepoint hands it to the
    // level around. One entry an owner a level: `make` is called only for the owner's first
    // entry there, the state before its first change (a snapshot is costly; a second save
    // in the transaction needs none). The owner is held weakly: one that is gone is
    // skipped. Answers whether it was kept (false outside a transaction). In an ended
    // transaction it raises texts::kTransactionEnded, as the write it is made for would. A
    // restore must not raise.
    bool UndoOnRollback(const std::weak_ptr<const void>& owner,
                        const std::function<std::function<void()>()>& make);
    // Inside a read transaction under which nothing is written or attached, the schema
    // cannot change: under a pin the first statement reads its version, and the later ones
    // do not read it again until the pin goes. Pins nest; neither call raises.
    void PinSchema() noexcept;
    void UnpinSchema() noexcept;

    // A function of the caller's, called by `name` with `arguments` arguments in this
    // connection's statements (Jet SQL passes an unknown function's name through) until
    // it closes, so that a value can be transformed on its way into a file without ever
    // being written in its first form. It gets each argument by its stored value (Null,
    // Long, Double or String) and answers the result, stored as a bound value is; a
    // failure it raises ends the statement with its description. Only statements may
    // call it, never a file's own schema (triggers, views). Called by a recordset that
    // reads its rows as it moves, it may read but not write (Reads, above). Raises 3704
    // when closed.
    using ScalarFunction =
        std::function<automation::Variant(const std::vector<automation::Variant>& arguments)>;
    void RegisterFunction(const std::string& name, int32_t arguments, ScalarFunction function);

    // "Data Source Name" (also "Data Source"): the database file's full path. 3704 when
    // closed, 3265 for another name.
    std::string Property(std::string_view name) const;
    std::string ConnectionString() const;  // never includes a password
    // The tables to copy of `jetPath` when it is a genuine Jet file that this connection
    // opens or attaches (names in any case; empty: every table). Set before the open or
    // the statement that reads the file; a copy made with other tables is dropped (and
    // detached outside a transaction), and the next use makes one anew.
    void JetTables(const std::string& jetPath, std::vector<std::string> tables);
    // `path` names a file a caller chose: whenever this connection opens it, or attaches it
    // for an IN clause (again after BeginTrans detached it, too), and after it prepares a
    // statement that reads it, the schema it then reads under that name must define no
    // code, or the open or the statement fails with kBusiness and the refusal's text of
    // outside_file.h before anything of the file is read; a prepared statement whose step
    // finds that schema changed fails with kProviderError and ado::kSchemaChangedText
    // instead of being recompiled. Holds for the name, wherever it leads by then, as long
    // as this object lives.
    void GuardCallerFile(const std::string& path);
    // The translation of a Jet SQL statement typed by the columns of this connection's
    // files as they are now, attaching the files its IN clauses name.
    std::shared_ptr<const jet_sql::Translation> Translate(std::string_view jetSql);

  private:
    // The layer's own classes reach the handle and the members below; nothing above the
    // layer does (tests through ConnectionTestAccess).
    friend class Recordset;
    friend class TableEditor;
    friend class adox::Catalog;
    friend class adox::Table;
    friend struct ConnectionTestAccess;

    sqlite3* Handle() const;
    // Raises 3704 unless open.
    void RequireOpen() const;
    // Prepares `sql` (the translation's SQL or a variant of it), attaching the databases
    // the translation needs and binding `params`.
    Statement PrepareTranslated(const jet_sql::Translation& translation, const std::string& sql,
                                const std::vector<automation::Variant>& params);
    // Attaches what is not attached yet (after an eviction, or a file replaced since).
    void EnsureAttached(const std::vector<jet_sql::Attachment>& attachments);
    // The schema name the SQL must use for an attachment's schema (an attachment that is
    // the main file itself is read as "main").
    std::string ResolveSchema(std::string_view schema) const;
    // Whether a forward-only, read-only recordset may read its rows as it moves: the
    // application database (write-ahead log, where a reader holds no lock that blocks a
    // writer of another connection); false when closed.
    bool ReadsStepwise() const;

    void OpenChecked(const ConnectionOptions& options, const std::string& connectionString);
    void CloseNoThrow() noexcept;
    // Prepares `sql` for `translation` without binding it.
    Statement PrepareUnbound(const jet_sql::Translation& translation, const std::string& sql);
    void AttachAll(const std::vector<jet_sql::Attachment>& attachments);
    // Whether the engine ended the transaction: if so, its levels are marked ended, their
    // undo runs and one attempt writes the key counters (at a failed statement, where a plain
    // ROLLBACK returns, and at each call of the connection).
    void SyncTransactionState() noexcept;
    static void OnTransactionMayHaveEnded(void* connection) noexcept;
    // SQLite's authorizer: what the statement does, the counters a statement compiled again
    // inside its step waits for, the levels' guard (Levels, above), then the files'.
    static int Authorize(void* self, int action, const char* a, const char* b, const char* schema,
                         const char* inner);
    // Runs the layer's own transaction control, which the authorizer lets pass.
    void ExecOwn(const std::string& sql);
    // The changes made on the handle but for the counters' writes: two marks differ when a
    // statement between them changed rows.
    int64_t ChangesMark() const;
    // Raises texts::kTransactionEnded while an ended level is open.
    void RaiseIfEnded() const;
    // The transaction's levels from `level` inward rolled back: their undo runs.
    void LevelsRolledBack(int32_t level) noexcept;
    // Rolls the outermost level back (a plain ROLLBACK); its counters become pending.
    void RollbackOutermost();
    // Before a write stepped on the handle while counters are pending: written first
    // (internal/counter_writes.h); raises to refuse the write.
    static void OnWrite(void* connection, const StatementEffects& effects);
    // Starts the prepared statements and the typed translations again.
    void ClearCaches();

    sqlite3* db_ = nullptr;
    int32_t cursorLocation_ = adUseServer;
    int32_t mode_ = adModeUnknown;
    // The levels open, ended ones included: the one count that the guard, the counters'
    // writes and the handle's watch read. Whether the engine ended their transaction is
    // kept by the handle's watch alone (internal/transaction_watch.h: MarkEnded, IsEnded).
    int32_t level_ = 0;
    std::string connectionString_;
    std::string dataSourceName_;
    bool readsStepwise_ = false;
    // The attached files, the copies of Jet files and their guard (internal/outside_files.h).
    std::unique_ptr<OutsideFiles> files_;
    std::shared_ptr<StatementCache> statements_;
    // Typed translations and the schema pin (internal/translation_cache.h).
    std::unique_ptr<TranslationCache> translations_;
    // What callers undo when a level of the transaction rolls back (internal/rollback_undo.h).
    std::unique_ptr<RollbackUndo> undo_;
    // The keys handed out in the transaction, put back when it rolls back
    // (internal/key_counters.h).
    std::unique_ptr<KeyCounters> keys_;
    // The levels' part of the authorizer (internal/level_guard.h).
    std::unique_ptr<LevelGuard> guard_;
    // When the pending counters are written (internal/counter_writes.h).
    std::unique_ptr<CounterWrites> counters_;
};

}  // namespace ado
