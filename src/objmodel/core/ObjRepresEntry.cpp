/*
 * Copies one class's text format and property paths out of a definition entity, keeping them as
 * plain strings.
 */
#include "objmodel/core/ObjRepresEntry.h"

#include "objmodel/dom/DOMEntity.h"
#include "objmodel/dom/DOMEntitySet.h"

TObjRepresEntry::TObjRepresEntry(TDOMEntity& entity, TObjectRepresentator* representator)
    : FRepresentator(representator)
{
    FClassName = entity.GetValue(QStringLiteral("ClassName")).ToString();
    FFmtStr = entity.GetValue(QStringLiteral("FmtStr")).ToString();
    auto paths = entity.GetObjectSet(QStringLiteral("PropertiesInfo"), QStringLiteral("CPropertiesInfo"), false);
    if (!paths)
        return;
    // Item order is kept, since a path's position is its argument number in the format.
    const int count = paths->GetCount();
    for (int i = 0; i < count; ++i)
        FPropertyPaths << paths->GetItem(i)->GetValue(QStringLiteral("PrmStr")).ToString();
}
