#pragma once

#include "masterdata/lists/SimpleEditor.h"

class QCheckBox;
class TEditHistoryButton;

// The sales-tax-code editor ("CDETaxCode") with its edit history.
class TfrmSalesTaxCode : public TSimpleEditor {
    Q_OBJECT
public:
    TfrmSalesTaxCode(QWidget* owner, TEzAggregableObject* row);

protected:
    void LoadExtra() override;
    void WriteExtra() override;

private:
    QCheckBox* FIsTaxable;
    TEditHistoryButton* FHistory;
};
