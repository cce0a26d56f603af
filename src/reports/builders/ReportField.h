#pragma once

#include "controls/manager/ReportItem.h"

// A field the user may sort a report by; Source is its TReportSource.
class TReportField : public TReportParam {
public:
    bool IsOrderUsed = false;
    bool Descending = false;
};
