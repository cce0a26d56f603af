#pragma once

#include "controls/combos/CustomEZButtonEdit.h"

// The button edit the document windows place.
class TEZButtonEdit : public TCustomEZButtonEdit {
    Q_OBJECT
public:
    using TCustomEZButtonEdit::TCustomEZButtonEdit;
};
