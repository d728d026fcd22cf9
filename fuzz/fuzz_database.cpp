/*
 * Builds the fuzzers' shared in-memory database once and runs statements on it. Make sets size and
 * attach limits, a work counter and an authorizer around a fixed schema with sample rows. Database
 * hands out that single handle. StepAndRollBack resets the counter, runs a statement inside a
 * savepoint and undoes its effects.
 */
#include "fuzz/fuzz_database.h"

#include "platform/ado/jet_sql.h"

namespace fuzz {

namespace {

// At most this many result rows are fetched per statement, so a statement yielding endless rows
// still ends.
constexpr int kMaxSteps = 200;
constexpr int kMaxOperations = 2'000'000;  // virtual-machine operations per statement

// Called every 1000 operations, so the counter passes kMaxOperations / 1000 = 2000 after about two
// million operations; a nonzero return interrupts the statement.
int StopWork(void* counter) {
    return ++*static_cast<int*>(counter) > kMaxOperations / 1000;
}

// Shared with StopWork through the progress handler's argument, and reset before each statement.
int operations = 0;

// Nothing reaches the file system: no ATTACH (also limited to none), no VACUUM INTO, no
// pragma.
int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
    // A denied action makes the statement fail to prepare.
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_PRAGMA:
            return SQLITE_DENY;
        default:
            return SQLITE_OK;
    }
}

sqlite3* Make() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // Strings, blobs and SQL text are each capped at 1 << 20 bytes (1 MiB).
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 20);
    sqlite3_progress_handler(db, 1000, StopWork, &operations);
    ado::jet_sql::RegisterFunctions(db);
    sqlite3_exec(db,
                 "CREATE TABLE Specialitati (IdSpecialitate INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "DenSpecialitate TEXT(50) COLLATE NOCASE NOT NULL);"
                 "CREATE TABLE Medici (IdMedic INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "DenMedic TEXT(50) COLLATE NOCASE, CodParafa TEXT(10) COLLATE NOCASE, "
                 "IdSpecialitate LONG, Activ YESNO NOT NULL DEFAULT 0, DataAngajare DATETIME, "
                 "Salariu CURRENCY, Coef DOUBLE, Grad SHORT, Nivel BYTE, Note LONGTEXT);"
                 "CREATE TABLE Fise (IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "IdMedic LONG NOT NULL, CazID TEXT(38) COLLATE NOCASE);"
                 "INSERT INTO Specialitati (DenSpecialitate) VALUES ('Chirurgie'), ('Pediatrie');"
                 "INSERT INTO Medici (DenMedic, CodParafa, IdSpecialitate, Activ, DataAngajare, "
                 "Salariu, Coef, Grad, Nivel, Note) VALUES "
                 "('Alba', 'A100', 1, -1, 39876.5, 12345678, 1.5, 3, 200, NULL), "
                 "('Arad', 'B200', 2, 0, 40000, 0, NULL, -2, 0, 'note'), "
                 "('Bacau', 'C300', 1, -1, NULL, NULL, 2.25, NULL, NULL, NULL);"
                 "INSERT INTO Fise (IdMedic, CazID) VALUES (2, '{A}');",
                 nullptr, nullptr, nullptr);
    // Installed after the schema is built, so only statements prepared later are checked.
    sqlite3_set_authorizer(db, Authorize, nullptr);
    return db;
}

}  // namespace

sqlite3* Database() {
    static sqlite3* db = Make();
    return db;
}

void StepAndRollBack(sqlite3_stmt* statement) {
    sqlite3* db = Database();
    // Opens a transaction when none is active, so the rollback below can undo any write.
    sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    operations = 0;
    for (int i = 0; i < kMaxSteps && sqlite3_step(statement) == SQLITE_ROW; ++i) {
        // Asking each column for text converts every value the statement returns.
        for (int c = 0; c < sqlite3_column_count(statement); ++c) sqlite3_column_text(statement, c);
    }
    // Reset ends a statement the step limit stopped midway, so it is no longer running when the
    // savepoint is rolled back.
    sqlite3_reset(statement);
    // A statement may end the transaction itself (COMMIT, a ROLLBACK trigger): the
    // savepoint is then gone and these do nothing.
    sqlite3_exec(db, "ROLLBACK TO fuzz", nullptr, nullptr, nullptr);
    // ROLLBACK TO keeps the savepoint; RELEASE removes it and ends the transaction that SAVEPOINT
    // opened.
    sqlite3_exec(db, "RELEASE fuzz", nullptr, nullptr, nullptr);
}

}  // namespace fuzz
