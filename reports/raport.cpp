/*
 * Reads report definitions from the Rapoarte table through one shared column list. Load fills a
 * scratch Raport and copies it over this one only once the row has been read whole. LoadList hands
 * each row to ReadList, which builds a Rapoarte in IdRaport order. CopyMe makes a partial copy.
 * Both reads run inside WithHandler, and each read marks what it filled as stored.
 */
#include "reports/raport.h"

#include "core/error_handler.h"
#include "core/queries.h"
#include "reports/rapoarte.h"

namespace tarvelin {

namespace {

// The trailing space lets Load's "Where ..." or a caller's clause be appended directly, and the
// alias a is the one such a clause must use.
constexpr std::string_view kSelect =
    "Select a.IdRaport, a.DenRaport, a.IdParinte, a.TipRaport, a.Parametrii, a.Locatie From "
    "Rapoarte a ";

// A parent that is Null reads as 0.
int32_t ParentOf(const automation::Variant& value) {
    return value.IsNull() ? 0 : value.ToLong();
}

// A text that is Null reads as empty (the list's rule).
std::string TextOrEmpty(const automation::Variant& value) {
    return value.IsNull() ? std::string() : value.ToString();
}

}  // namespace

void Raport::Clear() {
    IdRaport_ = 0;
    DenRaport_.clear();
    IdParinte_ = 0;
    TipRaport_.clear();
    Parametrii_.clear();
    Locatie_.clear();
    flags_.MarkNew();
}

bool Raport::Load(int32_t vIdRaport) {
    Clear();
    // Clear runs first, so a missing row or a failed read leaves the object blank and new.
    return WithHandler([&] {
        // Read whole into a copy first, so that a value that cannot be read leaves the
        // object blank rather than half filled.
        Raport read;
        const bool found =
            ReadFirstRow(std::string(kSelect) + "Where a.IdRaport=" + std::to_string(vIdRaport),
                         [&](ado::Recordset& rs) {
                             // Load reads texts with a plain ToString, unlike LoadList, so a Null
                             // name, type, parameters or location raises here and the object stays
                             // blank.
                             read.IdRaport_ = rs.Fields("IdRaport").Value().ToLong();
                             read.DenRaport_ = rs.Fields("DenRaport").Value().ToString();
                             read.IdParinte_ = ParentOf(rs.Fields("IdParinte").Value());
                             read.TipRaport_ = rs.Fields("TipRaport").Value().ToString();
                             read.Parametrii_ = rs.Fields("Parametrii").Value().ToString();
                             read.Locatie_ = rs.Fields("Locatie").Value().ToString();
                         });
        if (!found) return false;
        *this = read;
        // MarkStored must follow the assignment, because *this = read also copies read's flags,
        // which its constructor left new.
        flags_.MarkStored();
        return true;
    });
}

std::shared_ptr<Rapoarte> Raport::LoadList(const std::string& SQLWhereClause) const {
    return WithHandler([&] {
        return ReadList<Rapoarte, Raport>(
            std::string(kSelect) + SQLWhereClause + " Order By a.IdRaport",
            [](ado::Recordset& rs, Raport& item) {
                item.SetIdRaport(rs.Fields("IdRaport").Value().ToLong());
                item.DenRaport(rs.Fields("DenRaport").Value().ToString());
                item.SetIdParinte(ParentOf(rs.Fields("IdParinte").Value()));
                // Only type, parameters and location go through TextOrEmpty; the name does not, so
                // a Null name fails the whole list.
                item.TipRaport(TextOrEmpty(rs.Fields("TipRaport").Value()));
                item.Parametrii(TextOrEmpty(rs.Fields("Parametrii").Value()));
                item.Locatie(TextOrEmpty(rs.Fields("Locatie").Value()));
                item.flags_.MarkStored();
            },
            &Raport::IdRaport);
    });
}

std::shared_ptr<Raport> Raport::CopyMe() const {
    // The new Raport starts blank, so IdParinte stays 0 and the other texts stay empty after the
    // copy.
    auto copy = std::make_shared<Raport>();
    copy->SetIdRaport(IdRaport_);
    copy->DenRaport_ = DenRaport_;
    copy->flags_ = flags_;
    return copy;
}

}  // namespace tarvelin
