// A small schema for the data layer's tests: doctors with one column of every Jet
// type, specialities they refer to, sheets that refer to doctors (a delete of a doctor
// that a sheet names is refused by a trigger with Jet's text), and a few rows.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <sqlite3.h>

#include "platform/ado/connection.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"

namespace ado::test {

inline void CreateSampleSchema(Connection& c, bool withRows = true) {
    c.ExecuteNative(
        "CREATE TABLE Specialitati (IdSpecialitate INTEGER PRIMARY KEY AUTOINCREMENT, "
        "DenSpecialitate TEXT(50) COLLATE NOCASE NOT NULL)");
    c.ExecuteNative(
        "CREATE TABLE Medici (IdMedic INTEGER PRIMARY KEY AUTOINCREMENT, "
        "DenMedic TEXT(50) COLLATE NOCASE, CodParafa TEXT(10) COLLATE NOCASE, "
        "IdSpecialitate LONG REFERENCES Specialitati (IdSpecialitate), "
        "Activ YESNO NOT NULL DEFAULT 0, DataAngajare DATETIME, Salariu CURRENCY, "
        "Coef DOUBLE, Grad SHORT, Nivel BYTE, Note LONGTEXT COLLATE NOCASE)");
    c.ExecuteNative("CREATE UNIQUE INDEX CU_CodParafa ON Medici (CodParafa)");
    c.ExecuteNative(
        "CREATE TABLE Fise (IdPacientFisa INTEGER PRIMARY KEY AUTOINCREMENT, "
        "IdMedic LONG NOT NULL, CazID TEXT(38) COLLATE NOCASE)");
    c.ExecuteNative(
        "CREATE TRIGGER Medici_Delete BEFORE DELETE ON Medici "
        "WHEN EXISTS (SELECT 1 FROM Fise WHERE IdMedic = OLD.IdMedic) BEGIN "
        "SELECT RAISE(ABORT, 'The record cannot be deleted or changed because table "
        "''Fise'' includes related records.'); END");
    if (!withRows) return;
    c.ExecuteNative(
        "INSERT INTO Specialitati (DenSpecialitate) VALUES ('Chirurgie'), ('Pediatrie')");
    c.ExecuteNative(
        "INSERT INTO Medici (DenMedic, CodParafa, IdSpecialitate, Activ, DataAngajare, "
        "Salariu, Coef, Grad, Nivel, Note) VALUES "
        "('Alba', 'A100', 1, -1, 39876.5, 12345678, 1.5, 3, 200, NULL), "
        "('Arad', 'B200', 2, 0, 40000, 0, NULL, -2, 0, 'note'), "
        "('Bacau', 'C300', 1, -1, NULL, NULL, 2.25, NULL, NULL, NULL)");
    c.ExecuteNative("INSERT INTO Fise (IdMedic, CazID) VALUES (2, '{A}')");
}

// The error that `f` raises (a failed expectation when it raises none).
template <class F>
automation::AutomationError ErrorOf(F&& f) {
    try {
        f();
    } catch (const automation::AutomationError& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return automation::AutomationError(0, "");
}

// Runs SQLite SQL and answers the first column of the first row as text ("" for none).
inline std::string Scalar(Connection& c, const std::string& sql) {
    Statement st(ConnectionTestAccess::Handle(c), sql);
    if (!st.Step()) return {};
    const unsigned char* text = sqlite3_column_text(st.Handle(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace ado::test
