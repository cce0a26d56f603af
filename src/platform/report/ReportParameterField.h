#pragma once

#include "platform/core/Variant.h"

namespace lw::report {

// The n-th parameter field of a report layout.
class ReportParameterField {
public:
    virtual ~ReportParameterField() = default;
    // The parameter takes the value's text; Null and Unassigned give "".
    virtual void SetCurrentValue(const Variant& value) = 0;
};

}  // namespace lw::report
