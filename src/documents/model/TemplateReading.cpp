/*
 * Reads values, objects and sets out of template entities and turns missing required ones into
 * exceptions that name the template. The required readers throw, the optional ones return Null or
 * nullptr, and RequiredSet builds on OptionalSet. RaiseTemplateError does not return, so code
 * after it can rely on the object or set being there.
 */
#include "documents/model/TemplateReading.h"

#include "objmodel/dom/DOMEntity.h"
#include "objmodel/dom/DOMEntitySet.h"
#include "objmodel/dom/DOMObject.h"
#include "platform/core/Exception.h"

#include <QFileInfo>

Variant RequiredValue(TDOMEntity& entity, const char* name)
{
    const Variant value = entity.GetValue(QString::fromLatin1(name));
    // Only Null counts as missing; whatever else GetValue returns is passed on unchecked.
    if (value.IsNull())
        throw lw::EVariantError(QStringLiteral("Could not convert variant of type (Null): the value \"%1\" is missing "
                                               "in document template %2")
                                    .arg(QString::fromLatin1(name), TemplateName(entity)));
    return value;
}

Variant OptionalValue(TDOMEntity& entity, const char* name)
{
    return entity.GetValue(QString::fromLatin1(name));
}

std::unique_ptr<TDOMEntity> RequiredObject(TDOMEntity& entity, const char* name)
{
    if (!entity.HasChild(QString::fromLatin1(name)))
        RaiseTemplateError(entity, QStringLiteral("the object \"%1\" is missing").arg(QString::fromLatin1(name)));
    return entity.GetObject(QString::fromLatin1(name), QString(), false);
}

std::unique_ptr<TDOMEntitySet> OptionalSet(TDOMEntity& entity, const char* name, const char* className)
{
    std::unique_ptr<TDOMEntitySet> set = entity.GetObjectSet(QString::fromLatin1(name), QString::fromLatin1(className), false);
    // A set without elements is treated as absent, so RequiredSet also throws for one that is
    // present but empty.
    return set && set->HasElement() ? std::move(set) : nullptr;
}

std::unique_ptr<TDOMEntitySet> RequiredSet(TDOMEntity& entity, const char* name, const char* className)
{
    std::unique_ptr<TDOMEntitySet> set = OptionalSet(entity, name, className);
    if (!set)
        RaiseTemplateError(entity, QStringLiteral("the set \"%1\" (%2) is missing")
                                       .arg(QString::fromLatin1(name), QString::fromLatin1(className)));
    return set;
}

QString TemplateName(const TDOMEntity& entity)
{
    const TDOMObject* dom = entity.DomObject();
    if (!dom || dom->FileName().isEmpty())
        return QStringLiteral("(text)");
    // The folder is cut off: "forms/Bill.xml" gives "Bill.xml".
    return QFileInfo(dom->FileName()).fileName();
}

void RaiseTemplateError(const TDOMEntity& entity, const QString& problem)
{
    QString where;
    const pugi::xml_node element = entity.Element();
    if (element) {
        // pugixml returns an empty text, not a null pointer, for a missing attribute, so reading
        // the first character is valid.
        const char* name = element.attribute("Name").value();
        where = *name ? QStringLiteral(" in \"%1\"").arg(QString::fromUtf8(name)) : QString();
    }
    // A nested entity named "Header" gives: Document template Bill.xml: the object "Property" is
    // missing in "Header".
    throw lw::Exception(QStringLiteral("Document template %1: %2%3").arg(TemplateName(entity), problem, where));
}
