#pragma once

#include "platform/core/Variant.h"

#include <memory>

class TDOMEntity;
class TDOMEntitySet;

// Reading document templates. A required value that is missing raises the
// variant conversion error; a required object or set that is missing raises a
// template error naming the file and the entity.
Variant RequiredValue(TDOMEntity& entity, const char* name);
Variant OptionalValue(TDOMEntity& entity, const char* name);   // Null when missing
std::unique_ptr<TDOMEntity> RequiredObject(TDOMEntity& entity, const char* name);
std::unique_ptr<TDOMEntitySet> RequiredSet(TDOMEntity& entity, const char* name, const char* className);
std::unique_ptr<TDOMEntitySet> OptionalSet(TDOMEntity& entity, const char* name, const char* className);
// The template's file name for messages ("(text)" when it was read from a text).
QString TemplateName(const TDOMEntity& entity);
[[noreturn]] void RaiseTemplateError(const TDOMEntity& entity, const QString& problem);
