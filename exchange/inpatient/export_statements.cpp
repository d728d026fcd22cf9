#include "exchange/inpatient/export_statements.h"

#include "core/global_bl.h"
#include "exchange/common/exchange_file.h"

namespace tarvelin {

namespace {

constexpr const char* kCrLf = "\r\n";

// A column of the files' sheet table: its source in the sheet statement and its position
// in the national and the internal statement (0: not written there).
// The national file's personal and stamp codes are encrypted by the statement itself (see
// exchange/common/code_cipher_functions.h), so that no clear code is ever written there.
// A personal code left blank ("" or "0") stays as it is.
struct SheetColumn {
    const char* name;
    const char* source;
    int national;
    int internal;
};

constexpr SheetColumn kSheetColumns[] = {
    {"CazID", "a.CazID", 1, 1},
    {"CodSpital", "b.CodSpital", 2, 2},
    {"NFO", "a.NFO", 3, 3},
    {"AnInternare", "Year(a.DataInternare) AS AnInternare", 4, 0},
    {"DataInternare", "a.DataInternare", 5, 4},
    {"IdTipInternare", "a.IdTipInternare", 6, 5},
    {"IdCriteriuInternare", "a.IdCriteriuInternare", 7, 6},
    {"CodSectieInternare", "c1.CodSectie AS CodSectieInternare", 8, 7},
    {"NrSectieInternare", "c1.NumarSectie AS NrSectieInternare", 9, 8},
    {"DataExternare", "a.DataExternare", 10, 9},
    {"IdTipExternare", "a.IdTipExternare", 11, 10},
    {"IdStareExternare", "a.IdStareExternare", 12, 11},
    {"CodSectieExternare", "c2.CodSectie AS CodSectieExternare", 13, 12},
    {"NrSectieExternare", "c2.NumarSectie AS NrSectieExternare", 14, 13},
    {"CNP", "a.CNP", 0, 14},
    {"CNP", "IIf(a.CNP In ('', '0'), a.CNP, CriptareCNP(a.CNP)) AS CNP", 15, 0},
    {"Nume", "a.Nume", 0, 15},
    {"Prenume", "a.Prenume", 0, 16},
    {"IdLocalitate", "a.IdLocalitate", 16, 17},
    {"Strada", "a.Strada", 17, 18},
    {"NrStrada", "a.NrStrada", 18, 19},
    {"DataNastere", "a.DataNastere", 19, 20},
    {"Sex", "a.Sex", 20, 21},
    {"GreutateInternare", "a.GreutateInternare", 21, 22},
    {"IdNivelInstruire", "a.IdNivelInstruire", 22, 23},
    {"IdOcupatie", "a.IdOcupatie", 23, 24},
    {"IdTipCetatenie", "a.IdTipCetatenie", 24, 25},
    {"IdCetatenie", "a.IdCetatenie", 25, 26},
    {"IdStatutAsigurat", "a.IdStatutAsigurat", 26, 27},
    {"IdTipAsigurareCNAS", "a.IdTipAsigurareCNAS", 27, 28},
    {"IdCAS", "a.IdCAS", 28, 29},
    {"IdCategorieAsiguratCNAS", "a.IdCategorieAsiguratCNAS", 29, 30},
    {"CodMedicCurant", "d1.CodParafa AS CodMedicCurant", 0, 31},
    {"CodMedicCurant", "CriptareCodParafa(d1.CodParafa) AS CodMedicCurant", 30, 0},
    {"IdSpecialitate", "d1.IdSpecialitate", 31, 0},
    {"CodDI", "e1.CodDiagnostic AS CodDI", 32, 32},
    {"CodDP1", "e2.CodDiagnostic AS CodDP1", 33, 33},
    {"CodDP2", "e3.CodDiagnostic AS CodDP2", 34, 34},
    {"CodICP", "f.CodProcedura2011 AS CodICP", 35, 35},
    {"CodMedicOperator", "d2.CodParafa AS CodMedicOperator", 0, 36},
    {"CodMedicOperator", "CriptareCodParafa(d2.CodParafa) AS CodMedicOperator", 36, 0},
    {"DataICP", "a.DataICP", 37, 37},
    {"IdAccident", "a.IdAccident", 39, 38},
    {"IdStareValidare", "a.IdStareValidare", 0, 39},
    {"IdStareRecord", "a.IdStareRecord", 38, 40},
    {"IdTipFinantareSectie", "Null AS IdTipFinantareSectie", 40, 41},
    {"SelectieExport", "a.SelectieExport", 0, 42},
    {"Finalizat", "a.Finalizat", 0, 43},
    {"CodDRG", "g.CodDRG2011 As CodDRG", 0, 44},
    {"CodValiditateDRG", "a.CodValiditateDRG", 0, 45},
    {"CodValiditateICP", "a.CodValiditateICP", 0, 46},
    {"CodValiditateDP1", "a.CodValiditateDP1", 0, 47},
    {"CodValiditateDP2", "a.CodValiditateDP2", 0, 48},
    {"VR", "a.VR", 0, 49},
    {"DMS", "a.DMS", 0, 50},
    {"LI", "a.LI", 0, 51},
    {"LS", "a.LS", 0, 52},
    {"RegulaIncalcata", "a.RegulaIncalcata", 0, 53},
    {"SerieBilet", "a.SerieBilet", 0, 54},
    {"NumarBilet", "a.NumarBilet", 0, 55},
    {"CNPMama", "a.CNPMama", 0, 56},
    {"CNPMama", "IIf(a.CNPMama In ('', '0'), a.CNPMama, CriptareCNP(a.CNPMama)) AS CNPMama", 41, 0},
    {"NFOMama", "a.NFOMama", 42, 57},
    {"ReinternatTransfer", "a.ReinternatTransfer", 43, 58},
    {"AvizComisie", "a.AvizComisie", 44, 59},
};

constexpr const char* kNationalSheetFrom =
    "FROM Lista_Spitale___Filtrat AS b INNER JOIN (Lista_Sectii___Filtrat AS c2 INNER JOIN "
    "(Lista_Proceduri AS f RIGHT JOIN (Lista_Medici AS d2 RIGHT JOIN (Lista_Diagnostice AS e3 "
    "RIGHT JOIN (Lista_Diagnostice AS e2 INNER JOIN (Lista_Diagnostice AS e1 INNER JOIN "
    "(Lista_Medici AS d1 INNER JOIN (Lista_Sectii___Filtrat AS c1 INNER JOIN Pacient_Fisa AS a "
    "ON c1.IdSectie = a.IdSectieInternare) ON d1.IdMedic = a.IdMedicCurant) ON e1.IdDiagnostic "
    "= a.IdDI) ON e2.IdDiagnostic = a.IdDP1) ON e3.IdDiagnostic = a.IdDP2) ON d2.IdMedic = "
    "a.IdMedicOperator) ON f.IdProcedura = a.IdICP) ON c2.IdSectie = a.IdSectieExternare) ON "
    "b.IdSpital = a.IdSpital";

constexpr const char* kInternalSheetFrom =
    "FROM (Lista_Spitale___Filtrat AS b INNER JOIN (Lista_Sectii___Filtrat AS c2 INNER JOIN "
    "(Lista_Proceduri AS f RIGHT JOIN (Lista_Medici AS d2 RIGHT JOIN (Lista_Diagnostice AS e3 "
    "RIGHT JOIN (Lista_Diagnostice AS e2 INNER JOIN (Lista_Diagnostice AS e1 INNER JOIN "
    "(Lista_Medici AS d1 INNER JOIN (Lista_Sectii___Filtrat AS c1 INNER JOIN Pacient_Fisa AS a "
    "ON c1.IdSectie = a.IdSectieInternare) ON d1.IdMedic = a.IdMedicCurant) ON e1.IdDiagnostic "
    "= a.IdDI) ON e2.IdDiagnostic = a.IdDP1) ON e3.IdDiagnostic = a.IdDP2) ON d2.IdMedic = "
    "a.IdMedicOperator) ON f.IdProcedura = a.IdICP) ON c2.IdSectie = a.IdSectieExternare) ON "
    "b.IdSpital = a.IdSpital) LEFT JOIN Lista_CoduriDRG AS g ON a.IdDRG = g.IdDRG ";

struct ChildStatement {
    const char* nationalInsert;
    const char* internalInsert;
    const char* nationalSelect;
    const char* internalSelect;
    const char* from;
    const char* nationalOrder;
    const char* internalOrder;
};

constexpr ChildStatement kChildStatements[] = {
    {"INSERT INTO Pacient_Proceduri(CazID, CodProcedura, Cantitate)",
     "INSERT INTO Pacient_Proceduri(CazID, CodProcedura, Cantitate, Invalid)",
     "SELECT a.CazID, c.CodProcedura2011, b.Cantitate",
     "SELECT a.CazID, c.CodProcedura2011, b.Cantitate, b.Invalid",
     "FROM Lista_Proceduri AS c INNER JOIN (Pacient_Fisa AS a INNER JOIN Pacient_Proceduri AS b "
     "ON a.IdPacientFisa = b.IdPacientFisa) ON c.IdProcedura = b.IdProcedura",
     "Order By a.CazID, b.IdPacientProcedura", "Order By a.CazID, b.IdPacientProcedura"},
    {"INSERT INTO Pacient_DiagnosticeSecundare(CazID, CodDiagnosticSecundar)",
     "INSERT INTO Pacient_DiagnosticeSecundare(CazID, CodDiagnosticSecundar, Invalid)",
     "SELECT a.CazID, c.CodDiagnostic", "SELECT a.CazID, c.CodDiagnostic, b.Invalid",
     "FROM Lista_Diagnostice AS c INNER JOIN (Pacient_Fisa AS a INNER JOIN "
     "Pacient_DiagnosticeSecundare AS b ON a.IdPacientFisa = b.IdPacientFisa) ON c.IdDiagnostic "
     "= b.IdDiagnosticSecundar",
     "Order By a.CazID, b.IdPacientDiagnosticSecundar",
     "Order By a.CazID, b.IdPacientDiagnosticSecundar"},
    {"INSERT INTO Pacient_Sectii(CazID, CodSpital, CodSectie, NumarSectie, DataInternare, "
     "DataExternare)",
     "INSERT INTO Pacient_Sectii(CazID, CodSpital, CodSectie, NumarSectie, DataInternare, "
     "DataExternare)",
     "SELECT a.CazID, d.CodSpital, c.CodSectie, c.NumarSectie, b.DataInternare, b.DataExternare",
     "SELECT a.CazID, d.CodSpital, c.CodSectie, c.NumarSectie, b.DataInternare, b.DataExternare",
     "FROM ((Pacient_Fisa AS a INNER JOIN Pacient_Sectii AS b ON a.IdPacientFisa = "
     "b.IdPacientFisa) INNER JOIN Lista_Sectii___Filtrat AS c ON b.IdSectie = c.IdSectie) INNER "
     "JOIN Lista_Spitale___Filtrat AS d ON a.IdSpital = d.IdSpital ",
     "Order By a.CazID, b.IdPacientSectie", "Order By b.IdPacientFisa, b.IdPacientSectie"},
};

std::string SelectionText(const ExportSelection& s) {
    std::string text = "Where a.IdSpital=" + std::to_string(s.IdSpital);
    const std::string period = " And a.DataExternare Between " + FormatSqlDate(s.Data1) + " And " +
                               FormatSqlDate(s.Data2, true);
    if (s.TipFisierExport == 1)
        text += s.IsSelectieExport ? " And a.Finalizat=-1 AND a.SelectieExport=-1"
                                   : " And a.Finalizat=-1" + period;
    else
        text += s.IsSelectieExport ? " AND a.SelectieExport=-1" : period;
    if (s.IdStareValidare == -2)
        text += " AND (a.IdStareValidare=0 Or a.IdStareValidare Is Null)";
    else if (s.IdStareValidare != -3)
        text += " AND a.IdStareValidare=" + std::to_string(s.IdStareValidare);
    return text;
}

}  // namespace

std::vector<std::string> ExportStatements(const ExportSelection& s) {
    if (s.TipFisierExport != 1 && s.TipFisierExport != 2) return {};
    const bool national = s.TipFisierExport == 1;
    const std::string in = InClause(s.applicationDatabase);
    const std::string where = SelectionText(s);

    std::string columns, sources;
    for (int position = 1; position <= 59; ++position)
        for (const SheetColumn& c : kSheetColumns)
            if ((national ? c.national : c.internal) == position) {
                if (!columns.empty()) columns += ", ", sources += ", ";
                columns += c.name;
                sources += c.source;
            }
    std::vector<std::string> statements;
    statements.push_back("INSERT INTO Pacient_Fisa(" + columns + ")" + kCrLf + "SELECT " + sources +
                         kCrLf + (national ? kNationalSheetFrom : kInternalSheetFrom) + kCrLf + in +
                         kCrLf + where);
    for (const ChildStatement& c : kChildStatements)
        statements.push_back(std::string(national ? c.nationalInsert : c.internalInsert) + kCrLf +
                             (national ? c.nationalSelect : c.internalSelect) + kCrLf + c.from +
                             kCrLf + in + kCrLf + where + kCrLf +
                             (national ? c.nationalOrder : c.internalOrder));
    return statements;
}

}  // namespace tarvelin
