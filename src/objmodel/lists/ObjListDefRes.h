#pragma once

#include "objmodel/lists/CustomListDef.h"

// The list definition the windows create.
class TObjListDefRes : public TCustomListDef {
};
