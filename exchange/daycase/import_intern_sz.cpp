#include "exchange/daycase/import_intern_sz.h"

#include <utility>
#include <vector>

#include "core/caller_file.h"
#include "core/error_handler.h"
#include "core/global_bl.h"
#include "core/transaction_scope.h"
#include "exchange/common/code_lookup.h"
#include "exchange/common/column_value.h"
#include "exchange/common/exchange_file.h"
#include "exchange/common/import_checks.h"
#include "exchange/common/imported_row.h"
#include "exchange/common/nomenclature_merge.h"
#include "exchange/common/source_selection.h"
#include "exchange/common/staged_failure.h"
#include "exchange/daycase/daycase_columns.h"
#include "exchange/daycase/daycase_exchange_file.h"
#include "exchange/daycase/daycase_file_reader.h"
#include "platform/ado/statement.h"
#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

using automation::Variant;
namespace aerr = automation::errors;

enum class Stage { Intake, SourceTables, DestinationTables };

const char* StageText(Stage stage) {
    switch (stage) {
        case Stage::Intake:
            return "Eroare la deschiderea conexiunii pe fisierul sursa si preluarea "
                   "nomenclatoarelor.";
        case Stage::SourceTables:
            return "Eroare la pregatirea tabelelor din fisierul sursa.";
        case Stage::DestinationTables:
            return "Eroare la pregatirea tabelelor din baza de date pentru operatia de import. ";
    }
    return "";
}

void Wipe(std::string& secret) {
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

// Runs a prepared statement once with `params`; answers the first column of its first row
// (Empty when it gives none).
Variant Run(ado::Statement& st, const std::vector<Variant>& params) {
    st.Reset();
    st.BindAll(params);
    Variant first;
    if (st.Step()) first = st.Value(0);
    st.Reset();
    return first;
}

// The local rows of the internal file's sheets, their diagnoses and visits, and the visits'
// analyses, procedures and services.
struct LocalRows {
    ImportedRow sheet{DaycaseSheetColumns(), "Pacient_Fisa___SZ"};
    ImportedRow diagnosis{DaycaseDiagnosisColumns(), "Pacient_DiagnosticeSecundare___SZ",
                          "IdPacientFisa"};
    ImportedRow visit{DaycaseVisitColumns(), "Pacient_Vizite___SZ", "IdPacientFisa"};
    ImportedRow analysis{DaycaseAnalysisColumns(), "Pacient_AnalizeLaborator___SZ",
                         "IdPacientVizita"};
    ImportedRow procedure{DaycaseProcedureColumns(), "Pacient_Proceduri___SZ", "IdPacientVizita"};
    ImportedRow service{DaycaseServiceColumns(), "Pacient_TipServicii___SZ", "IdPacientVizita"};
};

const LocalRows& Local() {
    static const LocalRows rows;
    return rows;
}

// Moves the file to its next sheet. The file is read as the import goes: one that cannot
// be read further (damaged after the sheets read so far) ends the import as the source
// stage does; the sheets imported before it stay.
bool NextSheet(DaycaseFileReader& reader) {
    try {
        return reader.NextSheet();
    } catch (...) {
        RaiseStagedFailure(StageText(Stage::SourceTables), kNothingImported);
    }
}

}  // namespace

// The statements of the application database that the sheets need, prepared once per
// import (a missing table or column fails the destination stage). Every value is bound.
struct ImportInternSZ::Writer {
    Writer(std::shared_ptr<ado::Connection> c, int32_t IdSpital)
        : connection(std::move(c)),
          findSheet(Prepare("SELECT IdPacientFisa FROM Pacient_Fisa___SZ WHERE CazID = ? LIMIT 1")),
          deleteSheet(Prepare("DELETE FROM Pacient_Fisa___SZ WHERE IdPacientFisa = ?")),
          insertSheet(Prepare(Local().sheet.InsertSql())),
          insertDiagnosis(Prepare(Local().diagnosis.InsertSql())),
          insertVisit(Prepare(Local().visit.InsertSql())),
          insertAnalysis(Prepare(Local().analysis.InsertSql())),
          insertProcedure(Prepare(Local().procedure.InsertSql())),
          insertService(Prepare(Local().service.InsertSql())),
          doctor("Lista_Medici", "IdMedic", "CodParafa"),
          diagnosis("Lista_Diagnostice", "IdDiagnostic", "CodDiagnostic"),
          analysis("Lista_Analize", "IdAnaliza", "CodAnaliza"),
          procedure("Lista_Proceduri", "IdProcedura", "CodProcedura2011"),
          ward(IdSpital) {}

    ado::Statement Prepare(std::string_view sql) const { return connection->PrepareNative(sql); }

    // Runs an insert; answers the new row's key.
    int64_t Insert(ado::Statement& st, const std::vector<Variant>& params) {
        Run(st, params);
        return connection->LastInsertedKey();
    }

    std::shared_ptr<ado::Connection> connection;
    ado::Statement findSheet, deleteSheet, insertSheet, insertDiagnosis, insertVisit,
        insertAnalysis, insertProcedure, insertService;
    CodeLookup doctor, diagnosis, analysis, procedure;
    WardLookup ward;
};

ImportInternSZ::ImportInternSZ() : connection_(std::make_shared<ado::Connection>()) {
    Clear();
}

ImportInternSZ::~ImportInternSZ() {
    try {
        if (connection_->State() != ado::adStateClosed) connection_->Close();
    } catch (...) {
        // The end of the object ignores every error.
    }
    Wipe(Parola_);
}

void ImportInternSZ::Clear() {
    Fisier_.clear();
    MyFisierMdwAccess_.clear();
    User_.clear();
    Wipe(Parola_);
    CodSpital_.clear();
    IdSpital_ = 0;
    Data1_ = {};
    Data2_ = {};
    SuprascrieMedic_ = false;
    SuprascrieSectie_ = false;
    SuprascrieFOCG_ = false;
}

bool ImportInternSZ::ExecutaImport() {
    // The exporting hospital's code is bound; the dates are fixed month/day/year literals.
    const SourceSelection selection =
        SelectByHospital(CodSpital_, "DataInchidereFisa", Data1_, Data2_);
    Stage stage = Stage::Intake;
    std::unique_ptr<Writer> writer;
    try {
        PrepareSource();
        stage = Stage::SourceTables;
        reader_ =
            std::make_unique<DaycaseFileReader>(connection_, selection.where, selection.params);
        stage = Stage::DestinationTables;
        writer = std::make_unique<Writer>(SharedConnection(), IdSpital_);
    } catch (...) {
        RaiseStagedFailure(StageText(stage), kNothingImported);
    }

    const int32_t total = reader_->SheetCount();
    int32_t imported = 0;
    while (NextSheet(*reader_)) {
        try {
            ImportSheet(*writer);
            ++imported;
        } catch (...) {
            const CaughtError error = CurrentError();
            const Variant& nfo = reader_->SheetValue("NFO");
            try {
                EroareImportFOCG("Foaia " + (nfo.IsNull() ? std::string() : nfo.ToString()) +
                                 " nu se poate importa in baza de date!\r\n" + error.description);
            } catch (...) {
                // A handler's failure does not stop the import.
            }
            // The sheet's own level is rolled back. A caller's transaction that the
            // database ended lost every sheet before this one: the import stops.
            if (writer->connection->TransactionEnded())
                RaiseStagedFailure(StageText(Stage::DestinationTables), kNothingImported,
                                   *writer->connection);
        }
        try {
            Increment(imported, total);
        } catch (...) {
            // As above.
        }
    }
    return true;
}

void ImportInternSZ::PrepareSource() {
    // Before anything is read of the file or written here, each refused with its cause:
    // what the import would store under a hospital that is not there would be found by no
    // list of a hospital.
    CheckReceivingHospital(IdSpital_);
    CheckCallerFile(Fisier_, {*connection_});
    auto application = SharedConnection();
    bool began = false;
    try {
        OpenExchangeFile(*connection_, DaycaseExchangeConnectionString(Fisier_, MyFisierMdwAccess_),
                         MyFisierMdwAccess_);
        application->BeginTrans();
        began = true;
        MergeDoctors(connection_, SuprascrieMedic_);
        MergeWards(connection_, CodSpital_, IdSpital_, SuprascrieSectie_);
        application->CommitTrans();
    } catch (...) {
        if (began) RollbackQuietly(*application);
        automation::RaiseError(
            aerr::kBusiness,
            NoteTransactionEnded(*application, "Eroare la preluare nomenclatoare!"));
    }
}

void ImportInternSZ::ImportSheet(Writer& w) {
    // A failure rolls back this level alone, never one of the caller's.
    TransactionScope tx(w.connection, true);
    // The case identifier names the sheet's rows: a sheet without one cannot be matched.
    const Variant cazId(RequireCaseId(AsColumn(reader_->SheetValue("CazID"), ColumnKind::Text)));
    const Variant existing = Run(w.findSheet, {cazId});
    if (!existing.IsEmpty()) {
        if (!SuprascrieFOCG_) {
            tx.Commit();
            return;
        }
        // The old sheet's visits, their rows and its diagnoses go with it.
        Run(w.deleteSheet, {existing});
    }

    const CodeLookups lookups{&w.doctor, &w.diagnosis, &w.procedure, nullptr, &w.analysis, &w.ward};
    const Variant idFisa(static_cast<int32_t>(
        w.Insert(w.insertSheet, Local().sheet.SheetValues(reader_->Sheet(), IdSpital_, lookups))));

    for (const DaycaseFileReader::Row& d : reader_->Diagnoses())
        w.Insert(w.insertDiagnosis, Local().diagnosis.ChildValues(d, idFisa, lookups));

    for (const DaycaseFileReader::Row& v : reader_->Visits()) {
        const Variant date = AsColumn(v[1], ColumnKind::Date);
        // A visit's rows are those of its date, matched by the date's value.
        if (date.IsNull()) automation::RaiseError(aerr::kInvalidUseOfNull);
        const double day = date.ToDouble();
        const Variant idVizita(static_cast<int32_t>(
            w.Insert(w.insertVisit, Local().visit.ChildValues(v, idFisa, lookups))));
        for (const DaycaseFileReader::Row* r : reader_->Analyses(day))
            w.Insert(w.insertAnalysis, Local().analysis.ChildValues(*r, idVizita, lookups));
        for (const DaycaseFileReader::Row* r : reader_->Procedures(day))
            w.Insert(w.insertProcedure, Local().procedure.ChildValues(*r, idVizita, lookups));
        for (const DaycaseFileReader::Row* r : reader_->Services(day))
            w.Insert(w.insertService, Local().service.ChildValues(*r, idVizita, lookups));
    }
    tx.Commit();
}

}  // namespace tarvelin
