#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>

class TEzAggregableObject;
class TEzPropertyValue;

// Dotted property paths ("Customer.Address.City") walked from a business object.
bool VarHasValue(const Variant& value);
void SplitPropertyPath(const QString& path, QStringList& names);
TEzPropertyValue* GetPropertyByPath(TEzAggregableObject* object, const QString& path);
void GetPropertyTextByPath(TEzAggregableObject* object, const QString& path, QString& text);
// The display text of a business object through its provider's representator;
// empty while no representations are loaded.
QString GetRepresentation(TEzAggregableObject* object);
