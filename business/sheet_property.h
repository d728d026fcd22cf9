// SheetPropertyByName: the row interface's GetDataByName of a case sheet: its flags, its
// Errors, one of its row collections by name, or any field of its table; names matched
// without regard to case, 438 for none.
//
// Reads only; used on the thread of the sheet.
#pragma once

#include <string_view>

#include "business/business_object.h"
#include "business/field_table.h"
#include "business/owned_collections.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/strings.h"
#include "platform/automation/variant.h"

namespace tarvelin {

template <class D>
automation::Variant SheetPropertyByName(const BusinessObject& sheet, const FieldTable<D>& table,
                                        const D& d, std::string_view name,
                                        const OwnedCollections& collections) {
    using automation::EqualsText;
    if (EqualsText(name, "IsNew")) return sheet.IsNew();
    if (EqualsText(name, "IsDirty")) return sheet.IsDirty();
    if (EqualsText(name, "IsDeleted")) return sheet.IsDeleted();
    if (EqualsText(name, "IsValid")) return sheet.IsValid();
    if (EqualsText(name, "Errors")) return automation::Variant(sheet.Errors());
    if (auto collection = collections.FindAnyCase(name)) return automation::Variant(collection);
    for (const auto& f : table.Fields())
        if (EqualsText(f.name, name)) return f.Get(d);
    automation::RaiseError(automation::errors::kMemberNotFound);
}

}  // namespace tarvelin
