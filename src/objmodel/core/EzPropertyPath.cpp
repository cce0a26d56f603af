/*
 * Walks dotted paths through business objects and turns what lies at the end into display text.
 * GetPropertyTextByPath follows the path with GetPropertyByPath, then chooses the text by the
 * property's kind; linked objects go on to the representator of their own provider.
 */
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/core/ObjectRepresentator.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectReference.h"

bool VarHasValue(const Variant& value)
{
    return !value.IsUnassigned() && !value.IsNull();
}

void SplitPropertyPath(const QString& path, QStringList& names)
{
    names = path.split(QLatin1Char('.'));
}

TEzPropertyValue* GetPropertyByPath(TEzAggregableObject* object, const QString& path)
{
    QStringList names;
    SplitPropertyPath(path, names);
    TEzAggregableObject* o = object;
    // Stops before the last name, which may be any kind of property: "A.B.C" passes through the
    // objects A and B and returns property C of B.
    for (int i = 0; i + 1 < names.size(); ++i) {
        o = o->GetPropertyByName(names[i])->GetAsObject();
        if (!o)
            return nullptr;
    }
    return o->GetPropertyByName(names.last());
}

QString GetRepresentation(TEzAggregableObject* object)
{
    if (!object || !object->Provider() || !object->Provider()->Representator())
        return QString();
    return object->Provider()->Representator()->Representation(object);
}

void GetPropertyTextByPath(TEzAggregableObject* object, const QString& path, QString& text)
{
    text.clear();
    if (path.isEmpty())
        return;
    TEzPropertyValue* value = GetPropertyByPath(object, path);
    if (!value)
        return;
    switch (value->Kind()) {
    case TEzPropertyValue::TKind::Object:
        text = GetRepresentation(static_cast<TEzAggregableObject*>(value));
        break;
    case TEzPropertyValue::TKind::Reference:
        text = GetRepresentation(static_cast<TEzAggregableObjectReference*>(value)->GetReferencedObject());
        break;
    case TEzPropertyValue::TKind::Value:
        text = value->GetAsString();
        break;
    // A collection has no single text, so the result stays empty from the clear above.
    case TEzPropertyValue::TKind::Collection:
        break;
    }
    // A carriage return and line feed together become one space; either one alone stays.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
}
