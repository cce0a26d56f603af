/*
 * Declares the customer-class dialog, a simple editor that adds only its constructor.
 */
#pragma once

#include "masterdata/lists/SimpleEditor.h"

// The customer-class editor ("CDECustomerClass").
class TfrmCustomerClass : public TSimpleEditor {
    Q_OBJECT
public:
    TfrmCustomerClass(QWidget* owner, TEzAggregableObject* row);

};
