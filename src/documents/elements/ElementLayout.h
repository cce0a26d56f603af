#pragma once

#include <QString>

class TDOMEntity;

// Where an element sits in the window: pixels, anchors, Align.
class TElementLayout {
public:
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool akLeft = true;
    bool akTop = true;
    bool akRight = false;
    bool akBottom = false;
    bool AutoSize = false;
    QString Align;   // "", "Left", "Right", "Top", "Bottom" or "Client"

    // Reads the "Layout" values; without any anchor the element is anchored left and top.
    void LoadFromEntity(TDOMEntity& layout);
    void SaveToEntity(TDOMEntity& layout) const;
};
