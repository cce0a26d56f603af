#pragma once

#include "masterdata/lists/SimpleEditor.h"

// The country editor ("CDECountry").
class TfrmCountry : public TSimpleEditor {
    Q_OBJECT
public:
    TfrmCountry(QWidget* owner, TEzAggregableObject* row);

};
