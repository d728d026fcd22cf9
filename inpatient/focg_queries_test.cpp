// The sheet's load queries against the tables of its classes: each reads every column its
// class expects of it, and a query without one fails naming the class, the query and the
// column (as a query edited by mistake would).
#include "inpatient/focg_queries.h"

#include <string>

#include "business/field_record.h"
#include "core/queries.h"
#include "inpatient/focg_diagnostic.h"
#include "inpatient/focg_procedura.h"
#include "inpatient/focg_transfer.h"
#include "inpatient/inpatient_test_fixture.h"

namespace inpatient_test {
namespace {

namespace q = tarvelin::focg_queries;
using tarvelin::LoadQuery;
using tarvelin::MapColumns;

// The query with the first occurrence of `column` (", " after it) taken out.
std::string Without(std::string sql, const std::string& column) {
    // The trailing ", " matches a whole entry of the select list, and the select list comes before
    // the joins and WHERE that repeat names such as a.IdDRG; a column that is absent, or last in
    // the list, leaves the query unchanged, so its check raises nothing and the 3265 expectation
    // fails.
    const size_t at = sql.find(column + ", ");
    // Erasing the separator too keeps the list well formed: "a.CNP, a.Nume, a.Prenume" becomes
    // "a.CNP, a.Prenume".
    if (at != std::string::npos) sql.erase(at, column.size() + 2);
    return sql;
}

// Opens the query read only and maps its columns onto C's fields for the given load, returning
// what was raised, with number 0 when nothing was.
template <class C>
Raised Check(const std::string& sql, LoadQuery query) {
    return RaisedBy([&] {
        auto rs = tarvelin::OpenReadOnly(sql);
        MapColumns(*rs, C::Particulars(), query);
    });
}

TEST_F(InpatientTest, LoadQueriesReadWhatTheirClassesExpect) {
    // Each query is completed as its load completes it, with 0 as the identifier and the order
    // after it; the list query takes neither.
    const std::string load = std::string(q::kLoadSql) + "0";
    const std::string list = std::string(q::kListSql);
    const std::string diagnoses =
        std::string(q::kDiagnostice) + "0" + std::string(q::kDiagnosticeOrder);
    const std::string procedures =
        std::string(q::kProceduri) + "0" + std::string(q::kProceduriOrder);
    const std::string stays =
        std::string(q::kTransferuri) + "0" + std::string(q::kTransferuriOrder);

    // Every complete query must map without error, so that a failure below comes only from the
    // removed column.
    EXPECT_EQ(Check<tarvelin::FOCG>(load, LoadQuery::Load).number, 0);
    EXPECT_EQ(Check<tarvelin::FOCG>(list, LoadQuery::LoadList).number, 0);
    EXPECT_EQ(Check<tarvelin::FOCG_Diagnostic>(diagnoses, LoadQuery::LoadRelated).number, 0);
    EXPECT_EQ(Check<tarvelin::FOCG_Procedura>(procedures, LoadQuery::LoadRelated).number, 0);
    EXPECT_EQ(Check<tarvelin::FOCG_Transfer>(stays, LoadQuery::LoadRelated).number, 0);

    // Each case takes out one column its class expects; the expected description names it without
    // its alias, so "b.IdProcedura" is reported as IdProcedura.
    const struct {
        Raised raised;
        std::string description;
    } missing[] = {
        {Check<tarvelin::FOCG>(Without(load, "a.Nume"), LoadQuery::Load),
         "FOCG.Load: the query has no column Nume"},
        {Check<tarvelin::FOCG>(Without(list, "a.IdDRG"), LoadQuery::LoadList),
         "FOCG.LoadList: the query has no column IdDRG"},
        {Check<tarvelin::FOCG_Diagnostic>(Without(diagnoses, "a.IdPacientFisa"),
                                          LoadQuery::LoadRelated),
         "FOCG_Diagnostic.LoadRelated: the query has no column IdPacientFisa"},
        {Check<tarvelin::FOCG_Procedura>(Without(procedures, "b.IdProcedura"),
                                         LoadQuery::LoadRelated),
         "FOCG_Procedura.LoadRelated: the query has no column IdProcedura"},
        {Check<tarvelin::FOCG_Transfer>(Without(stays, "a.IdSectie"), LoadQuery::LoadRelated),
         "FOCG_Transfer.LoadRelated: the query has no column IdSectie"},
    };
    for (const auto& m : missing) {
        // The description is also streamed as the failure message, so a wrong number shows which
        // case broke.
        EXPECT_EQ(m.raised.number, 3265) << m.description;
        EXPECT_EQ(m.raised.description, m.description);
    }
}

}  // namespace
}  // namespace inpatient_test
