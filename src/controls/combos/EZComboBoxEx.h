#pragma once

#include "controls/combos/EZCustomComboBoxEx.h"

// The object combo box the windows place.
class TEZComboBoxEx : public TEZCustomComboBoxEx {
    Q_OBJECT
public:
    using TEZCustomComboBoxEx::TEZCustomComboBoxEx;
};
