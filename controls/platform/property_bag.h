// PropertyBag: the design-time settings of one control as its container keeps them: a
// property's name to its value, in the order they were written, with a JSON form for the
// host's form files. A value equal to its default is not written, and a missing property
// reads as the default the reader gives, so a bag holds only what differs from the defaults.
// A value type; not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/variant.h"

namespace quillet {

class PropertyBag {
  public:
    // Error number of a JSON text that is no property bag.
    static constexpr int32_t kInvalidFormat = 321;

    // The value kept under `name` (names compare exactly), or `defaultValue`.
    automation::Variant ReadProperty(const std::string& name,
                                     const automation::Variant& defaultValue = {}) const;
    // Keeps `value` under `name`, replacing what was there; a value equal to `defaultValue`
    // (numbers by value, whatever their width) is not kept, and removes an earlier one.
    // Objects cannot be kept: 13.
    void WriteProperty(const std::string& name, const automation::Variant& value,
                       const automation::Variant& defaultValue = {});

    bool Contains(const std::string& name) const;
    std::vector<std::string> Names() const;
    bool IsEmpty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    // {"properties":[{"name":...,"type":"Long","value":...},...]}, types by Variant type
    // name; Currency travels as its scaled count in text, a Date as its automation value.
    std::string ToJson() const;
    // The bag of a JSON text written by ToJson; kInvalidFormat for anything else.
    static PropertyBag FromJson(std::string_view json);

    // Whether two property values count as equal for the "not written" rule.
    static bool SameValue(const automation::Variant& a, const automation::Variant& b);

  private:
    std::vector<std::pair<std::string, automation::Variant>> entries_;
};

}  // namespace quillet
