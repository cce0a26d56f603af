#pragma once

#include "objmodel/CustomListDef.h"

// The list definition the windows create.
class TObjListDefRes : public TCustomListDef {
};
