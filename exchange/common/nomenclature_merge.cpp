/*
 * Merges an internal file's doctors and wards into the local lists, one source row at a time. Each
 * row is read through `source` and its values are normalised by AsColumn, then FirstLocalKey looks
 * for a matching local row on SharedConnection. With no match, the row is inserted. With a match,
 * the row is updated only when the caller's overwrite flag is set; otherwise it is left as it is.
 * Every value reaches the local database as a bound parameter.
 */
#include "exchange/common/nomenclature_merge.h"

#include "core/global_bl.h"
#include "exchange/common/column_value.h"
#include "platform/ado/recordset.h"

namespace tarvelin {

namespace {

using automation::Variant;

// The key of the first local row that `sql` finds, or Null.
Variant FirstLocalKey(const std::string& sql, const std::vector<Variant>& params) {
    // A forward-only, read-only cursor is enough because only the first row's first column is
    // read, so any further matches for the same key are ignored.
    ado::Recordset rs;
    rs.Open(sql, SharedConnection(), ado::adOpenForwardOnly, ado::adLockReadOnly, params);
    Variant key = rs.Eof() ? Variant(automation::Null) : rs.Fields(0).Value();
    rs.Close();
    return key;
}

}  // namespace

// Doctors are matched by CodParafa alone, and the insert runs on the same local connection that
// later look-ups use. So two file rows with one stamp code land on one local row: the first
// inserts it, and the second finds it and overwrites it only with SuprascrieMedic.
void MergeDoctors(const std::shared_ptr<ado::Connection>& source, bool SuprascrieMedic) {
    auto local = SharedConnection();
    ado::Recordset doctors;
    doctors.Open("Select DenMedic, CodParafa, IdSpecialitate From Lista_Medici", source,
                 ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !doctors.Eof(); doctors.MoveNext()) {
        const Variant name = AsColumn(doctors.Fields(0).Value(), ColumnKind::Text);
        const Variant code = AsColumn(doctors.Fields(1).Value(), ColumnKind::Text);
        const Variant specialty = AsColumn(doctors.Fields(2).Value(), ColumnKind::Long);
        const Variant id =
            FirstLocalKey("Select IdMedic From Lista_Medici Where CodParafa=?", {code});
        if (id.IsNull())
            local->Execute(
                "INSERT INTO Lista_Medici (DenMedic, CodParafa, IdSpecialitate) VALUES (?, ?, ?)",
                {name, code, specialty});
        else if (SuprascrieMedic)
            local->Execute(
                "UPDATE Lista_Medici SET DenMedic=?, CodParafa=?, IdSpecialitate=? WHERE IdMedic=?",
                {name, code, specialty, id});
    }
    doctors.Close();
}

void MergeWards(const std::shared_ptr<ado::Connection>& source, const std::string& CodSpital,
                int32_t IdSpital, bool SuprascrieSectie) {
    auto local = SharedConnection();
    ado::Recordset wards;
    wards.Open(
        "Select CodSpital, CodSectie, NumarSectie, IdTipFinantareSectie From "
        "Lista_Sectii___Filtrat Where CodSpital=?",
        source, ado::adOpenKeyset, ado::adLockReadOnly, {Variant(CodSpital)});
    for (; !wards.Eof(); wards.MoveNext()) {
        const Variant code = AsColumn(wards.Fields(1).Value(), ColumnKind::Text);
        const Variant number(wards.Fields(2).Value().ToLong());
        const Variant financing = AsColumn(wards.Fields(3).Value(), ColumnKind::Long);
        const Variant id = FirstLocalKey(
            "Select IdSectie From Lista_Sectii___Filtrat Where IdSpital=? And CodSectie=? And "
            "NumarSectie=?",
            {Variant(IdSpital), code, number});
        // The match includes the local IdSpital, so a ward of another local hospital with the same
        // code and number is never touched.
        if (id.IsNull())
            local->Execute(
                "INSERT INTO Lista_Sectii___Filtrat (IdSpital, CodSectie, NumarSectie, "
                "IdTipFinantareSectie) VALUES (?, ?, ?, ?)",
                {Variant(IdSpital), code, number, financing});
        else if (SuprascrieSectie)
            local->Execute(
                "UPDATE Lista_Sectii___Filtrat SET IdSpital=?, CodSectie=?, NumarSectie=?, "
                "IdTipFinantareSectie=? WHERE IdSectie=?",
                {Variant(IdSpital), code, number, financing, id});
    }
    wards.Close();
}

}  // namespace tarvelin
