#pragma once

#include "masterdata/people/PersonEditor.h"

// The payee editor ("CDEPayee"): the person's data and terms; it stores every text as typed.
class TfrmPayee : public TPersonEditor {
    Q_OBJECT
public:
    TfrmPayee(QWidget* owner, TEzAggregableObject* row);

protected:
    void CheckFields() override;
    void WriteKind() override;
    void CheckUniqueness() override;
};
