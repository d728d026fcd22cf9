/*
 * Builds the SQL text that copies sheets, and the rows hanging off them, from an earlier database
 * into the application database, in an inpatient and a day-case variant. Each sheet insert comes
 * from a list of Column entries: the innermost select reads codes from the earlier database
 * through the IN clause, the middle select turns those codes back into local keys, and the outer
 * select reads each column by name in insert order. The delete, the sheet insert and the left-out
 * listing share one FROM, one IN clause and one filter, so all three address the same set of
 * sheets. Row inserts join the earlier rows to the new local sheets or visits by CazID (and visit
 * date) and take a key parameter that the caller binds.
 */
#include "exchange/daycase/import_dravel_statements.h"

#include <vector>

#include "exchange/common/exchange_file.h"

namespace tarvelin {

namespace {

// Each statement's lines are joined by CR LF; to the SQL this is only whitespace.
constexpr const char* kCrLf = "\r\n";

// A sheet is taken over only with a case identifier, by which it is found again; the
// earlier database keeps those without one.
constexpr const char* kWithCaseId = "a.CazID Is Not Null And a.CazID<>''";
// The two filters split every sheet between them: a Null CazID makes a.CazID<>'' Null, so such a
// sheet fails kWithCaseId and is caught by the Is Null branch here.
constexpr const char* kWithoutCaseId = "a.CazID Is Null Or a.CazID=''";

// One column of a sheet insert: what the innermost selection reads of the earlier
// database (empty: nothing) and what the middle one makes of it for the local database.
struct Column {
    // name is the target column and the alias the outer select reads as a.name; inner may hold
    // several comma-separated expressions (a ward's code and number), or be empty when middle
    // needs nothing from the earlier database.
    std::string name, inner, middle;
};

// A column copied as it stands.
Column Plain(const std::string& name) {
    // Plain("NFO") gives {"NFO", "a.NFO", "a.NFO"}: the value passes through every level
    // unchanged.
    return {name, "a." + name, "a." + name};
}

std::string HospitalByCode() {
    // This correlates with the CodSpital column that the innermost select brought up. If two local
    // hospitals share a code, the subquery returns more than one row and the whole statement
    // fails, as the duplicate-hospital test expects.
    return "(Select x.IdSpital From Lista_Spitale___Filtrat x Where x.CodSpital=a.CodSpital)";
}

// The local ward of the sheet's local hospital with the ward's code and number.
std::string WardByCode(const std::string& code, const std::string& number, const std::string& as) {
    // The ward is looked up inside the local hospital matched by code, so equal ward codes in
    // different hospitals do not mix. If no local ward matches, the column is Null.
    return "(SELECT x.IdSectie FROM Lista_Sectii___Filtrat x Where x.IdSpital=" + HospitalByCode() +
           " And x.CodSectie=a." + code + " And x.NumarSectie=a." + number + ") As " + as;
}

Column Doctor(const std::string& name, const std::string& code, const std::string& in) {
    // inner reads the doctor's CodParafa through the earlier database's IN clause and aliases it
    // as code; middle looks up the local IdMedic with that CodParafa. For Doctor("IdMedic",
    // "CodMedic", in), the middle select reads a.CodMedic.
    return {name,
            "(Select CodParafa from Lista_Medici x " + in + " Where x.IdMedic=a." + name + ") As " +
                code,
            "(Select x.IdMedic From Lista_Medici x Where x.CodParafa=a." + code + ") As " + name};
}

// The separator goes only between parts: {"x","y"} with ", " gives "x, y", and an empty list gives
// an empty string.
std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// INSERT INTO table(columns) SELECT a.columns FROM (middle (innermost) a) a.
std::string SheetInsert(const std::string& table, const std::vector<Column>& columns,
                        const std::string& innerFrom, const std::string& in,
                        const std::string& where) {
    // Four parallel lists, filled in the order of columns so that the insert list, the outer
    // select and the middle select line up position by position.
    std::vector<std::string> names, outer, middle, inner;
    for (const Column& c : columns) {
        names.push_back(c.name);
        outer.push_back("a." + c.name);
        middle.push_back(c.middle);
        // A column with an empty inner adds nothing to the innermost select. IdUtilizator is such
        // a column: its middle is the constant 1.
        if (!c.inner.empty()) inner.push_back(c.inner);
    }
    // innerFrom already begins with FROM, so this gives "(SELECT … FROM … IN … [WHERE …]) a".
    std::string innermost = std::string("(").append(kCrLf) + "SELECT " + Join(inner, ", ") + kCrLf +
                            innerFrom + kCrLf + in + kCrLf;
    // With an empty where, no filter line is written and every joined sheet is selected.
    if (!where.empty()) innermost += where + kCrLf;
    innermost += ") a ";
    const std::string middleSelect =
        "SELECT " + Join(middle, ", ") + kCrLf + "FROM" + kCrLf + innermost;
    // The outer select reads a.name for each column, so its columns follow the insert list
    // whatever expressions the middle select uses.
    return Join({"INSERT INTO " + table + "(" + Join(names, ", ") + ")",
                 "SELECT " + Join(outer, ", "), "FROM", "(", middleSelect, ") a"},
                kCrLf);
}

// Deletes the local sheets whose CazID the sheet insert's own selection brings back.
std::string SheetDelete(const std::string& table, const std::string& innerFrom,
                        const std::string& in, const std::string& where) {
    // This is the same FROM, IN and filter as the sheet insert, reduced to CazID, so the delete
    // can only reach sheets that the insert will bring back.
    std::string source = "       SELECT a.CazID " + innerFrom + " " + in;
    if (!where.empty()) source += " " + where;
    // The Exists test keeps only earlier CazIDs that are already present locally, and the join on
    // CazID then deletes those local sheets. A local sheet whose CazID the earlier database lacks,
    // or whose CazID is empty, is not touched.
    return Join({"DELETE a.* ", "FROM " + table + " a", "Inner Join", "(", "SELECT a.CazID", "FROM",
                 "(", "   SELECT a.CazID", "   FROM", "   (", source, "   ) a",
                 "   WHERE Exists(Select x.CazID From " + table + " x Where x.CazID=a.CazID)=True",
                 ") a", ") b On a.CazID=b.CazID"},
                kCrLf);
}

// The numbers of the sheets that the sheet insert's own selection would bring but for
// their case identifier.
std::string LeftOut(const std::string& innerFrom, const std::string& in, const std::string& where) {
    // The result is ordered by NFO so the caller can list the numbers in order. The test expects
    // "NFO 2, 3" for two left-out sheets.
    return Join({"SELECT a.NFO " + innerFrom, in, where, "ORDER BY a.NFO"}, kCrLf);
}

// Rows joined to the new local sheets by CazID.
std::string RowInsert(const std::string& insert, const std::string& values,
                      const std::string& sheetTable, const std::string& source,
                      const std::string& in, const std::string& beforeOrder,
                      const std::string& order, const std::string& tail = "") {
    // The source select reads the earlier rows together with their sheet's CazID, and beforeOrder
    // (a date filter, or an empty line) precedes its ORDER BY. The final "a.IdPacientFisa>?"
    // limits the join to local sheets whose key is above the bound value, that is, the sheets the
    // pass has just inserted.
    std::vector<std::string> lines = {insert,
                                      values,
                                      "FROM " + sheetTable + " a",
                                      "Inner Join",
                                      "(",
                                      source,
                                      in,
                                      beforeOrder,
                                      order,
                                      ") b On a.CazID=b.CazID",
                                      "WHERE a.IdPacientFisa>?"};
    // tail is added after the key filter; only the stays statement passes one.
    if (!tail.empty()) lines.push_back(tail);
    return Join(lines, kCrLf);
}

// Rows of visits joined to the new local visits by their sheet's CazID and their date.
std::string VisitRowInsert(const std::string& insert, const std::string& values,
                           const std::string& source, const std::string& in,
                           const std::string& order) {
    // The local side is each visit with its sheet's CazID and its date. An earlier row finds its
    // new visit by both values, and the bound parameter here is a visit key, not a sheet key.
    return Join(
        {insert, values,
         "FROM   (Select a.IdPacientVizita, b.CazID, a.DataVizita From Pacient_Vizite___SZ "
         "a Inner Join Pacient_Fisa___SZ b On a.IdPacientFisa=b.IdPacientFisa) a",
         "Inner Join", "(", source, in, "WHERE b.DataInchidereFisa>=#1/1/2008#", order,
         ") b On a.CazID=b.CazID And a.DataVizita=b.DataVizita", "WHERE a.IdPacientVizita>?"},
        kCrLf);
}

}  // namespace

InpatientTakeOverStatements InpatientTakeOver(const std::string& file) {
    // in is appended after every FROM that must read the earlier file, including the doctor
    // subqueries.
    const std::string in = InClause(file);
    // The hospital and both wards are inner joins, so a sheet whose hospital or either ward is
    // missing from the earlier lists is not selected, and its local namesake survives the delete.
    // The DRG list is a left join, so a sheet without a DRG is still taken.
    const std::string from =
        "FROM (Lista_Spitale___Filtrat AS b INNER JOIN (Lista_Sectii___Filtrat AS d INNER JOIN "
        "(Lista_Sectii___Filtrat AS c INNER JOIN Pacient_Fisa AS a ON c.IdSectie = "
        "a.IdSectieInternare) ON d.IdSectie = a.IdSectieExternare) ON b.IdSpital = a.IdSpital) "
        "LEFT JOIN Lista_CoduriDRG AS e ON a.IdDRG = e.IdDRG";
    std::vector<Column> columns;
    // The order in which columns are pushed becomes the column order of the insert and of all
    // three selects.
    auto plain = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) columns.push_back(Plain(n));
    };
    plain({"CazID"});
    // The innermost select exposes the code as CodSpital, which is the name HospitalByCode
    // correlates with.
    columns.push_back({"IdSpital", "b.CodSpital", HospitalByCode() + " As IdSpital"});
    plain({"NFO", "DataInternare", "IdTipInternare", "IdCriteriuInternare"});
    // The admission ward's code and number are aliased so they do not clash with the discharge
    // ward's, which is read from the same list under the alias d.
    columns.push_back({"IdSectieInternare",
                       "c.CodSectie AS CodSectieInternare, c.NumarSectie AS NrSectieInternare",
                       WardByCode("CodSectieInternare", "NrSectieInternare", "IdSectieInternare")});
    plain({"DataExternare", "IdTipExternare", "IdStareExternare"});
    columns.push_back({"IdSectieExternare",
                       "d.CodSectie AS CodSectieExternare, d.NumarSectie AS NrSectieExternare",
                       WardByCode("CodSectieExternare", "NrSectieExternare", "IdSectieExternare")});
    plain({"CNP", "Nume", "Prenume", "IdLocalitate", "Strada", "NrStrada", "DataNastere", "Sex",
           "GreutateInternare", "IdNivelInstruire", "IdOcupatie", "IdTipCetatenie", "IdCetatenie",
           "IdStatutAsigurat", "IdTipAsigurareCNAS", "IdCAS", "IdCategorieAsiguratCNAS"});
    columns.push_back(Doctor("IdMedicCurant", "CodMedicCurant", in));
    plain({"IdDI", "IdDP1", "IdDP2", "IdICP"});
    columns.push_back(Doctor("IdMedicOperator", "CodMedicOperator", in));
    plain({"DataICP", "IdAccident", "IdStareValidare", "IdStareRecord", "IdTipFinantareSectie",
           "SelectieExport", "Finalizat", "IdDRG", "CodValiditateDRG", "CodValiditateICP",
           "CodValiditateDP1", "CodValiditateDP2"});
    // VR, DMS, LI and LS come from the earlier DRG list e rather than from the sheet; because of
    // the left join they are Null when the sheet has no DRG.
    for (const char* n : {"VR", "DMS", "LI", "LS"})
        columns.push_back({n, std::string("e.") + n, std::string("a.") + n});
    plain({"RegulaIncalcata"});
    // No inner expression, so every sheet taken over is recorded under user 1.
    columns.push_back({"IdUtilizator", "", "1 As IdUtilizator"});
    plain({"DataOperare", "SerieBilet", "NumarBilet"});

    InpatientTakeOverStatements s;
    // These three statements share from, in and the filter; only the filter differs between the
    // insert and the left-out listing.
    s.deleteSheets = SheetDelete("Pacient_Fisa", from, in, "WHERE " + std::string(kWithCaseId));
    s.sheets = SheetInsert("Pacient_Fisa", columns, from, in, "WHERE " + std::string(kWithCaseId));
    s.withoutCaseId = LeftOut(from, in, "WHERE " + std::string(kWithoutCaseId));
    // The row source orders by CazID and the earlier row key, so rows are inserted in their
    // earlier order within each sheet.
    s.procedures = RowInsert(
        "INSERT INTO Pacient_Proceduri(IdPacientFisa, IdProcedura, Cantitate, Invalid)",
        "SELECT a.IdPacientFisa, b.IdProcedura, b.Cantitate, b.Invalid", "Pacient_Fisa",
        "SELECT a.IdPacientProcedura, b.CazID, a.IdProcedura, a.Cantitate, a.Invalid FROM "
        "Pacient_Proceduri a Inner Join Pacient_Fisa b On a.IdPacientFisa=b.IdPacientFisa",
        in, "", "ORDER BY b.CazID, a.IdPacientProcedura");
    s.diagnoses = RowInsert(
        "INSERT INTO Pacient_DiagnosticeSecundare(IdPacientFisa, IdDiagnosticSecundar, Invalid)",
        "SELECT a.IdPacientFisa, b.IdDiagnosticSecundar, b.Invalid", "Pacient_Fisa",
        "SELECT a.IdPacientDiagnosticSecundar, b.CazID, a.IdDiagnosticSecundar, a.Invalid FROM "
        "Pacient_DiagnosticeSecundare a Inner Join Pacient_Fisa b On "
        "a.IdPacientFisa=b.IdPacientFisa",
        in, "", "ORDER BY b.CazID, a.IdPacientDiagnosticSecundar");
    // A stay's ward is found through the ward's own hospital in the earlier database.
    s.stays = RowInsert(
        "INSERT INTO Pacient_Sectii(IdPacientFisa, IdSectie, DataInternare, DataExternare)",
        "SELECT a.IdPacientFisa, (SELECT x.IdSectie FROM Lista_Sectii___Filtrat x Where "
        "x.IdSpital=(Select x.IdSpital From Lista_Spitale___Filtrat x Where "
        "x.CodSpital=b.CodSpital) And x.CodSectie=b.CodSectie And x.NumarSectie=b.NumarSectie) "
        "As IdSectie, b.DataInternare, b.DataExternare",
        "Pacient_Fisa",
        "SELECT a.IdPacientSectie, b.CazID, d.CodSpital, c.CodSectie, c.NumarSectie, "
        "a.DataInternare, a.DataExternare FROM Lista_Spitale___Filtrat AS d INNER JOIN "
        "(Lista_Sectii___Filtrat AS c INNER JOIN (Pacient_Sectii AS a INNER JOIN Pacient_Fisa AS "
        "b ON a.IdPacientFisa = b.IdPacientFisa) ON c.IdSectie = a.IdSectie) ON d.IdSpital = "
        "c.IdSpital",
        in, "", "ORDER BY b.CazID, a.IdPacientSectie", "Order By b.IdPacientSectie");
    return s;
}

// Day-case sheets are filtered on their closing date. A Null closing date fails the comparison, so
// a sheet without one is neither taken over nor lets its local namesake go.
DayCaseTakeOverStatements DayCaseTakeOver(const std::string& file) {
    const std::string in = InClause(file);
    const std::string from =
        "FROM Lista_Spitale___Filtrat AS b INNER JOIN (Lista_Sectii___Filtrat AS d INNER JOIN "
        "Pacient_Fisa___SZ AS a ON d.IdSectie = a.IdSectie) ON b.IdSpital = a.IdSpital";
    const std::string cut = "WHERE a.DataInchidereFisa>=#1/1/2008#";
    std::vector<Column> columns;
    auto plain = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) columns.push_back(Plain(n));
    };
    plain({"CazID"});
    columns.push_back({"IdSpital", "b.CodSpital", HospitalByCode() + " As IdSpital"});
    // The single ward keeps its list column names CodSectie and NumarSectie, which are the names
    // WardByCode is given.
    columns.push_back({"IdSectie", "d.CodSectie, d.NumarSectie",
                       WardByCode("CodSectie", "NumarSectie", "IdSectie")});
    plain({"NFO", "DataDeschidereFisa", "DataInchidereFisa", "CNP", "Nume", "Prenume",
           "IdLocalitate", "Strada", "NrStrada", "DataNastere", "Sex", "IdNivelInstruire",
           "IdOcupatie", "IdTipCetatenie", "IdCetatenie", "IdStatutAsigurat", "IdTipAsigurareCNAS",
           "IdCAS", "IdCategorieAsiguratCNAS"});
    columns.push_back(Doctor("IdMedic", "CodMedic", in));
    plain({"IdDP1", "IdDP2", "IdAccident", "IdStareRecord", "IdTipFinantare", "SelectieExport",
           "Finalizat"});
    columns.push_back({"IdUtilizator", "", "1 As IdUtilizator"});
    plain({"DataOperare"});

    // The row sources name the earlier sheet b, so their date cut reads b instead of a.
    const std::string rowsCut = "WHERE b.DataInchidereFisa>=#1/1/2008#";
    // This builds the rows that hang off a visit. columnsOf lists the target columns after
    // IdPacientVizita, sourceColumns reads them from the earlier table c, and values combines the
    // new local visit a with the earlier row b.
    auto visitRows = [&](const std::string& table, const std::string& key,
                         const std::string& columnsOf, const std::string& sourceColumns,
                         const std::string& values) {
        return VisitRowInsert(
            "INSERT INTO " + table + "(IdPacientVizita, " + columnsOf + ")", values,
            "SELECT c." + key + ", b.CazID, a.DataVizita, " + sourceColumns +
                " FROM (Pacient_Fisa___SZ AS b INNER JOIN Pacient_Vizite___SZ AS a ON "
                "b.IdPacientFisa = a.IdPacientFisa) INNER JOIN " +
                table + " AS c ON a.IdPacientVizita = c.IdPacientVizita",
            in, "ORDER BY b.CazID, c." + key);
    };

    DayCaseTakeOverStatements s;
    // This gives "WHERE a.DataInchidereFisa>=#1/1/2008# And a.CazID Is Not Null And a.CazID<>''";
    // the filter uses only And, so no parentheses are needed.
    const std::string withCaseId = cut + " And " + kWithCaseId;
    s.deleteSheets = SheetDelete("Pacient_Fisa___SZ", from, in, withCaseId);
    s.sheets = SheetInsert("Pacient_Fisa___SZ", columns, from, in, withCaseId);
    // The parentheses keep the Or inside the date cut. Without them, any sheet with an empty CazID
    // would be listed whatever its closing date.
    s.withoutCaseId = LeftOut(from, in, cut + " And (" + kWithoutCaseId + ")");
    s.diagnoses = RowInsert(
        "INSERT INTO Pacient_DiagnosticeSecundare___SZ(IdPacientFisa, IdDiagnosticSecundar)",
        "SELECT a.IdPacientFisa, b.IdDiagnosticSecundar", "Pacient_Fisa___SZ",
        "SELECT a.IdPacientDiagnosticSecundar, b.CazID, a.IdDiagnosticSecundar FROM "
        "Pacient_DiagnosticeSecundare___SZ a Inner Join Pacient_Fisa___SZ b On "
        "a.IdPacientFisa=b.IdPacientFisa",
        in, rowsCut, "ORDER BY b.CazID, a.IdPacientDiagnosticSecundar");
    // Visits are matched to sheets by the sheet key parameter. The three statements below take the
    // highest visit key from before this insert.
    s.visits = RowInsert(
        "INSERT INTO Pacient_Vizite___SZ(IdPacientFisa, DataVizita, Descriere)",
        "SELECT a.IdPacientFisa, b.DataVizita, b.Descriere", "Pacient_Fisa___SZ",
        "SELECT a.IdPacientVizita, b.CazID, a.DataVizita, a.Descriere FROM Pacient_Vizite___SZ a "
        "Inner Join Pacient_Fisa___SZ b On a.IdPacientFisa=b.IdPacientFisa",
        in, rowsCut, "ORDER BY b.CazID, a.IdPacientVizita");
    s.procedures = visitRows("Pacient_Proceduri___SZ", "IdPacientProcedura",
                             "IdProcedura, Cantitate", "c.IdProcedura, c.Cantitate",
                             "SELECT a.IdPacientVizita, b.IdProcedura, b.Cantitate");
    s.analyses =
        visitRows("Pacient_AnalizeLaborator___SZ", "IdPacientAnaliza", "IdAnaliza, Cantitate",
                  "c.IdAnaliza, c.Cantitate", "SELECT a.IdPacientVizita, b.IdAnaliza, b.Cantitate");
    s.services = visitRows("Pacient_TipServicii___SZ", "IdPacientTipServiciu", "IdTipServiciu",
                           "c.IdTipServiciu", "SELECT a.IdPacientVizita, b.IdTipServiciu");
    return s;
}

}  // namespace tarvelin
