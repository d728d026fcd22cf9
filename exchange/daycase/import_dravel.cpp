/*
 * Implements ImportDravel's take-over of an earlier database into the application database in up
 * to three passes. The first pass reads the nomenclatures through the object's own source_
 * connection and adds only the hospitals, wards and doctors that are missing. The sheet passes
 * then run prepared INSERT statements on the SharedConnection, whose Jet copy is narrowed to the
 * needed tables by a scoped JetTablesScope. RunSheetPass keys each sheet pass on the highest keys
 * that exist before the insert, so that rows and date clean-up touch only newly inserted records.
 * ExecutaImport records the last pass it started, so that a failure is raised with that pass's
 * text.
 */
#include "exchange/daycase/import_dravel.h"

#include <map>
#include <string_view>
#include <vector>

#include "core/caller_file.h"
#include "core/global_bl.h"
#include "core/outside_file_connection_string.h"
#include "exchange/common/exchange_file.h"
#include "exchange/common/row_walk.h"
#include "exchange/common/staged_failure.h"
#include "exchange/daycase/import_dravel_statements.h"
#include "platform/ado/quoted_text.h"
#include "platform/ado/recordset.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/settings.h"

namespace tarvelin {

namespace {

using automation::Variant;
namespace aerr = automation::errors;

// Separates the two lines of the nomenclature failure text.
constexpr const char* kCrLf = "\r\n";

// The tables of the earlier database each pass reads (a genuine Jet file is copied with
// these only).
const std::vector<std::string> kNomenclatureTables = {"Lista_Spitale___Filtrat", "Lista_Spitale",
                                                      "Lista_Sectii___Filtrat", "Lista_Medici"};
// Added to the Jet table list only when the inpatient (FOCG) pass is requested.
const std::vector<std::string> kInpatientTables = {
    "Lista_CoduriDRG", "Pacient_Fisa", "Pacient_Proceduri", "Pacient_DiagnosticeSecundare",
    "Pacient_Sectii"};
// Added to the Jet table list only when the day-case (FSZ) pass is requested.
const std::vector<std::string> kDayCaseTables = {
    "Pacient_Fisa___SZ",      "Pacient_DiagnosticeSecundare___SZ", "Pacient_Vizite___SZ",
    "Pacient_Proceduri___SZ", "Pacient_AnalizeLaborator___SZ",     "Pacient_TipServicii___SZ"};

// Maps the stage that ExecutaImport last set to its failure text. Stage 1 also covers the
// CheckCallerFile check before the nomenclatures. Any other number gives an empty text.
std::string StageText(int stage) {
    switch (stage) {
        case 1:
            return "Eroare la preluarea nomenclatoarelor.";
        case 2:
            return "Eroare la preluarea datelor specifice documentelor FOCG.";
        case 3:
            return "Eroare la preluarea datelor specifice documentelor FSZ.";
    }
    return "";
}

// A filter text's value: a text quoted, a number as its digits (Null leaves the clause
// without a value, which the filter refuses).
std::string Quoted(const Variant& v) {
    // A Null value reaches QuoteText as an empty text, so the filter gets an empty quoted value
    // rather than a missing one.
    return ado::QuoteText(v.IsNull() ? std::string() : v.ToString(), '\'');
}
std::string Number(const Variant& v) {
    // The value goes through ToLong. Null gives nothing, so "IdSpital=" would be left without a
    // value and the filter refuses it.
    return v.IsNull() ? std::string() : std::to_string(v.ToLong());
}

// While it lives, a genuine Jet file at `path` is copied by the connection with these
// tables only; afterwards the connection copies every table again (and drops the copy).
class JetTablesScope {
  public:
    // Narrows the connection's Jet copy as soon as the scope object is constructed, so every
    // statement run while it lives sees only `tables`.
    JetTablesScope(std::shared_ptr<ado::Connection> c, std::string path,
                   std::vector<std::string> tables)
        : c_(std::move(c)), path_(std::move(path)) {
        c_->JetTables(path_, std::move(tables));
    }
    // The empty list restores the full copy. Errors are swallowed because this destructor also
    // runs during unwinding out of ExecutaImport's try block, before its catch handler.
    ~JetTablesScope() {
        try {
            c_->JetTables(path_, {});
        } catch (...) {
            // The connection keeps the narrower list: a later reader fails clearly.
        }
    }
    // Copying is deleted so that exactly one destructor resets the list.
    JetTablesScope(const JetTablesScope&) = delete;
    JetTablesScope& operator=(const JetTablesScope&) = delete;

  private:
    std::shared_ptr<ado::Connection> c_;
    std::string path_;
};

// Makes Null each date of `columns` that no date function takes, in the rows of `table`
// whose `markColumn` is above `mark`: found in one read, then written by `key`.
void ClearDatesOutOfRange(const std::shared_ptr<ado::Connection>& c, const std::string& table,
                          const std::string& key, const std::vector<std::string>& columns,
                          const std::string& markColumn, const Variant& mark) {
    // The key is selected first, so the entry i of `columns` is field i+1. For example, the key
    // IdPacientVizita with the columns {DataVizita} and the mark column IdPacientVizita gives
    // "SELECT IdPacientVizita, DataVizita FROM Pacient_Vizite___SZ WHERE IdPacientVizita>?".
    std::string select = "SELECT " + key;
    for (const std::string& column : columns) select += ", " + column;
    select += " FROM " + table + " WHERE " + markColumn + ">?";
    // One entry per bad cell, so a row with two bad dates gives two UPDATEs, each clearing one
    // column.
    std::vector<std::pair<size_t, Variant>> outside;  // column, row key
    ado::Recordset rs;
    // The mark is the only parameter. The table and column names are spliced into the text.
    rs.Open(select, c, ado::adOpenForwardOnly, ado::adLockReadOnly, {mark});
    for (; !rs.Eof(); rs.MoveNext())
        for (size_t i = 0; i < columns.size(); ++i) {
            if (automation::IsDateOutOfRange(rs.Fields(static_cast<int32_t>(i + 1)).Value()))
                outside.emplace_back(i, rs.Fields(0).Value());
        }
    // The read is closed before any UPDATE runs, so the updates never write while the forward-only
    // recordset is open.
    rs.Close();
    for (const auto& [i, row] : outside)
        c->Execute("UPDATE " + table + " SET " + columns[i] + "=Null WHERE " + key + "=?", {row});
}

}  // namespace

// Each step of the prepared query counts one left-out sheet and appends its NFO. Sheets 12 and 15
// give "2 (NFO 12, 15)". A Null NFO adds an empty entry between the separators.
void ImportDravel::ReportSheetsWithoutCaseId(ado::Connection& shared, const std::string& kind,
                                             const std::string& numbers) {
    ado::Statement st = shared.Prepare(numbers);
    int32_t n = 0;
    std::string list;
    for (; st.Step(); ++n) {
        const Variant NFO = st.Value(0);
        list += (n ? ", " : "") + (NFO.IsNull() ? std::string() : NFO.ToString());
    }
    // When the query returns no rows, no message is raised.
    if (n > 0)
        MesajImportFOCG("Documente " + kind + " fara identificator de caz (CazID), nepreluate: " +
                        std::to_string(n) + " (NFO " + list + ").");
}

// The source connection is created closed. TakeOverNomenclatures opens it, and the destructor
// closes it.
ImportDravel::ImportDravel() : source_(std::make_shared<ado::Connection>()) {
    Clear();
}

ImportDravel::~ImportDravel() {
    try {
        // Only an open connection is closed, so an object that never ran a take-over ends without
        // calling Close.
        if (source_->State() != ado::adStateClosed) source_->Close();
    } catch (...) {
        // The end of the object ignores every error.
    }
}

void ImportDravel::Clear() {
    Fisier_.clear();
    MyFisierMdwAccess_.clear();
    User_.clear();
    Parola_.clear();
    SuprascrieUser_ = false;
    SuprascrieMedic_ = false;
    SuprascrieSectie_ = false;
    SuprascrieFOCG_ = false;
}

// The nomenclature pass commits on its own before the sheet passes start. If a later pass fails,
// the nomenclatures stay committed.
bool ImportDravel::ExecutaImport(bool pPreiauFOCG, bool pPreiauFSZ) {
    // The stage starts at 1 so that a failure in CheckCallerFile or in the nomenclatures is
    // reported with the nomenclature text.
    int stage = 1;
    try {
        // Read through its own connection, and attached to the application's by the sheet passes.
        CheckCallerFile(Fisier_, {*source_, *SharedConnection()});
        TakeOverNomenclatures();
        // The nomenclature tables are always in the list, whichever sheet passes are requested.
        std::vector<std::string> tables = kNomenclatureTables;
        if (pPreiauFOCG)
            tables.insert(tables.end(), kInpatientTables.begin(), kInpatientTables.end());
        if (pPreiauFSZ) tables.insert(tables.end(), kDayCaseTables.begin(), kDayCaseTables.end());
        // The scope lives only inside the try block. On a throw, the Jet list is restored before
        // RaiseStagedFailure runs on the same connection.
        JetTablesScope jetTables(SharedConnection(), Fisier_, tables);
        if (pPreiauFOCG) {
            // The stage is set before each pass starts, so a failure is reported with the text of
            // the pass that failed.
            stage = 2;
            TakeOverInpatientSheets();
        }
        if (pPreiauFSZ) {
            stage = 3;
            TakeOverDayCaseSheets();
        }
        return true;
    } catch (...) {
        RaiseStagedFailure(StageText(stage), kNothingImported, *SharedConnection());
    }
}

// Reads three source recordsets and writes through three target recordsets in one transaction on
// the shared connection. Each source row is looked up in its target by Filter and added only when
// the filter finds nothing.
void ImportDravel::TakeOverNomenclatures() {
    const auto shared = SharedConnection();
    ado::Recordset sourceHospitals, sourceWards, sourceDoctors;
    ado::Recordset hospitals, wards, doctors;
    bool began = false;
    try {
        const auto& settings = automation::Settings::Get();
        // The source connection's Jet copy is limited to the nomenclature tables before the file
        // is opened.
        source_->JetTables(Fisier_, kNomenclatureTables);
        OpenExchangeFile(*source_,
                         OutsideFileConnectionString(Fisier_, MyFisierMdwAccess_,
                                                     settings.WorkgroupDefaultAccount(),
                                                     settings.WorkgroupDefaultPassword()),
                         MyFisierMdwAccess_);
        // A keyset cursor lets the wards be counted and rewound for each hospital. The doctors are
        // read once, forward-only.
        sourceHospitals.Open(
            "Select a.CodSpital, b.DenSpital, b.IdJudet, False As IsPublic, a.NumarPaturi, "
            "a.Implicit From Lista_Spitale___Filtrat a Inner Join Lista_Spitale b On "
            "a.CodSpital=b.CodSpital",
            source_, ado::adOpenKeyset, ado::adLockReadOnly);
        sourceWards.Open(
            "Select b.CodSpital, a.CodSectie, a.NumarSectie, a.IdTipFinantareSectie, a.Implicit, "
            "a.IdTIpSectie From Lista_Sectii___Filtrat a Inner Join Lista_Spitale___Filtrat b On "
            "a.IdSpital=b.IdSpital",
            source_, ado::adOpenKeyset, ado::adLockReadOnly);
        sourceDoctors.Open("Select a.DenMedic, a.CodParafa, a.IdSpecialitate From Lista_Medici a",
                           source_, ado::adOpenForwardOnly, ado::adLockReadOnly);
        // Dynamic, optimistic cursors allow both Filter and AddNew on the target tables.
        hospitals.Open(
            "Select IdSpital, CodSpital, DenSpital, IdJudet, IsPublic, NumarPaturi, Implicit From "
            "Lista_Spitale___Filtrat",
            shared, ado::adOpenDynamic, ado::adLockOptimistic);
        wards.Open(
            "Select IdSpital, CodSectie, NumarSectie, IdTipFinantareSectie, Implicit, IdTipSectie "
            "From Lista_Sectii___Filtrat",
            shared, ado::adOpenDynamic, ado::adLockOptimistic);
        doctors.Open("Select DenMedic, CodParafa, IdSpecialitate From Lista_Medici", shared,
                     ado::adOpenDynamic, ado::adLockOptimistic);

        // The transaction starts only after every recordset has opened. `began` tells the handler
        // whether there is anything to roll back.
        shared->BeginTrans();
        began = true;
        for (; !sourceHospitals.Eof(); sourceHospitals.MoveNext()) {
            const Variant code = sourceHospitals.Fields("CodSpital").Value();
            // The hospitals are matched by CodSpital only. An existing hospital is left as it is.
            hospitals.Filter(Variant("CodSpital=" + Quoted(code)));
            if (hospitals.Eof()) {
                hospitals.AddNew();
                hospitals.Fields("CodSpital") = code;
                hospitals.Fields("DenSpital") = sourceHospitals.Fields("DenSpital").Value();
                hospitals.Fields("IdJudet") = sourceHospitals.Fields("IdJudet").Value();
                // The source query selects a literal False, so ToLong gives 0 and every added
                // hospital is written as not public.
                hospitals.Fields("IsPublic") =
                    Variant(sourceHospitals.Fields("IsPublic").Value().ToLong() != 0);
                hospitals.Fields("NumarPaturi") = sourceHospitals.Fields("NumarPaturi").Value();
                hospitals.Fields("Implicit") = sourceHospitals.Fields("Implicit").Value();
                hospitals.Update();
            }
            // After Update, the current record is the new row. Otherwise it is the filtered match.
            // Either way, IdSpital is the local key the wards need.
            const Variant idSpital = hospitals.Fields("IdSpital").Value();
            // An earlier database without wards has no ward to scan.
            if (sourceWards.RecordCount() == 0) continue;
            // Every source ward is scanned for each hospital and matched by CodSpital as text. The
            // join has already limited the wards to the filtered hospitals.
            for (sourceWards.MoveFirst(); !sourceWards.Eof(); sourceWards.MoveNext()) {
                if (sourceWards.Fields("CodSpital").Value().ToString() != code.ToString()) continue;
                const Variant codSectie = sourceWards.Fields("CodSectie").Value();
                const Variant numar = sourceWards.Fields("NumarSectie").Value();
                // A ward counts as existing only when the hospital, the code and the number all
                // match. For example: "IdSpital=7 And CodSectie='A1' And NumarSectie=2".
                wards.Filter(Variant("IdSpital=" + Number(idSpital) + " And CodSectie=" +
                                     Quoted(codSectie) + " And NumarSectie=" + Number(numar)));
                if (!wards.Eof()) continue;
                wards.AddNew();
                wards.Fields("IdSpital") = idSpital;
                wards.Fields("CodSectie") = codSectie;
                wards.Fields("NumarSectie") = numar;
                wards.Fields("IdTipFinantareSectie") =
                    sourceWards.Fields("IdTipFinantareSectie").Value();
                wards.Fields("Implicit") = sourceWards.Fields("Implicit").Value();
                wards.Fields("IdTipSectie") = sourceWards.Fields("IdTipSectie").Value();
                wards.Update();
            }
        }
        wards.Close();
        sourceWards.Close();
        hospitals.Close();
        sourceHospitals.Close();
        // The doctors are matched by CodParafa only, independently of any hospital.
        for (; !sourceDoctors.Eof(); sourceDoctors.MoveNext()) {
            const Variant code = sourceDoctors.Fields("CodParafa").Value();
            doctors.Filter(Variant("CodParafa=" + Quoted(code)));
            if (!doctors.Eof()) continue;
            doctors.AddNew();
            doctors.Fields("DenMedic") = sourceDoctors.Fields("DenMedic").Value();
            doctors.Fields("CodParafa") = code;
            doctors.Fields("IdSpecialitate") = sourceDoctors.Fields("IdSpecialitate").Value();
            doctors.Update();
        }
        doctors.Close();
        sourceDoctors.Close();
        shared->CommitTrans();
    } catch (...) {
        // The rollback is attempted only when BeginTrans has run.
        if (began) RollbackQuietly(*shared);
        // A pending AddNew on a target recordset is cancelled before closing, so Close does not
        // meet an unfinished new row. Errors here are ignored so that cleanup goes on.
        for (ado::Recordset* rs : {&hospitals, &wards, &doctors}) {
            try {
                if (rs->State() != ado::adStateClosed && !rs->Eof() &&
                    rs->EditMode() == ado::adEditAdd)
                    rs->CancelUpdate();
            } catch (...) {
            }
        }
        for (ado::Recordset* rs :
             {&sourceHospitals, &sourceWards, &sourceDoctors, &hospitals, &wards, &doctors}) {
            try {
                if (rs->State() != ado::adStateClosed) rs->Close();
            } catch (...) {
            }
        }
        // The original error is replaced by one business error, whose text NoteTransactionEnded
        // builds with the state of the shared transaction.
        automation::RaiseError(
            aerr::kBusiness,
            NoteTransactionEnded(
                *shared, std::string("Eroare la preluare nomenclatoare!") + kCrLf +
                             "Preluarea de date din versiuni anterioare se face din fisierul de "
                             "tip Tarvelin.mdb, si nu din fisiere de tip Export cu criptare sau "
                             "intern"));
    }
}

void ImportDravel::TakeOverInpatientSheets() {
    // The statements are built for the file in Fisier_. All three row tables take the sheets'
    // mark, so rows go only to sheets inserted in this pass.
    const InpatientTakeOverStatements s = InpatientTakeOver(Fisier_);
    const Mark sheets{"Pacient_Fisa", "IdPacientFisa"};
    RunSheetPass(
        "FOCG", s.deleteSheets, {"Pacient_Fisa", &s.sheets, nullptr}, s.withoutCaseId,
        {{"Pacient_Proceduri", &s.procedures, &sheets},
         {"Pacient_DiagnosticeSecundare", &s.diagnoses, &sheets},
         {"Pacient_Sectii", &s.stays, &sheets}},
        {{"Pacient_Fisa",
          "IdPacientFisa",
          {"DataInternare", "DataExternare", "DataNastere", "DataICP", "DataOperare"},
          &sheets},
         {"Pacient_Sectii", "IdPacientSectie", {"DataInternare", "DataExternare"}, &sheets}});
}

void ImportDravel::TakeOverDayCaseSheets() {
    // Procedures, analyses and services take the visits' mark. The diagnoses and the visits take
    // the sheets' mark.
    const DayCaseTakeOverStatements s = DayCaseTakeOver(Fisier_);
    const Mark sheets{"Pacient_Fisa___SZ", "IdPacientFisa"};
    const Mark visits{"Pacient_Vizite___SZ", "IdPacientVizita"};
    // The visits go in before their rows, which are attached to them.
    RunSheetPass("FSZ", s.deleteSheets, {"Pacient_Fisa___SZ", &s.sheets, nullptr}, s.withoutCaseId,
                 {{"Pacient_DiagnosticeSecundare___SZ", &s.diagnoses, &sheets},
                  {"Pacient_Vizite___SZ", &s.visits, &sheets},
                  {"Pacient_Proceduri___SZ", &s.procedures, &visits},
                  {"Pacient_AnalizeLaborator___SZ", &s.analyses, &visits},
                  {"Pacient_TipServicii___SZ", &s.services, &visits}},
                 {{"Pacient_Fisa___SZ",
                   "IdPacientFisa",
                   {"DataDeschidereFisa", "DataInchidereFisa", "DataNastere", "DataOperare"},
                   &sheets},
                  {"Pacient_Vizite___SZ", "IdPacientVizita", {"DataVizita"}, &visits}});
}

// The transaction spans the delete, so the locally replaced sheets come back if any later step
// fails.
void ImportDravel::RunSheetPass(const std::string& kind, const std::string& deleteSheets,
                                const Insert& sheets, const std::string& withoutCaseId,
                                const std::vector<Insert>& rows, const std::vector<Dates>& dates) {
    const auto shared = SharedConnection();
    shared->BeginTrans();
    try {
        MesajImportFOCG("Start eliminare documente " + kind +
                        " din baza in vederea suprascrierii - daca este cazul...");
        shared->Execute(deleteSheets);
        MesajImportFOCG("Finalizare eliminare documente " + kind +
                        " din baza in vederea suprascrierii - daca este cazul...");
        // The rows go only to the sheets (visits) inserted here: those above these keys.
        std::map<const Mark*, Variant> marks;
        std::vector<const Mark*> marked;
        for (const Insert& r : rows) marked.push_back(r.mark);
        for (const Dates& d : dates) marked.push_back(d.mark);
        // Each distinct Mark is read once, after the delete and before any insert. If the highest
        // IdPacientFisa is 120, the rows are bound to 120, and the date clean-up looks at
        // IdPacientFisa>120.
        for (const Mark* m : marked)
            if (!marks.count(m))
                marks[m] = static_cast<double>(HighestKey(*shared, m->table, m->key));
        // nF is the number of sheets inserted. It is repeated at the end of every row message in
        // this pass.
        const int32_t nF = shared->Execute(*sheets.statement);
        const std::string documents = ". (" + std::to_string(nF) + " documente " + kind + ")";
        MesajImportFOCG("Tabela " + sheets.table +
                        " transferata cu succes. Inregistrari noi preluate " + std::to_string(nF) +
                        documents);
        // This report runs after the sheet insert and before the row inserts.
        ReportSheetsWithoutCaseId(*shared, kind, withoutCaseId);
        for (const Insert& r : rows) {
            // Each row statement takes its mark's value as its only parameter.
            const int32_t n = shared->Execute(*r.statement, {marks[r.mark]});
            MesajImportFOCG("Tabela " + r.table +
                            " transferata cu succes. Inregistrari noi "
                            "preluate " +
                            std::to_string(n) + documents);
        }
        // After the rows, which find their visits by the date as the earlier database has it.
        for (const Dates& d : dates)
            ClearDatesOutOfRange(shared, d.table, d.key, d.columns, d.mark->key, marks[d.mark]);
        shared->CommitTrans();
    } catch (...) {
        // The rollback comes before the rethrow, so that ExecutaImport reports the failure against
        // a shared connection with no open transaction from this pass.
        RollbackQuietly(*shared);
        throw;
    }
}

}  // namespace tarvelin
