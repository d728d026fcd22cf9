/*
 * Builds, once per table, an insert into a local table and the values for each row of the file.
 * The constructor keeps a Field for each importing column and writes the names and marks in that
 * order. Fill walks the fields in the same order, so the values line up with the marks.
 * ChildValues puts the parent key first and SheetValues puts IdUtilizator last, where the
 * constructor placed those columns.
 */
#include "exchange/common/imported_row.h"

#include <algorithm>

#include "platform/automation/automation_error.h"

namespace tarvelin {

namespace {

using automation::Variant;

// A code read as text: a Null code fails (94), as the look-up needs a text.
std::string Code(const Variant& v) {
    return v.ToString();
}

template <typename Lookup>
Lookup& Required(Lookup* lookup) {
    // CodeLookups leaves null the lists that a kind of file does not need, so a column asking for
    // such a list raises here instead of dereferencing null.
    if (!lookup)
        automation::RaiseError(automation::errors::kProviderError,
                               "The import has no look-up for a code of the file.");
    return *lookup;
}

Variant KeyOrNull(CodeLookup* lookup, const Variant& v) {
    // A Null code stays Null without calling the look-up, so the OrNull kinds tolerate Null; any
    // other value is turned into text and looked up.
    return v.IsNull() ? Variant(automation::Null) : Variant(Required(lookup)(Code(v)));
}

}  // namespace

ImportedRow::ImportedRow(std::span<const ExchangeColumn> table, std::string_view localTable,
                         std::string_view parentKey) {
    const auto columns = FileColumns(table, ExchangeFileKind::Internal);
    // placeOf returns columns.size() when no column has the name.
    const auto placeOf = [&](std::string_view name) {
        const auto at = std::find_if(columns.begin(), columns.end(),
                                     [&](const ExchangeColumn* c) { return c->name == name; });
        return static_cast<size_t>(at - columns.begin());
    };
    // A child's insert starts with parentKey and one mark, for example "IdFisa" then "?". A
    // sheet's insert starts empty, so its first column gets no leading comma.
    std::string names(parentKey), marks(parentKey.empty() ? "" : "?");
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnImport& import = columns[i]->import;
        if (import.as == ImportAs::None) continue;
        // i also counts skipped columns, so it stays the column's index in the file's row.
        fields_.push_back({import, i, import.as == ImportAs::Ward ? placeOf(import.number) : 0});
        if (!names.empty()) names += ", ", marks += ", ";
        names += import.local.empty() ? columns[i]->name : import.local;
        marks += '?';
    }
    // Only a sheet's insert ends with IdUtilizator; SheetValues appends its value last to match.
    if (parentKey.empty()) names += ", IdUtilizator", marks += ", ?";
    insert_ = "INSERT INTO " + std::string(localTable) + " (" + names + ") VALUES (" + marks + ")";
}

std::vector<Variant> ImportedRow::SheetValues(const FileRow& row, int32_t IdSpital,
                                              const CodeLookups& lookups) const {
    std::vector<Variant> values;
    values.reserve(fields_.size() + 1);
    Fill(values, row, IdSpital, lookups);
    values.emplace_back(int32_t{1});  // IdUtilizator: the import's user
    return values;
}

std::vector<Variant> ImportedRow::ChildValues(const FileRow& row, const Variant& parent,
                                              const CodeLookups& lookups) const {
    std::vector<Variant> values;
    values.reserve(fields_.size() + 1);
    values.push_back(parent);
    // A child has no receiving hospital, so 0 is passed; a Hospital column in a child's table
    // would get 0.
    Fill(values, row, 0, lookups);
    return values;
}

void ImportedRow::Fill(std::vector<Variant>& values, const FileRow& row, int32_t IdSpital,
                       const CodeLookups& lookups) const {
    for (const Field& f : fields_) {
        const Variant& v = row.at(f.at);
        switch (f.import.as) {
            case ImportAs::None:
                break;
            case ImportAs::Copy:
                values.push_back(AsColumn(v, f.import.kind));
                break;
            // Only an empty string becomes Null; any other value is converted by AsColumn, as Copy
            // does.
            case ImportAs::EmptyAsNull:
                values.push_back(v.IsString() && v.ToString().empty() ? Variant(automation::Null)
                                                                      : AsColumn(v, f.import.kind));
                break;
            case ImportAs::Hospital:
                values.emplace_back(IdSpital);
                break;
            case ImportAs::Ward:
                // A ward is looked up by its code together with the number read from the row at
                // the place the constructor found.
                values.emplace_back(Required(lookups.ward)(Code(v), row.at(f.number).ToLong()));
                break;
            case ImportAs::Doctor:
                values.emplace_back(Required(lookups.doctor)(Code(v)));
                break;
            case ImportAs::DoctorOrNull:
                values.push_back(KeyOrNull(lookups.doctor, v));
                break;
            case ImportAs::Diagnosis:
                values.emplace_back(Required(lookups.diagnosis)(Code(v)));
                break;
            case ImportAs::DiagnosisOrNull:
                values.push_back(KeyOrNull(lookups.diagnosis, v));
                break;
            case ImportAs::Procedure:
                values.emplace_back(Required(lookups.procedure)(Code(v)));
                break;
            case ImportAs::ProcedureOrNull:
                values.push_back(KeyOrNull(lookups.procedure, v));
                break;
            case ImportAs::DrgOrNull:
                values.push_back(KeyOrNull(lookups.drg, v));
                break;
            case ImportAs::Analysis:
                values.emplace_back(Required(lookups.analysis)(Code(v)));
                break;
        }
    }
}

}  // namespace tarvelin
