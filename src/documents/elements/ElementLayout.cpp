/*
 * Reads an element's position, size, anchors and alignment from a template entity and writes them
 * back under the same names, so a key changed in one method has to change in the other.
 */
#include "documents/elements/ElementLayout.h"

#include "documents/model/TemplateReading.h"
#include "objmodel/dom/DOMEntity.h"

void TElementLayout::LoadFromEntity(TDOMEntity& layout)
{
    Left = RequiredValue(layout, "Left").ToInt();
    Top = RequiredValue(layout, "Top").ToInt();
    Height = RequiredValue(layout, "Height").ToInt();
    Width = RequiredValue(layout, "Width").ToInt();
    akLeft = RequiredValue(layout, "akLeft").ToBool();
    akTop = RequiredValue(layout, "akTop").ToBool();
    akRight = RequiredValue(layout, "akRight").ToBool();
    akBottom = RequiredValue(layout, "akBottom").ToBool();
    AutoSize = RequiredValue(layout, "Autosize").ToBool();
    Align = OptionalValue(layout, "Align").ToString();
    // When all four anchors read false, the left and top flags are switched on, and a later
    // SaveToEntity writes those true values rather than the four that were read.
    if (!akLeft && !akTop && !akRight && !akBottom)
        akLeft = akTop = true;
}

void TElementLayout::SaveToEntity(TDOMEntity& layout) const
{
    layout.SetValue(QStringLiteral("Left"), Left);
    layout.SetValue(QStringLiteral("Top"), Top);
    layout.SetValue(QStringLiteral("Height"), Height);
    layout.SetValue(QStringLiteral("Width"), Width);
    layout.SetValue(QStringLiteral("akLeft"), akLeft);
    layout.SetValue(QStringLiteral("akTop"), akTop);
    layout.SetValue(QStringLiteral("akRight"), akRight);
    layout.SetValue(QStringLiteral("akBottom"), akBottom);
    layout.SetValue(QStringLiteral("Autosize"), AutoSize);
    layout.SetValue(QStringLiteral("Align"), Align);
}
