/*
 * Declares an editor that extends the simple editor with one combo, loaded and written back
 * through two overrides.
 */
#pragma once

#include "masterdata/lists/SimpleEditor.h"

class TEZComboBoxEx;

// The unit-of-measure editor ("CDEUom") with its type.
class TfrmUOM : public TSimpleEditor {
    Q_OBJECT
public:
    TfrmUOM(QWidget* owner, TEzAggregableObject* row);
    TEZComboBoxEx* cbType() const { return FType; }

protected:
    void LoadExtra() override;
    void WriteExtra() override;

private:
    TEZComboBoxEx* FType;
};
