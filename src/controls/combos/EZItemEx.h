#pragma once

#include <QtGlobal>

class TEzAggregableObject;
class TEzTreeContainer;

// One item of an object combo box: its object (nil for an extra item), its tree
// node and level (0 in flat display and for extra items), and the colour of its
// text as a stored colour value.
struct TEZItemEx {
    int Level = 0;
    quint32 Color = 0;
    TEzAggregableObject* Item = nullptr;
    TEzTreeContainer* Node = nullptr;
};
