// What the tests of a sheet's journey through the internal file share: the local column an
// entry of a column table imports into; a receiving installation whose lists hold the
// seeded codes under other identifiers; the identifier the import gives a list row there;
// and the comparison, field by field, of a sheet sent with the sheet that arrived.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "business/field_table.h"
#include "exchange/common/exchange_column.h"
#include "platform/ado/connection.h"
#include "platform/ado/connection_test_util.h"
#include "platform/ado/statement.h"
#include "platform/automation/strings.h"
#include "platform/automation/variant.h"
#include "testing/seed_rows.h"

namespace tarvelin::travel_test {

// The local column the import of the internal file writes from an entry, or "" for none.
inline std::string_view ImportedInto(const ExchangeColumn& c) {
    if (c.internal == 0 || c.import.as == ImportAs::None) return {};
    return c.import.local.empty() ? c.name : c.import.local;
}

// The receiving installation's hospital: the seeded hospital's code, another identifier.
inline constexpr int32_t kReceivingHospital = test_support::seed::kSpital + 6;

// The seeded lists, each row under another identifier than the sender's (the hospital
// kReceivingHospital), and the DRGs coded as the files code them.
inline void SeedUnderOtherIdentifiers(ado::Connection& c) {
    test_support::seed::SheetNomenclatures(c);
    test_support::seed::DaycaseNomenclatures(c);
    for (const char* sql : {
             "UPDATE Lista_Spitale___Filtrat SET IdSpital = IdSpital + 6",
             "UPDATE Lista_Sectii___Filtrat SET IdSectie = IdSectie + 30, IdSpital = IdSpital + 6",
             "UPDATE Lista_Medici SET IdMedic = IdMedic + 50",
             "UPDATE Lista_Diagnostice SET IdDiagnostic = IdDiagnostic + 1000",
             "UPDATE Lista_Proceduri SET IdProcedura = IdProcedura + 1000",
             "UPDATE Lista_CoduriDRG SET IdDRG = IdDRG + 1000, CodDRG2011 = CodDRG",
             "UPDATE Lista_Analize SET IdAnaliza = IdAnaliza + 1000",
         })
        c.ExecuteNative(sql);
}

// The first column of the first row of SQLite SQL with its parameters bound; Null for none.
inline automation::Variant Value(const ado::Connection& c, const std::string& sql,
                                 const std::vector<automation::Variant>& parameters = {}) {
    ado::Statement st(ado::ConnectionTestAccess::Handle(c), sql);
    st.BindAll(parameters);
    return st.Step() ? st.Value(0) : automation::Variant(automation::Null);
}

// The identifiers of list rows as the import maps them from the sending installation to the
// receiving one: the hospital is the receiving hospital; any other row is the row of the
// sender's row's code (a ward: its code and number, among the receiving hospital's wards).
class ArrivingIdentifiers {
  public:
    ArrivingIdentifiers(const ado::Connection& sender, const ado::Connection& receiver)
        : sender_(sender), receiver_(receiver) {}

    // `sent`, an identifier of the list that `entry` imports by, as it arrives: of the same
    // kind as `sent`; Null when either installation has no such row.
    automation::Variant operator()(const ExchangeColumn& entry,
                                   const automation::Variant& sent) const {
        using automation::Variant;
        Variant id(automation::Null);
        if (entry.import.as == ImportAs::Hospital) {
            id = Variant(kReceivingHospital);
        } else if (const auto list = ListOf(entry.import.as)) {
            const std::string from(list->table);
            const Variant code = Value(sender_,
                                       "SELECT " + std::string(list->code) + " FROM " + from +
                                           " WHERE " + list->id + " = ?",
                                       {sent});
            const std::string where =
                std::string(" WHERE ") + list->code + " = ?" +
                (entry.import.as == ImportAs::Ward ? " AND IdSpital = ?" : "");
            id = Value(receiver_, "SELECT " + std::string(list->id) + " FROM " + from + where,
                       entry.import.as == ImportAs::Ward
                           ? std::vector<Variant>{code, Variant(kReceivingHospital)}
                           : std::vector<Variant>{code});
        }
        if (id.IsNull()) return id;
        if (sent.Type() == automation::VarType::Integer)
            return Variant(static_cast<int16_t>(id.ToLong()));
        return Variant(id.ToLong());
    }

  private:
    struct CodedList {
        const char* table;
        const char* id;
        const char* code;
    };
    static std::optional<CodedList> ListOf(ImportAs as) {
        switch (as) {
            case ImportAs::Ward:
                return CodedList{"Lista_Sectii___Filtrat", "IdSectie",
                                 "CodSectie || '/' || NumarSectie"};
            case ImportAs::Doctor:
            case ImportAs::DoctorOrNull:
                return CodedList{"Lista_Medici", "IdMedic", "CodParafa"};
            case ImportAs::Diagnosis:
            case ImportAs::DiagnosisOrNull:
                return CodedList{"Lista_Diagnostice", "IdDiagnostic", "CodDiagnostic"};
            case ImportAs::Procedure:
            case ImportAs::ProcedureOrNull:
                return CodedList{"Lista_Proceduri", "IdProcedura", "CodProcedura2011"};
            case ImportAs::DrgOrNull:
                return CodedList{"Lista_CoduriDRG", "IdDRG", "CodDRG2011"};
            case ImportAs::Analysis:
                return CodedList{"Lista_Analize", "IdAnaliza", "CodAnaliza"};
            default:
                return std::nullopt;
        }
    }

    const ado::Connection& sender_;
    const ado::Connection& receiver_;
};

inline std::string Shown(const automation::Variant& v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

// Each field of the sheet that travels in the internal file (stored and not marked local)
// and arrived otherwise than the import makes it of the value sent: a copied value the same,
// a list row's identifier as `identifiers` maps it, a field of `arrivesNull` (which the
// internal file carries as Null) as a Null loads, its blank. Each names the class and the
// field.
template <class D, class Sheet>
std::vector<std::string> ArrivedOtherwise(const FieldTable<D>& t,
                                          std::span<const ExchangeColumn> columns, Sheet& sent,
                                          Sheet& arrived, const ArrivingIdentifiers& identifiers,
                                          std::span<const std::string_view> arrivesNull = {}) {
    const std::string cls(t.className);
    std::vector<std::string> problems;
    for (const auto& f : t.Fields()) {
        if (f.column.empty() || f.staysLocal) continue;
        const std::string name(f.name);
        const auto entry = std::find_if(columns.begin(), columns.end(), [&](const auto& c) {
            return automation::EqualsText(ImportedInto(c), f.column);
        });
        if (entry == columns.end()) {
            problems.push_back(cls + ": the stored field " + name +
                               " travels in no column of the internal file");
            continue;
        }
        const automation::Variant value = sent.GetDataByName(name);
        automation::Variant expected = value;
        if (std::find(arrivesNull.begin(), arrivesNull.end(), f.name) != arrivesNull.end())
            expected = f.blank;
        else if (entry->import.as != ImportAs::Copy && entry->import.as != ImportAs::EmptyAsNull)
            expected = identifiers(*entry, value);
        const automation::Variant got = arrived.GetDataByName(name);
        if (got != expected)
            problems.push_back(cls + ": the field " + name + " was sent as " + Shown(value) +
                               " and arrived as " + Shown(got) + ", where the import makes it " +
                               Shown(expected));
    }
    return problems;
}

// The columns the internal file's entries import into that no field of the sheet stores
// (the grouping results, which only the imports write).
template <class D>
std::vector<std::string> ColumnsNoFieldStores(const FieldTable<D>& t,
                                              std::span<const ExchangeColumn> columns) {
    std::vector<std::string> names;
    for (const ExchangeColumn& c : columns) {
        const std::string_view local = ImportedInto(c);
        if (!local.empty() && std::none_of(t.Fields().begin(), t.Fields().end(), [&](auto& f) {
                return automation::EqualsText(f.column, local);
            }))
            names.emplace_back(local);
    }
    return names;
}

}  // namespace tarvelin::travel_test
