// The case-identifier generator the sheets call at their first save: a fresh random
// identifier in the template "{}", upper-case hexadecimal in the 8-4-4-4-12 form between
// braces ("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}"). Virtual so that tests can inject a
// generator of their own. Thread-safe.
#pragma once

#include <string>

namespace com {

class CaseIdGenerator {
public:
    virtual ~CaseIdGenerator() = default;
    // The template is taken by reference as the outside class takes it; it is not changed.
    virtual std::string Generate(std::string& pattern);
};

}  // namespace com
