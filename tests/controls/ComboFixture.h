#pragma once

#include "ControlsFixture.h"

#include "controls/combos/EZComboBoxEx.h"

#include <QWidget>
#include <memory>

class TEzAggregableObject;

// The control fixture with what the object combo box needs besides: vendors
// ("CTestVendor", one "CTestPerson" each through the link "Person", numbered
// V001...), a chart of "CAEAccount" accounts
//   1000 Assets (status 1)  1100 Cash  1110 Petty cash  1200 Receivables
//   2000 Liabilities (status 1)  2100 Payables   9000 Closed (status 0)
// and list definitions named after the classes ("Vendor", "Account", "Customer").
class ComboTest : public ControlsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds vendors numbered from the next number on; the first three are
    // "Abbot Supply", "Crabtree Tools", "Babel Paper".
    void AddVendors(int count);
    // A combo box in a shown window, with a fixed font; Changes counts Changed.
    TEZComboBoxEx& Combo();
    TEZComboBoxEx& NewCombo();
    // The customer (or other object) of the collection with that name.
    static TEzAggregableObject* Named(TEzAggregableObjectCollection& collection, const QString& name,
                                      const QString& property = QStringLiteral("Name"));
    // The F3 key on the combo box.
    static void PressF3(TEZCustomComboBoxEx& combo);

    int Changes = 0;
    int FVendors = 0;
    std::unique_ptr<QWidget> FHost;
};
