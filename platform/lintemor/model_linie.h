// ModelLinie and ModelLinii: the row and row-set interfaces through which the data-entry
// grid reads and writes the business objects without knowing them. The business objects
// implement them; the controls library calls them and links against nothing else of the
// business-object library. Member order is the interfaces' slot order.
// Fields and records are numbered from 1. Used on the thread that owns the objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace lintemor {

// One record: a header object or one grid line.
class ModelLinie {
public:
    static constexpr std::string_view kInterfaceId = "{104BF2FD-EEB0-4376-8013-6E66A7A3FFD5}";

    virtual ~ModelLinie() = default;
    virtual void SetData(int32_t field, const automation::Variant& value, bool flag) = 0;
    virtual void SetDataByName(const std::string& name, const automation::Variant& value, bool flag) = 0;
    virtual std::string GetFieldName(int32_t field) = 0;
    virtual automation::Variant GetData(int32_t field) = 0;
    virtual automation::Variant GetDataByName(const std::string& name) = 0;
    virtual int32_t GetFieldCount() = 0;
    virtual void Delete(int32_t x) = 0;
    virtual void UnDelete(int32_t x) = 0;
    virtual bool IsDeleted() = 0;
};

// A row set: the records a grid shows, one per line.
class ModelLinii {
public:
    static constexpr std::string_view kInterfaceId = "{4133ACA2-8B19-48DA-A9EC-61C8CCE06211}";

    virtual ~ModelLinii() = default;
    virtual void SetData(int32_t field, int32_t record, const automation::Variant& value, bool flag) = 0;
    virtual std::string GetFieldName(int32_t field) = 0;
    virtual int32_t GetRecordCount() = 0;
    virtual automation::Variant GetData(int32_t field, int32_t record) = 0;
    virtual int32_t GetFieldCount() = 0;
    virtual void Delete(int32_t record) = 0;
    virtual void UnDelete(int32_t record) = 0;
    virtual bool IsDeleted(int32_t record) = 0;
};

}  // namespace lintemor
