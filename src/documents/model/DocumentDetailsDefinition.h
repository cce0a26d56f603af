#pragma once

#include "objmodel/lists/CustomListDef.h"

class TDocumentDetail;
class TDocumentProperty;

// The columns of a details grid, made from the section's visible property
// elements instead of the definition file. It names no class: the list
// provider is handed the detail collection and fetches none.
class TDocumentDetailsDefinition : public TCustomListDef {
public:
    void BuildDefinition(TDocumentDetail* section);
    // The property element column index shows.
    TDocumentProperty* ColumnProperty(int index) const;
};
