// Hostile input: every value of the tables below goes through every member that reaches
// SQL or a path. Each value is either stored and read back exactly or refused with a clear
// error; the rows of every table and the files of the folder are fingerprinted before and
// after, and nothing changes but the one row (or file) the member itself writes.
// A member that lands adds a row to Members(); a new kind of hostile value adds a row to
// HostileTexts() or HostilePaths().
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "core/caller_file.h"
#include "core/connection.h"
#include "core/global_bl.h"
#include "daycase/fsz.h"
#include "daycase/fsz_search.h"
#include "daycase/fsz_search_s.h"
#include "daycase/fsz_vizita.h"
#include "daycase/fszs.h"
#include "exchange/common/import_checks.h"
#include "exchange/daycase/daycase_exchange_file.h"
#include "exchange/daycase/export_sz.h"
#include "exchange/daycase/import_dravel.h"
#include "exchange/daycase/import_dravel_test_fixture.h"
#include "exchange/daycase/import_intern_sz.h"
#include "exchange/inpatient/export.h"
#include "exchange/inpatient/grouping_result_file.h"
#include "exchange/inpatient/import.h"
#include "exchange/inpatient/import_intern.h"
#include "exchange/inpatient/inpatient_exchange_file.h"
#include "inpatient/focg.h"
#include "inpatient/focg_search.h"
#include "inpatient/focg_search_s.h"
#include "inpatient/focgs.h"
#include "nomenclatures/medic.h"
#include "nomenclatures/spital.h"
#include "nomenclatures/spital_filtrat1.h"
#include "platform/ado/internal/testing_hooks.h"
#include "platform/ado/outside_file.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/settings.h"
#include "reliability/fingerprint.h"
#include "reliability/workspace.h"
#include "reports/centralizator.h"
#include "reports/summary_file.h"
#include "schema/application_database.h"
#include "schema/workgroup_file.h"
#include "testing/file_modes.h"
#include "testing/special_files.h"
#include "testing/test_database.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using automation::Variant;
using test_support::PointLink;

struct Hostile {
    std::string label;
    std::string value;
};

const std::vector<Hostile>& HostileTexts() {
    static const std::vector<Hostile> values = {
        {"quote", "O'Brien"},
        {"quotes only", "''"},
        {"double quote", "say \"x\""},
        {"always true", "x' OR '1'='1"},
        {"wildcards", "%_*?[#]!"},
        {"open bracket", "["},
        {"second statement", "x'; DROP TABLE Lista_Medici; --"},
        {"second insert", "x'); DELETE FROM Lista_Spitale___Filtrat; --"},
        {"NUL inside", std::string("a\0b", 3)},
        {"invalid UTF-8", "\xff\xfe\xc3("},
        {"CR LF", "line\r\nnext"},
        {"Romanian letters", "ȘȚĂÎÂ șțăîâ"},
        {"blanks around", "  x\t "},
        {"empty", ""},
        {"100 KB", std::string(100 * 1024, 'x')},
        {"100 KB of quotes", std::string(100 * 1024, '\'')},
    };
    return values;
}

// File names below the test folder (a folder "sub" exists there).
const std::vector<Hostile>& HostilePaths() {
    static const std::vector<Hostile> values = {
        {"quote", "o'brien.db"},
        {"semicolon", "semi;colon.db"},
        {"connection-string key", "a.db;Data Source=evil.db"},
        {"dot dot", "sub/../dots.db"},
        {"blanks", " spaced .db"},
        {"double quote", "q\"uote.db"},
        {"wildcards", "%41*?[#].db"},
        {"URI look", "file:x.db?mode=memory"},
        {"CR LF", "cr\r\nlf.db"},
        {"Romanian letters", "ș.db"},
        {"invalid UTF-8", "\xff.db"},
    };
    return values;
}

struct Outcome {
    enum Kind { kStored, kRefused, kAnswered } kind = kAnswered;
    std::string readBack;  // kStored: the value as read back
    std::string error;     // kRefused: the description
};

Outcome Stored(std::string readBack) {
    return {Outcome::kStored, std::move(readBack), {}};
}
Outcome Answered() {
    return {};
}

struct Context {
    const Workspace& ws;
    std::shared_ptr<tarvelin::Connection> login;
    int serial = 0;
};

struct Member {
    std::string name;
    bool path = false;             // the value is a file name below the folder
    std::set<std::string> tables;  // tables in which it may add or replace one row
    std::function<void(Context&, const std::string& value)> prepare;  // before the fingerprint
    std::function<Outcome(Context&, const std::string& value)> apply;
};

// The refusal of a Save that returned False: its first broken rule.
template <class Object>
Outcome Saved(Object& object, const std::function<std::string()>& readBack) {
    if (object.Save()) return Stored(readBack());
    const auto rules = object.Errors();
    return {Outcome::kRefused,
            {},
            rules->Count() ? rules->Item(Variant(int32_t{1}))->Rule() : std::string()};
}

std::string Code(Context& c) {
    return "T" + std::to_string(++c.serial);
}

Outcome Hospital(Context& c, const std::string& value, int field) {
    tarvelin::SpitalFiltrat1 h;
    h.CodSpital(field == 0 ? value : Code(c));
    h.DenSpital(field == 1 ? value : "Spital");
    h.CUI(field == 2 ? value : "RO1");
    h.IdJudet(1);
    h.NumarPaturi(1);
    return Saved(h, [&] {
        tarvelin::SpitalFiltrat1 loaded;
        loaded.Load(h.IdSpital(), false);
        return field == 0 ? loaded.CodSpital() : field == 1 ? loaded.DenSpital() : loaded.CUI();
    });
}

Outcome Doctor(Context& c, const std::string& value, bool name) {
    tarvelin::Medic m;
    m.DenMedic(name ? value : "Medic");
    m.CodParafa(name ? Code(c) : value);
    return Saved(m, [&] {
        tarvelin::Medic loaded;
        loaded.Load(m.IdMedic());
        return name ? loaded.DenMedic() : loaded.CodParafa();
    });
}

// The doctor and the locality a day-case sheet's load joins.
void DaycaseLists(Context&, const std::string&) {
    tarvelin::SharedConnection()->ExecuteNative(
        "INSERT OR IGNORE INTO Lista_Medici (IdMedic, DenMedic, CodParafa) VALUES (900, "
        "'Medic', 'Z900')");
    tarvelin::SharedConnection()->ExecuteNative(
        "INSERT OR IGNORE INTO Lista_Localitati (CodLocalitateSIRUTA, IdJudet) VALUES (900, 1)");
}

// A new day-case sheet whose text field `field` (0 Nume, 1 Strada, 2 NrStrada) holds the
// value, saved and loaded again.
Outcome DaycaseSheet(Context& c, const std::string& value, int field) {
    tarvelin::FSZ s;
    s.IdSpital(1);
    s.NFO(++c.serial);
    s.IdLocalitate(900);
    s.IdMedicCurant(900);
    s.Nume(field == 0 ? value : "Nume");
    s.Strada(field == 1 ? value : "Strada");
    s.NrStrada(field == 2 ? value : "1");
    return Saved(s, [&] {
        tarvelin::FSZ loaded;
        loaded.Load(s.IdPacientFisa());
        return field == 0 ? loaded.Nume() : field == 1 ? loaded.Strada() : loaded.NrStrada();
    });
}

// The wards, ward names and doctor an observation sheet's load joins (inner joins).
void InpatientLists(Context& c, const std::string& v) {
    DaycaseLists(c, v);
    for (const char* sql : {
             "INSERT INTO Lista_Sectii (CodSectie, DenSectie) SELECT '9010', 'Interne' WHERE "
             "NOT EXISTS (SELECT 1 FROM Lista_Sectii WHERE CodSectie = '9010')",
             "INSERT OR IGNORE INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, "
             "NumarSectie) VALUES (901, 1, '9010', 1)",
         })
        tarvelin::SharedConnection()->ExecuteNative(sql);
}

// A new observation sheet whose text field `field` (0 Nume, 1 Prenume, 2 Strada, 3 NrStrada)
// holds the value, saved and loaded again.
Outcome InpatientSheet(Context& c, const std::string& value, int field) {
    tarvelin::FOCG s;
    s.IdSpital(1);
    s.IdSectieInternare(901);
    s.IdSectieExternare(901);
    s.NFO(++c.serial);
    s.DataInternare(automation::OleDate{45000});
    s.IdLocalitate(900);
    s.IdMedicCurant(900);
    s.Nume(field == 0 ? value : "Nume");
    s.Prenume(field == 1 ? value : "Prenume");
    s.Strada(field == 2 ? value : "Strada");
    s.NrStrada(field == 3 ? value : "1");
    return Saved(s, [&] {
        tarvelin::FOCG loaded;
        if (!loaded.Load(s.IdPacientFisa())) return std::string("the sheet does not load");
        return field == 0   ? loaded.Nume()
               : field == 1 ? loaded.Prenume()
               : field == 2 ? loaded.Strada()
                            : loaded.NrStrada();
    });
}

// The finalised day-case sheet that DaycaseRename changes.
int32_t& FinalisedSheet() {
    static int32_t id = 0;
    return id;
}

// The sheet number of the last file HostileInternalFile made (its serial's).
int32_t LastFileSheet(const Context& c) {
    return 500000 + c.serial;
}

// An internal exchange file of hospital "X9" with one ward, one doctor and one sheet
// without rows, `column` of `table` holding `value`; made before the fingerprint.
std::string HostileInternalFile(Context& c, const std::string& table, const std::string& column,
                                const std::string& value) {
    const std::string file = c.ws.File("hostile-internal.db");
    fs::remove(file);
    tarvelin::CreateInternalExchangeFile(file);
    auto f = std::make_shared<ado::Connection>();
    f->Open(tarvelin::InpatientExchangeConnectionString(file, c.ws.Workgroup()));
    f->ExecuteNative("INSERT INTO Lista_Sectii___Filtrat VALUES ('X9', 'W1', 1, 2, 'Interne')");
    f->ExecuteNative("INSERT INTO Lista_Medici VALUES ('Ion', 'M2', 4)");
    f->ExecuteNative(
        "INSERT INTO Pacient_Fisa (CazID, CodSpital, NFO, CodSectieInternare, "
        "NrSectieInternare, CodSectieExternare, NrSectieExternare, Sex, CodMedicCurant, CodDI, "
        "CodDP1, SelectieExport, Finalizat, CodValiditateICP, CodValiditateDP1, "
        "CodValiditateDP2, ReinternatTransfer, AvizComisie) VALUES (?, 'X9', ?, 'W1', 1, 'W1', "
        "1, 0, 'M2', 'D1', 'D2', 0, 0, 0, 0, 0, 0, 0)",
        {Variant(Code(c)), Variant(LastFileSheet(c))});
    f->ExecuteNative("UPDATE " + table + " SET " + column + " = ?", {Variant(value)});
    if (column == "CodSectie")
        f->ExecuteNative("UPDATE Pacient_Fisa SET CodSectieInternare = ?", {Variant(value)});
    if (column == "CodParafa")
        f->ExecuteNative("UPDATE Pacient_Fisa SET CodMedicCurant = ?", {Variant(value)});
    return file;
}

// Imports that file into hospital 1, replacing a sheet of the same case; a sheet that fails is a
// refusal with its report.
Outcome ImportHostile(Context& c, const std::string& codSpital, const std::string& readBack) {
    tarvelin::ImportIntern i;
    i.Fisier(c.ws.File("hostile-internal.db"));
    i.MyFisierMdwAccess(c.ws.Workgroup());
    i.CodSpital(codSpital);
    i.IdSpital(1);
    i.SuprascrieFOCG(true);  // another member may have left a sheet of that case
    std::string failure;
    int32_t handled = 0;
    i.EroareImportFOCG.Subscribe([&](const std::string& m) { failure = m; });
    i.Increment.Subscribe([&](int32_t, int32_t, int32_t) { ++handled; });
    i.ExecutaImport();
    if (!failure.empty()) return {Outcome::kRefused, {}, failure};
    if (handled == 0) return Answered();
    return Stored(Rows(tarvelin::SharedConnection(), readBack).at(0).at(0).ToString());
}

// The imported sheet, known by the number HostileInternalFile gave it.
std::string ImportedSheet(Context& c) {
    return " WHERE a.NFO = " + std::to_string(LastFileSheet(c));
}

// An inpatient exchange file at `path` holding one sheet with these admission ward
// codes, written without the library's account check.
void ExchangeFileWithSheet(const std::string& path, const std::string& codSectie) {
    tarvelin::CreateInternalExchangeFile(path);
    ado::ConnectionOptions options;
    options.dataSource = path;
    ado::Connection file;
    file.Open(options);
    file.ExecuteNative(
        "INSERT INTO Pacient_Fisa (CazID, NFO, DataInternare, CodSectieInternare, "
        "NrSectieInternare, DataExternare, CodSectieExternare, NrSectieExternare) VALUES "
        "('{X}', 1, 40603, ?, 1, 40604, '1010', 2)",
        {Variant(codSectie)});
}

// The search list of an exchange file: its one line, the ward described from the local
// list (which knows no hostile code).
Outcome ExchangeFileList(const std::string& file, const std::string& workgroup) {
    auto list = tarvelin::FOCGSearch().LoadList("", file, workgroup);
    EXPECT_EQ(list->Count(), 1);
    if (list->Count() == 1) {
        EXPECT_EQ(list->Item(Variant(int32_t{1}))->SectieInternare(), "");
    }
    return Answered();
}

// Imports the internal day-case file `file` of hospital code `CodSpital`.
void ImportDaycaseFile(Context& c, const std::string& file, const std::string& CodSpital) {
    tarvelin::ImportInternSZ i;
    i.Fisier(file);
    i.MyFisierMdwAccess(c.ws.Workgroup());
    i.CodSpital(CodSpital);
    i.IdSpital(1);
    i.ExecutaImport();
}

std::string OutsideFileDdl() {
    return "CREATE TABLE T (Id INTEGER PRIMARY KEY, Nume TEXT); INSERT INTO T (Nume) VALUES "
           "('unu');";
}

// A sheet the grouping file names (discharged on day 40000) and a result file for the case
// `cazId` naming DRG `drg`.
void GroupingSheet(const std::string& cazId) {
    auto c = tarvelin::SharedConnection();
    c->ExecuteNative(
        "INSERT OR IGNORE INTO Lista_Diagnostice (IdDiagnostic, CodDiagnostic, DenDiagnostic) "
        "VALUES (900, 'A01', 'Febra')");
    c->ExecuteNative(
        "INSERT INTO Pacient_Fisa (CazID, IdSpital, DataNastere, DataInternare, DataExternare, "
        "IdDP1) VALUES (?, 1, 20000, 39990, 40000, 900)",
        {Variant(cazId)});
}

void GroupingResults(const std::string& path, const std::string& cazId, int32_t drg) {
    tarvelin::CreateGroupingResultFile(path);
    ado::Connection file;
    ado::ConnectionOptions options;
    options.dataSource = path;
    file.Open(options);
    file.ExecuteNative(
        "INSERT INTO Pacient_Grouper (Caz_ID, IdDRG, VR, DMS, LI, LS) VALUES (?, ?, 1, 1, 1, 1)",
        {Variant(cazId), Variant(drg)});
}

Outcome RunImport(Context& c, const std::string& file) {
    tarvelin::Import import;
    import.Fisier(file);
    import.MyFisierMdwAccess(c.ws.Workgroup());
    import.User("pulvesto");
    import.Parola("pulvesto");
    std::string failure;
    import.EroareImport.Subscribe(
        [&](const std::string&, const std::string& text) { failure = text;
});
import.ExecutaImport();
if (!failure.empty()) return {Outcome::kRefused, {}, failure};
return Answered();
}  // namespace

const std::vector<Member>& Members() {
    static const std::vector<Member> members = {
        {"SpitalFiltrat1.CodSpital",
         false,
         {"Lista_Spitale___Filtrat"},
         nullptr,
         [](Context& c, const std::string& v) { return Hospital(c, v, 0); }},
        {"SpitalFiltrat1.DenSpital",
         false,
         {"Lista_Spitale___Filtrat"},
         nullptr,
         [](Context& c, const std::string& v) { return Hospital(c, v, 1); }},
        {"SpitalFiltrat1.CUI",
         false,
         {"Lista_Spitale___Filtrat"},
         nullptr,
         [](Context& c, const std::string& v) { return Hospital(c, v, 2); }},
        {"Spital.DenSpital",
         false,
         {"Lista_Spitale"},
         nullptr,
         [](Context& c, const std::string& v) {
             tarvelin::Spital h;
             h.CodSpital(std::to_string(1000 + ++c.serial));
             h.DenSpital(v);
             h.IdJudet(1);
             return Saved(h, [&] {
                 tarvelin::Spital loaded;
                 loaded.Load(h.IdSpital());
                 return loaded.DenSpital();
             });
         }},
        {"Medic.DenMedic",
         false,
         {"Lista_Medici"},
         nullptr,
         [](Context& c, const std::string& v) { return Doctor(c, v, true); }},
        {"Medic.CodParafa",
         false,
         {"Lista_Medici"},
         nullptr,
         [](Context& c, const std::string& v) { return Doctor(c, v, false); }},
        {"FSZ.Nume",
         false,
         {"Pacient_Fisa___SZ"},
         DaycaseLists,
         [](Context& c, const std::string& v) { return DaycaseSheet(c, v, 0); }},
        {"FSZ.Strada",
         false,
         {"Pacient_Fisa___SZ"},
         DaycaseLists,
         [](Context& c, const std::string& v) { return DaycaseSheet(c, v, 1); }},
        {"FSZ.NrStrada",
         false,
         {"Pacient_Fisa___SZ"},
         DaycaseLists,
         [](Context& c, const std::string& v) { return DaycaseSheet(c, v, 2); }},
        // A finalised sheet renamed: the change history holds the old and the new name.
        {"FSZ.Nume of a finalised sheet",
         false,
         {"Pacient_Fisa___SZ", "IstoricModificari"},
         [](Context& c, const std::string& v) {
             DaycaseLists(c, v);
             tarvelin::FSZ s;
             s.IdSpital(1);
             s.NFO(++c.serial);
             s.IdLocalitate(900);
             s.IdMedicCurant(900);
             s.Nume("Vechi");
             s.Finalizat(true);
             s.Save();
             FinalisedSheet() = s.IdPacientFisa();
         },
         [](Context&, const std::string& v) {
             tarvelin::FSZ s;
             s.Load(FinalisedSheet());
             s.Nume(v);
             return Saved(s, [&] {
                 auto rows = Rows(tarvelin::SharedConnection(),
                                  "SELECT OldValue, NewValue FROM IstoricModificari WHERE "
                                  "IdPacientFisa=? AND CampModificat='Nume'",
                                  {Variant(FinalisedSheet())});
                 tarvelin::FSZ loaded;
                 loaded.Load(FinalisedSheet());
                 const auto text = [](const Variant& t) {
                     return t.IsNull() ? std::string() : t.ToString();
                 };
                 if (rows.size() != 1 || text(rows[0][0]) != "Vechi" ||
                     text(rows[0][1]) != loaded.Nume())
                     return std::string("history does not match the stored name");
                 return loaded.Nume();
             });
         }},
        {"FOCG.Nume",
         false,
         {"Pacient_Fisa"},
         InpatientLists,
         [](Context& c, const std::string& v) { return InpatientSheet(c, v, 0); }},
        {"FOCG.Prenume",
         false,
         {"Pacient_Fisa"},
         InpatientLists,
         [](Context& c, const std::string& v) { return InpatientSheet(c, v, 1); }},
        {"FOCG.Strada",
         false,
         {"Pacient_Fisa"},
         InpatientLists,
         [](Context& c, const std::string& v) { return InpatientSheet(c, v, 2); }},
        {"FOCG.NrStrada",
         false,
         {"Pacient_Fisa"},
         InpatientLists,
         [](Context& c, const std::string& v) { return InpatientSheet(c, v, 3); }},
        // The caller's clause is trusted SQL: a hostile one may fail, never change a row.
        {"FOCG.LoadList",
         false,
         {},
         nullptr,
         [](Context&, const std::string& v) {
             tarvelin::FOCG().LoadList(v);
             return Answered();
         }},
        {"FSZ_Vizita.Descriere",
         false,
         {"Pacient_Vizite___SZ"},
         nullptr,
         [](Context& c, const std::string& v) {
             tarvelin::FSZ_Vizita visit;
             visit.IdPacientFisa(1);
             visit.DataVizita(automation::OleDate{40000.0 + ++c.serial});
             visit.Descriere(v);
             visit.Save(false, 1, true, true);
             tarvelin::FSZ_Vizita loaded;
             loaded.Load(visit.IdPacientVizita());
             return Stored(loaded.Descriere());
         }},
        // The caller's clause is trusted SQL: a hostile one may fail, never change a row.
        {"FSZ.LoadList",
         false,
         {},
         nullptr,
         [](Context&, const std::string& v) {
             tarvelin::FSZ().LoadList(v);
             return Answered();
         }},
        {"Connection.RaportInsert",
         false,
         {"Rapoarte"},
         nullptr,
         [](Context& c, const std::string& v) {
             const std::string name = Code(c);
             c.login->RaportInsert(name, 1, "T", v, v);
             auto rows = Rows(tarvelin::SharedConnection(),
                              "SELECT Parametrii, Locatie FROM Rapoarte WHERE DenRaport=?",
                              {Variant(name)});
             const std::string a = rows.at(0).at(0).ToString(), b = rows.at(0).at(1).ToString();
             return Stored(a == b ? a : a + " / " + b);
         }},
        {"Connection.Connect user",
         false,
         {},
         nullptr,
         [](Context& c, const std::string& v) {
             int32_t id = 0;
             c.login->Connect(c.ws.Database(), c.ws.Workgroup(), "pulvesto", "pulvesto", v, v, id,
                              "");
             return Answered();
         }},
        {"Connection.Connect workgroup account",
         false,
         {},
         nullptr,
         [](Context& c, const std::string& v) {
             int32_t id = 0;
             c.login->Connect(c.ws.Database(), c.ws.Workgroup(), v, v, "pulvesto", "pulvesto", id,
                              "");
             return Answered();
         }},
        {"GetIdByCode",
         false,
         {},
         nullptr,
         [](Context&, const std::string& v) {
             // The doctor whose stamp code is exactly the value (an earlier row may have it).
             auto rows = Rows(tarvelin::SharedConnection(),
                              "SELECT IdMedic FROM Lista_Medici WHERE CodParafa=?", {Variant(v)});
             EXPECT_EQ(tarvelin::GetIdByCode("Lista_Medici", "IdMedic", "CodParafa", v),
                       rows.empty() ? 0 : rows[0][0].ToLong());
             return Answered();
         }},
        {"DescribeSectie",
         false,
         {},
         nullptr,
         [](Context&, const std::string& v) {
             tarvelin::DescribeSectie(v, v);
             return Answered();
         }},
        {"FOCGSearch.LoadList ward code read from an exchange file",
         false,
         {},
         [](Context& c, const std::string& v) {
             ExchangeFileWithSheet(c.ws.File("codes" + std::to_string(++c.serial) + ".db"), v);
         },
         [](Context& c, const std::string&) {
             return ExchangeFileList(c.ws.File("codes" + std::to_string(c.serial) + ".db"),
                                     c.ws.Workgroup());
         }},
        // A result's case key matches the sheet holding exactly that CazID, and only it.
        {"Import case key",
         false,
         {"Pacient_Fisa"},
         [](Context& c, const std::string& v) {
             GroupingSheet(v);
             ++c.serial;
             GroupingResults(c.ws.File("case-" + std::to_string(c.serial) + ".db"), v,
                             1000 + c.serial);
         },
         [](Context& c, const std::string&) {
             const Outcome outcome =
                 RunImport(c, c.ws.File("case-" + std::to_string(c.serial) + ".db"));
             if (outcome.kind == Outcome::kRefused) return outcome;
             auto rows =
                 Rows(tarvelin::SharedConnection(), "SELECT CazID FROM Pacient_Fisa WHERE IdDRG=?",
                      {Variant(1000 + c.serial)});
             return Stored(rows.size() == 1 ? rows[0][0].ToString() : "matched no sheet");
         }},
        // Paths.
        {"CreateGroupingResultFile",
         true,
         {},
         nullptr,
         [](Context&, const std::string& path) {
             tarvelin::CreateGroupingResultFile(path);
             return Stored(path);
         }},
        {"Export.ExecutaExportGrupare",
         true,
         {},
         [](Context& c, const std::string&) { GroupingSheet("{grupare-" + Code(c) + "}"); },
         [](Context&, const std::string& path) {
             tarvelin::Export e;
             e.Fisier(path);
             e.Data1({40000});
             e.Data2({40000});
             e.ExecutaExportGrupare();
             return Stored(path);
         }},
        {"Import.ExecutaImport",
         true,
         {},
         [](Context& c, const std::string& path) { GroupingResults(path, "{none}", ++c.serial); },
         [](Context& c, const std::string& path) { return RunImport(c, path); }},
        {"FOCGSearch.LoadList exchange file",
         true,
         {},
         [](Context&, const std::string& path) { ExchangeFileWithSheet(path, "9999"); },
         [](Context& c, const std::string& path) {
             return ExchangeFileList(path, c.ws.Workgroup());
         }},
        {"FOCGSearch.LoadList workgroup file",
         true,
         {},
         [](Context& c, const std::string& path) {
             if (!fs::exists(c.ws.File("exchange.db")))
                 ExchangeFileWithSheet(c.ws.File("exchange.db"), "9999");
             schema::CreateWorkgroupFile(path, {{"pulvesto", "pulvesto"}});
         },
         [](Context& c, const std::string& path) {
             return ExchangeFileList(c.ws.File("exchange.db"), path);
         }},
        {"FSZSearch.LoadList outside file (not read)",
         true,
         {},
         nullptr,
         [](Context&, const std::string& path) {
             EXPECT_EQ(tarvelin::FSZSearch().LoadList("", path, path)->Count(), 0);
             return Answered();
         }},
        {"CreateOutsideFile",
         true,
         {},
         nullptr,
         [](Context&, const std::string& path) {
             schema::CreateOutsideFile(path, OutsideFileDdl());
             return Stored(path);
         }},
        {"CreateWorkgroupFile",
         true,
         {},
         nullptr,
         [](Context&, const std::string& path) {
             schema::CreateWorkgroupFile(path, {{"pulvesto", "pulvesto"}});
             ado::Workgroup::Verify(path, "pulvesto", "pulvesto");
             return Stored(path);
         }},
        {"CreateSummaryFile",
         true,
         {},
         nullptr,
         [](Context&, const std::string& path) {
             tarvelin::CreateSummaryFile(path);
             return Stored(path);
         }},
        {"ImportInternSZ.CodSpital",
         false,
         {},
         [](Context& c, const std::string&) {
             // A sheet of another hospital code, which no hostile code may select.
             const std::string file = c.ws.File("daycase_intern.db");
             if (fs::exists(file)) return;
             tarvelin::CreateInternalDaycaseFile(file);
             auto f = std::make_shared<ado::Connection>();
             f->Open(tarvelin::DaycaseExchangeConnectionString(file, c.ws.Workgroup()));
             f->ExecuteNative(
                 "INSERT INTO Pacient_Fisa___SZ (CazID, CodSpital, CodSectie, NrSectie, NFO, "
                 "CodMedic, CodDP1, Sex, SelectieExport, Finalizat) VALUES ('{H1}', 'zz', '1', 1, "
                 "1, 'A', 'B', 0, 0, 0)");
         },
         [](Context& c, const std::string& value) {
             ImportDaycaseFile(c, c.ws.File("daycase_intern.db"), value);
             return Answered();
         }},
        {"ExportSZ.Fisier",
         true,
         {},
         nullptr,
         [](Context& c, const std::string& path) {
             tarvelin::CreateInternalDaycaseFile(path);
             tarvelin::ExportSZ e;
             e.TipFisierExport(2);
             e.Fisier(path);
             e.MyFisierMdwAccess(c.ws.Workgroup());
             e.IdSpital(1);
             e.ExecutaExport();
             return Stored(path);
         }},
        {"ImportInternSZ.Fisier",
         true,
         {},
         [](Context&, const std::string& path) { tarvelin::CreateInternalDaycaseFile(path); },
         [](Context& c, const std::string& path) {
             ImportDaycaseFile(c, path, "100");
             return Answered();
         }},
        {"RecordsetExternObject",
         true,
         {},
         [](Context&, const std::string& path) {
             schema::CreateOutsideFile(path, OutsideFileDdl());
         },
         [](Context& c, const std::string& path) {
             auto rs = c.login->RecordsetExternObject("SELECT Nume FROM T", path, c.ws.Workgroup());
             EXPECT_TRUE(rs && rs->Fields(0).Value().ToString() == "unu");
             return Answered();
         }},
        {"Jet SQL IN clause",
         true,
         {},
         [](Context&, const std::string& path) {
             schema::CreateOutsideFile(path, OutsideFileDdl());
         },
         [](Context&, const std::string& path) {
             auto rows = Rows(tarvelin::SharedConnection(),
                              "SELECT Nume FROM T IN " + ado::QuoteText(path, '\''));
             EXPECT_TRUE(rows.size() == 1 && rows[0][0].ToString() == "unu");
             return Answered();
         }},
        {"Connection.Connect data source",
         true,
         {},
         nullptr,
         [](Context& c, const std::string& path) {
             int32_t id = 0;
             c.login->Connect(path, c.ws.Workgroup(), "pulvesto", "pulvesto", "pulvesto",
                              "pulvesto", id, "");
             return Answered();
         }},
        {"ImportDravel.Fisier",
         true,
         {},
         [](Context&, const std::string& path) {
             // The earlier database names the hospital, ward and doctor the application
             // holds already, and no sheet: a take-over that reads it changes nothing.
             tarvelin::SharedConnection()->ExecuteNative(
                 "INSERT OR IGNORE INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, "
                 "DenSpital) VALUES (900, 'H-T', 'Spital')");
             tarvelin::SharedConnection()->ExecuteNative(
                 "INSERT OR IGNORE INTO Lista_Sectii___Filtrat (IdSectie, IdSpital, CodSectie, "
                 "NumarSectie) VALUES (900, 900, 'W-T', 1)");
             tarvelin::SharedConnection()->ExecuteNative(
                 "INSERT OR IGNORE INTO Lista_Medici (IdMedic, DenMedic, CodParafa) VALUES "
                 "(901, 'Medic', 'M-T')");
             takeover_test::EarlierDatabase earlier(path, false);
             earlier.Exec("INSERT INTO Lista_Spitale VALUES ('H-T', 'Spital', 1)");
             earlier.Exec(
                 "INSERT INTO Lista_Spitale___Filtrat VALUES (7, 'H-T', 'Spital', 1, 1, 0)");
             earlier.Exec("INSERT INTO Lista_Sectii___Filtrat VALUES (70, 7, 'W-T', 1, 1, 0, 1)");
             earlier.Exec("INSERT INTO Lista_Medici VALUES (5, 'Medic', 'M-T', 1)");
         },
         [](Context& c, const std::string& path) {
             // Every pass reads the file, the sheet passes through IN clauses on its path.
             tarvelin::ImportDravel import;
             import.Fisier(path);
             import.MyFisierMdwAccess(c.ws.Workgroup());
             try {
                 EXPECT_TRUE(import.ExecutaImport(true, true));
             } catch (const automation::AutomationError& e) {
                 ADD_FAILURE() << e.Description();
             }
             return Answered();
         }},
        {"Settings file",
         true,
         {},
         [](Context&, const std::string& path) {
             std::ofstream(path) << "default_user = from the file\n";
         },
         [](Context&, const std::string& path) {
             const auto settings = automation::Settings::FromFile(path);
             EXPECT_EQ(settings.DefaultUser(), "from the file");
             return Answered();
         }},
        {"ImportIntern file CazID",
         false,
         {"Pacient_Fisa", "Lista_Medici", "Lista_Sectii___Filtrat", "Pacient_Sectii",
          "Pacient_Proceduri", "Pacient_DiagnosticeSecundare"},
         [](Context& c, const std::string& v) {
             HostileInternalFile(c, "Pacient_Fisa", "CazID", v);
         },
         [](Context& c, const std::string&) {
             return ImportHostile(c, "X9",
                                  "SELECT a.CazID FROM Pacient_Fisa AS a" + ImportedSheet(c));
         }},
        {"ImportIntern file CodSectie",
         false,
         {"Pacient_Fisa", "Lista_Sectii___Filtrat", "Lista_Medici"},
         [](Context& c, const std::string& v) {
             HostileInternalFile(c, "Lista_Sectii___Filtrat", "CodSectie", v);
         },
         [](Context& c, const std::string&) {
             return ImportHostile(c, "X9",
                                  "SELECT s.CodSectie FROM Pacient_Fisa AS a INNER JOIN "
                                  "Lista_Sectii___Filtrat AS s ON s.IdSectie = "
                                  "a.IdSectieInternare" +
                                      ImportedSheet(c));
         }},
        {"ImportIntern file CodParafa",
         false,
         {"Pacient_Fisa", "Lista_Medici", "Lista_Sectii___Filtrat"},
         [](Context& c, const std::string& v) {
             HostileInternalFile(c, "Lista_Medici", "CodParafa", v);
         },
         [](Context& c, const std::string&) {
             return ImportHostile(c, "X9",
                                  "SELECT m.CodParafa FROM Pacient_Fisa AS a INNER JOIN "
                                  "Lista_Medici AS m ON m.IdMedic = a.IdMedicCurant" +
                                      ImportedSheet(c));
         }},
        // A sheet without a case identifier (Null) is refused by itself at every import.
        {"ImportIntern file sheet without CazID",
         false,
         {},
         [](Context& c, const std::string&) {
             HostileInternalFile(c, "App", "App", "01222008");
             ado::Connection f;
             f.Open(tarvelin::InpatientExchangeConnectionString(c.ws.File("hostile-internal.db"),
                                                                c.ws.Workgroup()));
             f.ExecuteNative("UPDATE Pacient_Fisa SET CazID = NULL");
         },
         [](Context& c, const std::string&) {
             const Outcome outcome = ImportHostile(c, "X9", "");
             EXPECT_NE(outcome.error.find(tarvelin::kSheetWithoutCaseId), std::string::npos);
             return outcome;
         }},
        {"ImportInternSZ file sheet without CazID",
         false,
         {},
         [](Context& c, const std::string&) {
             const std::string file = c.ws.File("daycase-without-case.db");
             if (fs::exists(file)) return;
             tarvelin::CreateInternalDaycaseFile(file);
             ado::Connection f;
             f.Open(tarvelin::DaycaseExchangeConnectionString(file, c.ws.Workgroup()));
             f.ExecuteNative(
                 "INSERT INTO Pacient_Fisa___SZ (CazID, CodSpital, CodSectie, NrSectie, NFO, "
                 "CodMedic, CodDP1, Sex, SelectieExport, Finalizat) VALUES (NULL, 'X9', '1', 1, "
                 "1, 'A', 'B', 0, 0, 0)");
         },
         [](Context& c, const std::string&) {
             tarvelin::ImportInternSZ i;
             i.Fisier(c.ws.File("daycase-without-case.db"));
             i.MyFisierMdwAccess(c.ws.Workgroup());
             i.CodSpital("X9");
             i.IdSpital(1);
             std::string failure;
             i.EroareImportFOCG.Subscribe([&](const std::string& m) { failure = m; });
             i.ExecutaImport();
             EXPECT_NE(failure.find(tarvelin::kSheetWithoutCaseId), std::string::npos);
             return Outcome{Outcome::kRefused, {}, failure};
         }},
        {"ImportIntern.CodSpital",
         false,
         {},
         [](Context& c, const std::string&) { HostileInternalFile(c, "App", "App", "01222008"); },
         [](Context& c, const std::string& v) { return ImportHostile(c, v, ""); }},
    };
    return members;
}

TEST(HostileInputTest, EveryValueIsStoredExactlyOrRefusedAndNothingElseChanges) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    fs::create_directory(folder.Path() / "sub");
    Context context{ws, ws.LogIn()};
    for (const Member& member : Members()) {
        for (const Hostile& hostile : member.path ? HostilePaths() : HostileTexts()) {
            SCOPED_TRACE(member.name + " <- " + hostile.label);
            const std::string value =
                member.path ? (folder.Path() / hostile.value).string() : hostile.value;
            // The file a path member makes, as the folder lists it.
            const std::string created = member.path ? fs::relative(fs::weakly_canonical(value),
                                                                   fs::canonical(folder.Path()))
                                                          .string()
                                                    : "";
            if (member.prepare) member.prepare(context, value);
            const Fingerprint before(ws.Database(), folder.Path());
            Outcome outcome;
            try {
                outcome = member.apply(context, value);
            } catch (const automation::AutomationError& e) {
                outcome = {Outcome::kRefused, {}, e.Description()};
            }
            if (outcome.kind == Outcome::kRefused) {
                EXPECT_FALSE(outcome.error.empty()) << "refused without a clear error";
            }
            if (outcome.kind == Outcome::kStored && !member.path) {
                EXPECT_TRUE(outcome.readBack == value)
                    << "read back " << outcome.readBack.size()
                    << " bytes: " << outcome.readBack.substr(0, 80);
            }

            const Fingerprint after(ws.Database(), folder.Path());
            std::set<std::string> tables;
            std::vector<std::string> changes = after.Since(before, &tables);
            std::string all;
            for (const auto& line : changes) all += "\n  " + line.substr(0, 160);
            if (outcome.kind != Outcome::kStored) {
                EXPECT_TRUE(changes.empty()) << "changed:" << all;
            } else if (member.path) {
                EXPECT_EQ(changes, std::vector<std::string>{"file: +" + created});
            } else {
                for (const auto& table : tables) {
                    EXPECT_TRUE(member.tables.count(table)) << table << " changed:" << all;
                    EXPECT_LE(after.RowsAdded(before, table), 1u) << all;
                }
            }
            // A path member's file goes, so that the next member starts without it.
            if (member.path) fs::remove(value);
            // A refused login drops the shared connection: log in again.
            if (!tarvelin::SharedConnection() ||
                tarvelin::SharedConnection()->State() != ado::adStateOpen)
                context.login = ws.LogIn();
        }
    }
}

// The installation's hospital into which the internal imports of the runs below import.
void ReceivingHospital() {
    tarvelin::SharedConnection()->ExecuteNative(
        "INSERT OR IGNORE INTO Lista_Spitale___Filtrat (IdSpital, CodSpital, DenSpital) VALUES "
        "(1, 'H-1', 'Spital')");
}

// A run that takes a file its caller names, and the description its own failure path gives
// a refusal of that file (`cause`).
struct CallerFileRun {
    std::string name;
    std::function<void(const Workspace&, const std::string& path)> run;
    std::function<std::string(const std::string& cause)> description;
    // Makes at `path` an empty file of the kind the run takes, which it goes through
    // without a failure; null for a run that does not read the file.
    std::function<void(const std::string& path)> valid;
};

std::string Staged(std::string_view stage, std::string_view cause, std::string_view closing) {
    return std::string(stage) + std::string(cause) + "\r\n" + std::string(closing);
}

const std::vector<CallerFileRun>& CallerFileRuns() {
    static const std::vector<CallerFileRun> runs = {
        {"Export.ExecutaExport",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::Export e;
             e.TipFisierExport(1);
             e.Fisier(path);
             e.MyFisierMdwAccess(ws.Workgroup());
             e.IdSpital(1);
             e.IsSelectieExport(true);
             e.ExecutaExport();
         },
         [](const std::string& cause) {
             return Staged("Eroare la deschiderea conexiunii pe fisierul destinatie.", cause,
                           "Nu se va exporta nimic.");
         },
         tarvelin::CreateNationalExchangeFile},
        {"ExportSZ.ExecutaExport",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::ExportSZ e;
             e.TipFisierExport(2);
             e.Fisier(path);
             e.MyFisierMdwAccess(ws.Workgroup());
             e.IdSpital(1);
             e.IsSelectieExport(true);
             e.ExecutaExport();
         },
         [](const std::string& cause) {
             return Staged("Eroare la deschiderea conexiunii pe fisierul destinatie.", cause,
                           "Nu se va exporta nimic.");
         },
         tarvelin::CreateInternalDaycaseFile},
        {"ImportIntern.ExecutaImport",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::ImportIntern i;
             i.Fisier(path);
             i.MyFisierMdwAccess(ws.Workgroup());
             i.CodSpital("X9");
             i.IdSpital(1);
             i.ExecutaImport();
         },
         [](const std::string& cause) { return "Eroare la preluare nomenclatoare!\r\n" + cause; },
         tarvelin::CreateInternalExchangeFile},
        {"ImportInternSZ.ExecutaImport",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::ImportInternSZ i;
             i.Fisier(path);
             i.MyFisierMdwAccess(ws.Workgroup());
             i.CodSpital("X9");
             i.IdSpital(1);
             i.ExecutaImport();
         },
         [](const std::string& cause) {
             return Staged(
                 "Eroare la deschiderea conexiunii pe fisierul sursa si preluarea "
                 "nomenclatoarelor.",
                 cause, "Nu se va importa nimic.");
         },
         tarvelin::CreateInternalDaycaseFile},
        {"Import.ExecutaImport",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::Import i;
             i.Fisier(path);
             i.MyFisierMdwAccess(ws.Workgroup());
             i.User("pulvesto");
             i.Parola("pulvesto");
             i.ExecutaImport();
         },
         [](const std::string& cause) { return Staged("", cause, "Nu se va importa nimic."); },
         tarvelin::CreateGroupingResultFile},
        {"ImportDravel.ExecutaImport",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::ImportDravel i;
             i.Fisier(path);
             i.MyFisierMdwAccess(ws.Workgroup());
             i.ExecutaImport(true, true);
         },
         [](const std::string& cause) {
             return Staged("Eroare la preluarea nomenclatoarelor.", cause,
                           "Nu se va importa nimic.");
         },
         [](const std::string& path) { takeover_test::EarlierDatabase(path, false).Close(); }},
        {"Centralizator.ExecutaExport",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::Centralizator c;
             c.Fisier(path);
             c.MyFisierMdwAccess(ws.Workgroup());
             c.IdSpital(1);
             c.ExecutaExport();
         },
         [](const std::string& cause) {
             return "Eroare la deschiderea conexiunii pe fisierul destinatie." + cause;
         },
         tarvelin::CreateSummaryFile},
        {"FOCGSearch.LoadList",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::FOCGSearch().LoadList("", path, ws.Workgroup());
         },
         [](const std::string& cause) { return cause; }, tarvelin::CreateInternalExchangeFile},
        {"FSZSearch.LoadList",
         [](const Workspace& ws, const std::string& path) {
             tarvelin::FSZSearch().LoadList("", path, ws.Workgroup());
         },
         [](const std::string& cause) { return cause; }, nullptr},
    };
    return runs;
}

// A caller's file that no run may take, made below the folder; answers its path.
struct RefusedFile {
    std::string label;
    std::string_view cause;
    std::function<std::string(const Workspace&)> make;
};

std::string SqliteFile(const Workspace& ws, const std::string& name, const std::string& ddl) {
    const std::string path = ws.File(name);
    schema::CreateOutsideFile(path, ddl);
    return path;
}

// Makes the SQLite file `name` below the folder with `ddl`.
std::function<std::string(const Workspace&)> SqliteFileOf(std::string name, std::string ddl) {
    return [name = std::move(name), ddl = std::move(ddl)](const Workspace& ws) {
        return SqliteFile(ws, name, ddl);
    };
}

const std::vector<RefusedFile>& RefusedFiles() {
    static const std::vector<RefusedFile> files = {
        {"the application database", tarvelin::kFileIsApplicationDatabase,
         [](const Workspace& ws) { return ws.Database(); }},
        {"the application database by another spelling", tarvelin::kFileIsApplicationDatabase,
         [](const Workspace& ws) { return (ws.Folder() / "sub" / ".." / "app.db").string(); }},
        {"a hard link to the application database", tarvelin::kFileIsApplicationDatabase,
         [](const Workspace& ws) {
             fs::create_hard_link(ws.Database(), ws.File("linked.db"));
             return ws.File("linked.db");
         }},
        {"a symbolic link to the application database", tarvelin::kFileIsApplicationDatabase,
         [](const Workspace& ws) {
             fs::create_symlink(ws.Database(), ws.File("symlinked.db"));
             return ws.File("symlinked.db");
         }},
        {"a file whose table carries a trigger", tarvelin::kFileDefinesCode,
         SqliteFileOf("trigger.db",
                      "CREATE TABLE Pacient_Fisa (CazID TEXT, CNP TEXT); CREATE TABLE "
                      "Kept (CNP TEXT); CREATE TRIGGER Keep AFTER INSERT ON "
                      "Pacient_Fisa BEGIN INSERT INTO Kept VALUES (new.CNP); END;")},
        {"a file whose sheet table is a recursive view", tarvelin::kFileDefinesCode,
         SqliteFileOf("view.db",
                      "CREATE VIEW Pacient_Fisa AS WITH RECURSIVE r(n) AS (SELECT 1 "
                      "UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n AS CazID, "
                      "'X9' AS CodSpital FROM r;")},
        // Code that runs on every read or write, as slowly as it likes (100 MB a row).
        {"a file whose sheet's name is a generated column", ado::kGeneratedColumnText,
         SqliteFileOf("generated.db",
                      "CREATE TABLE Pacient_Fisa (CazID TEXT, CodSpital TEXT, Nume TEXT "
                      "AS (printf('%.*c', 100000000, 'x')));")},
        {"a file whose table has a CHECK constraint", ado::kCheckConstraintText,
         SqliteFileOf("check.db",
                      "CREATE TABLE Pacient_Fisa (CazID TEXT, CNP TEXT CHECK "
                      "(length(printf('%.*c', 100000000, CNP)) > 0));")},
        // No code, but an export into it would report sheets it replaced or dropped.
        {"a file whose sheet's hospital code replaces rows on a conflict", ado::kConflictClauseText,
         SqliteFileOf("conflict.db",
                      "CREATE TABLE Pacient_Fisa (CazID TEXT, CodSpital TEXT UNIQUE ON "
                      "CONFLICT REPLACE, Nume TEXT NOT NULL ON CONFLICT IGNORE);")},
        {"a file whose column's DEFAULT is an expression", ado::kDefaultExpressionText,
         SqliteFileOf("default.db",
                      "CREATE TABLE Pacient_Fisa (CazID TEXT, CNP TEXT DEFAULT "
                      "(randomblob(100000000)));")},
        {"a file with an index on an expression", ado::kExpressionIndexText,
         SqliteFileOf("expression-index.db",
                      "CREATE TABLE Pacient_Fisa (CazID TEXT, CNP TEXT); CREATE INDEX "
                      "Slow ON Pacient_Fisa (length(printf('%.*c', 100000000, CNP)));")},
        {"a file with an index with a WHERE clause", ado::kPartialIndexText,
         SqliteFileOf("partial-index.db",
                      "CREATE TABLE Pacient_Fisa (CazID TEXT, CNP TEXT); CREATE INDEX "
                      "Some ON Pacient_Fisa (CNP) WHERE length(printf('%.*c', "
                      "100000000, CNP)) > 0;")},
        {"a FIFO", tarvelin::kFileNotRegular,
         [](const Workspace& ws) {
             test_support::MakeFifo(ws.File("fifo.db"));
             return ws.File("fifo.db");
         }},
        {"a socket", tarvelin::kFileNotRegular,
         [](const Workspace& ws) {
             test_support::MakeSocket(ws.File("socket.db"));
             return ws.File("socket.db");
         }},
        {"a symbolic link to a device", tarvelin::kFileNotRegular,
         [](const Workspace& ws) {
             fs::create_symlink("/dev/null", ws.File("device.db"));
             return ws.File("device.db");
         }},
    };
    return files;
}

// A workgroup file spoiled in place (the statements of `spoil` run on it), which no run may
// take, and the refusal of the run's connection: 0x80040001 and `cause` for code in its
// schema, the wrong-password refusal for a hash it does not compute (`code` false).
struct RefusedWorkgroup {
    std::string label;
    bool code;
    std::string cause;
    std::vector<std::string> spoil;
};

// The workspace's accounts: its own and the system's, with their passwords.
std::vector<std::pair<std::string, std::string>> WorkspaceAccounts() {
    const auto& settings = automation::Settings::Get();
    return {{"pulvesto", "pulvesto"},
            {settings.WorkgroupDefaultAccount(), settings.WorkgroupDefaultPassword()},
            {settings.WorkgroupExportAccount(), settings.WorkgroupExportPassword()}};
}

// Each account's hash made again with one pass more than the interactive limits, of its
// own password: computed, each would pass.
std::vector<std::string> CostlierHashes() {
    std::vector<std::string> sql;
    for (const auto& [name, password] : WorkspaceAccounts()) {
        char out[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str_alg(out, password.data(), password.size(),
                                  crypto_pwhash_OPSLIMIT_INTERACTIVE + 1,
                                  crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
            ADD_FAILURE() << "no hash";
        sql.push_back("UPDATE Accounts SET PasswordHash = " + ado::QuoteText(out, '\'') +
                      " WHERE Name = " + ado::QuoteText(name, '\''));
    }
    return sql;
}

const std::vector<RefusedWorkgroup>& RefusedWorkgroups() {
    static const std::vector<RefusedWorkgroup> files = {
        // A view that would read the accounts as they are (an endless one hangs each run).
        {"the accounts a view over them",
         true,
         "Fisierul workgroup ales contine declansatoare sau vederi si nu poate fi folosit!",
         {"ALTER TABLE Accounts RENAME TO Kept", "CREATE VIEW Accounts AS SELECT * FROM Kept"}},
        // Were it computed, 100 MB for each account read.
        {"the hash a generated column",
         true,
         "Fisierul workgroup ales contine coloane generate si nu poate fi folosit!",
         {"ALTER TABLE Accounts RENAME TO Kept",
          "CREATE TABLE Accounts (Name TEXT COLLATE NOCASE, Stored TEXT, PasswordHash TEXT AS "
          "(Stored || substr(printf('%.*c', 100000000, 'x'), 1, 0)))",
          "INSERT INTO Accounts (Name, Stored) SELECT Name, PasswordHash FROM Kept"}},
        {"hashes costlier than the interactive limits", false, std::string(ado::texts::kBadAccount),
         CostlierHashes()},
    };
    return files;
}

// Writes to a FIFO, once a second, whatever a reader that opened it waits for: should a run
// open the FIFO after all, it reads that and goes on, and the test fails instead of
// waiting for ever.
class FifoFeeder {
  public:
    explicit FifoFeeder(std::string path)
        : thread_([this, path = std::move(path)] {
              std::unique_lock<std::mutex> lock(mutex_);
              while (!done_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
                  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd < 0) continue;  // no reader: nothing waits on it
                  const std::string bytes(4096, 'x');
                  if (::write(fd, bytes.data(), bytes.size()) < 0) {
                  }
                  ::close(fd);
              }
          }) {}
    ~FifoFeeder() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

// Every run that takes a caller's file refuses the application database (under any name),
// a file that would run its own code, and what is no regular file (without waiting on it),
// before anything is read or written, through its own failure path.
TEST(HostileInputTest, EveryRunRefusesTheApplicationDatabaseAndFilesThatRunCode) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    fs::create_directory(folder.Path() / "sub");
    auto login = ws.LogIn();
    ReceivingHospital();
    for (const RefusedFile& file : RefusedFiles()) {
        const std::string path = file.make(ws);
        std::optional<FifoFeeder> feeder;
        if (fs::is_fifo(path)) feeder.emplace(path);
        for (const CallerFileRun& run : CallerFileRuns()) {
            SCOPED_TRACE(run.name + " <- " + file.label);
            const Fingerprint before(ws.Database(), folder.Path());
            try {
                run.run(ws, path);
                ADD_FAILURE() << "not refused";
            } catch (const automation::AutomationError& e) {
                EXPECT_EQ(e.Number(), automation::errors::kBusiness);
                EXPECT_EQ(e.Description(), run.description(std::string(file.cause)));
            }
            const Fingerprint after(ws.Database(), folder.Path());
            EXPECT_TRUE(after.Since(before).empty());
        }
        // The links and files made for the case go; the application database stays.
        if (fs::is_symlink(path) || fs::weakly_canonical(path) != fs::canonical(ws.Database()))
            fs::remove(path);
    }
}

// The workgroup file named with a caller's file is checked as a caller's file: whatever
// its accounts, one whose schema defines code is refused before an account is read, and a
// hash costlier than the limits the system writes is not computed but refused as a wrong
// password; each run refuses it through its own failure path, as the login does, and
// nothing changes. The day-case internal import and the take-over report a fixed text of
// their nomenclature step for any failure of their open; the day-case search list reads
// neither file.
TEST(HostileInputTest, EveryRunAndTheLoginRefuseAWorkgroupFileThatRunsCode) {
    test_support::TempFolder folder;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    auto login = ws.LogIn();
    ReceivingHospital();
    for (const CallerFileRun& run : CallerFileRuns())
        if (run.valid) run.valid(ws.File(run.name + ".db"));
    const std::string genuine = ws.File("genuine.mdw");
    fs::copy_file(ws.Workgroup(), genuine);
    const std::set<std::string> fixedText = {"ImportInternSZ.ExecutaImport",
                                             "ImportDravel.ExecutaImport"};
    for (const RefusedWorkgroup& file : RefusedWorkgroups()) {
        {
            ado::Connection spoiler;
            ado::ConnectionOptions options;
            options.dataSource = ws.Workgroup();
            spoiler.Open(options);
            for (const std::string& sql : file.spoil) spoiler.ExecuteNative(sql);
        }
        for (const CallerFileRun& run : CallerFileRuns()) {
            if (!run.valid) continue;
            SCOPED_TRACE(run.name + " <- " + file.label);
            const Fingerprint before(ws.Database(), folder.Path());
            try {
                run.run(ws, ws.File(run.name + ".db"));
                ADD_FAILURE() << "not refused";
            } catch (const automation::AutomationError& e) {
                if (file.code) {
                    EXPECT_EQ(e.Number(), automation::errors::kBusiness);
                }
                if (!fixedText.count(run.name)) {
                    EXPECT_EQ(e.Description(), run.description(file.cause));
                }
            }
            EXPECT_TRUE(Fingerprint(ws.Database(), folder.Path()).Since(before).empty());
        }
        SCOPED_TRACE("the login <- " + file.label);
        try {
            ws.LogIn();
            ADD_FAILURE() << "not refused";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.Number(), file.code ? automation::errors::kBusiness
                                            : automation::errors::kProviderError);
            if (file.code) {
                EXPECT_EQ(e.Description(), file.cause);
            }
        }
        fs::copy_file(genuine, ws.Workgroup(), fs::copy_options::overwrite_existing);
        login = ws.LogIn();
    }
}

// A file the runs may not read is refused with the provider's sentence for it, never as one
// of an unknown format. The day-case internal import and the take-over report a fixed text
// of their nomenclature step for any failure of their open; the day-case search list does
// not read the file.
TEST(HostileInputTest, EveryRunRefusesAFileItMayNotRead) {
    test_support::TempFolder folder;
    fs::permissions(folder.Path(), fs::perms(0711));  // reachable by an unprivileged user
    const Workspace ws = Workspace::CreateIn(folder.Path());
    auto login = ws.LogIn();
    ReceivingHospital();
    const std::string path = SqliteFile(ws, "locked.db", "CREATE TABLE Pacient_Fisa (CazID TEXT);");
    fs::permissions(path, fs::perms::none);
    const std::string cause =
        "The database engine cannot open the file '" + path +
        "'. It is already opened exclusively by another user, or you need permission to view "
        "its data.";
    const std::set<std::string> fixedText = {"ImportInternSZ.ExecutaImport",
                                             "ImportDravel.ExecutaImport"};
    for (const CallerFileRun& run : CallerFileRuns()) {
        if (run.name == "FSZSearch.LoadList") continue;
        SCOPED_TRACE(run.name);
        const Fingerprint before(ws.Database(), folder.Path());
        std::string description = "not refused";
        {
            test_support::ScopedUnprivileged unprivileged;
            if (!test_support::ScopedUnprivileged::Binding(path))
                GTEST_SKIP() << "this process reads a file whatever its mode";
            try {
                run.run(ws, path);
            } catch (const automation::AutomationError& e) {
                description = e.Description();
            }
        }
        if (fixedText.count(run.name)) {
            EXPECT_NE(description, "not refused");
        } else {
            EXPECT_EQ(description, run.description(cause));
        }
        EXPECT_TRUE(Fingerprint(ws.Database(), folder.Path()).Since(before).empty());
    }
}

// Another process changes a caller's file in place right after a run's connection checked
// it (a view added, through the data layer's testing hook): the statement the run prepares
// next on the file finds it and is refused before anything runs on the changed schema,
// through the run's own failure path (the day-case internal import and the take-over give
// their step's fixed text), and nothing changes.
TEST(HostileInputTest, EveryRunRefusesAFileWhoseSchemaChangesAfterTheCheck) {
    test_support::TempFolder folder, files;
    const Workspace ws = Workspace::CreateIn(folder.Path());
    auto login = ws.LogIn();
    ReceivingHospital();
    const std::set<std::string> fixedText = {"ImportInternSZ.ExecutaImport",
                                             "ImportDravel.ExecutaImport"};
    for (const CallerFileRun& run : CallerFileRuns()) {
        if (!run.valid) continue;
        SCOPED_TRACE(run.name);
        const std::string path = files.File(run.name + ".db");
        run.valid(path);
        bool changed = false;
        ado::AfterCallerFileCheckForTesting([&](const std::string& checked) {
            if (changed || checked != path) return;
            changed = true;
            ado::Connection other;
            ado::ConnectionOptions options;
            options.dataSource = path;
            other.Open(options);
            other.ExecuteNative("CREATE VIEW Added AS SELECT 1 AS x");
        });
        const Fingerprint before(ws.Database(), folder.Path());
        try {
            run.run(ws, path);
            ADD_FAILURE() << "not refused";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.Number(), automation::errors::kBusiness);
            if (!fixedText.count(run.name)) {
                EXPECT_NE(e.Description().find(tarvelin::kFileDefinesCode), std::string::npos)
                    << e.Description();
            }
        }
        ado::AfterCallerFileCheckForTesting(nullptr);
        EXPECT_TRUE(changed);
        EXPECT_TRUE(Fingerprint(ws.Database(), folder.Path()).Since(before).empty());
    }
}

// The take-over reads the caller's file through a connection of its own for the
// nomenclatures, then attaches it to the application's connection in each sheet pass,
// after the pass's BeginTrans (which detaches outside files). A link changed after the
// check to lead to a file whose sheet table is a view is refused at the attach that would
// read it, the attach again of the second pass too, and the run changes nothing.
TEST(HostileInputTest, TheTakeOverRefusesAViewPutUnderTheNameBeforeAnAttach) {
    const std::vector<std::pair<std::string, std::string>> passes = {{"FOCG", "Pacient_Fisa"},
                                                                     {"FSZ", "Pacient_Fisa___SZ"}};
    for (const auto& pass : passes) {
        const std::string& kind = pass.first;
        const std::string& table = pass.second;
        SCOPED_TRACE(kind);
        test_support::TempFolder folder;
        const Workspace ws = Workspace::CreateIn(folder.Path());
        auto login = ws.LogIn();
        const std::string clean = ws.File("clean.db"), view = ws.File("view.db");
        const std::string link = ws.File("Tarvelin.mdb");
        takeover_test::EarlierDatabase(clean, false).Close();
        takeover_test::EarlierDatabase viewFile(view, false);
        viewFile.Exec("ALTER TABLE " + table + " RENAME TO Hidden");
        viewFile.Exec("CREATE VIEW " + table + " AS SELECT * FROM Hidden");
        viewFile.Close();
        PointLink(link, clean);
        const Fingerprint before(ws.Database(), folder.Path());

        tarvelin::ImportDravel takeOver;
        takeOver.Fisier(link);
        takeOver.MyFisierMdwAccess(ws.Workgroup());
        const std::string passStart = "Start eliminare documente " + kind + " ";
        takeOver.MesajImportFOCG.Subscribe([&](const std::string& message) {
            if (message.rfind(passStart, 0) == 0) PointLink(link, view);
        });
        try {
            takeOver.ExecutaImport(true, true);
            ADD_FAILURE() << "not refused";
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.Number(), automation::errors::kBusiness);
            EXPECT_NE(e.Description().find(tarvelin::kFileDefinesCode), std::string::npos)
                << e.Description();
        }
        EXPECT_TRUE(Fingerprint(ws.Database(), folder.Path()).Since(before).empty());
    }
}

}  // namespace reliability
}  // namespace reliability
