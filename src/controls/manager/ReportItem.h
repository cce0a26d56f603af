#pragma once

// The items a report factory builds from a report definition.

#include "platform/core/Variant.h"

#include <QString>

class TEzAggregableObject;
class TReportSource;

class TReportItem {
public:
    virtual ~TReportItem() = default;

    QString Name;
    QString Caption;
    int Number = 0;                              // 0: no position
    Variant Value;
    TEzAggregableObject* Definition = nullptr;   // what it was read from; not owned
};

class TReportParam : public TReportItem {
public:
    TReportSource* Source = nullptr;   // not owned
};
