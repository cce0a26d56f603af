/*
 * Declares a simple editor extended by a country combo, with overrides that load, check and write
 * the country link.
 */
#pragma once

#include "masterdata/lists/SimpleEditor.h"

class TEZComboBoxEx;

// The state/province editor ("CDELocation") of a country.
class TfrmLocation : public TSimpleEditor {
    Q_OBJECT
public:
    TfrmLocation(QWidget* owner, TEzAggregableObject* row);

protected:
    void LoadExtra() override;
    void ValidateExtra() override;
    void WriteExtra() override;

private:
    TEZComboBoxEx* FCountry;
};
