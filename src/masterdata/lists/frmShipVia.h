#pragma once

#include "masterdata/lists/SimpleEditor.h"

// The ship-via editor ("CDEShipVia").
class TfrmShipVia : public TSimpleEditor {
    Q_OBJECT
public:
    TfrmShipVia(QWidget* owner, TEzAggregableObject* row);

};
