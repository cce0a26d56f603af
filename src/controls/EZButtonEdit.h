#pragma once

#include "controls/CustomEZButtonEdit.h"

// The button edit the document windows place.
class TEZButtonEdit : public TCustomEZButtonEdit {
    Q_OBJECT
public:
    using TCustomEZButtonEdit::TCustomEZButtonEdit;
};
