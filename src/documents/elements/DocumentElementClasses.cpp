/*
 * Maps class names to constructors so that a template can name the element classes it wants.
 * RegisterDocumentElementClasses fills the shared list and must run before the first template is
 * loaded, since CreateDocumentElement finds nothing in an empty one. Lookups scan the list from
 * the start.
 */
#include "documents/elements/DocumentElementClasses.h"

#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailFooter.h"
#include "documents/model/DocumentExpressionProperty.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/model/DocumentObjectProperty.h"
#include "documents/model/DocumentSimpleProperty.h"
#include "documents/elements/DocumentStaticTextElement.h"

#include <QVector>
#include <functional>
#include <utility>

namespace {

using TElementConstructor = std::function<std::unique_ptr<TDocumentElement>(TDocument*)>;

QVector<std::pair<QString, TElementConstructor>>& Registry()
{
    // A function-local static is built on the first call, so the list exists whenever it is first
    // used.
    static QVector<std::pair<QString, TElementConstructor>> classes;
    return classes;
}

template <class T>
void Register(const char* name)
{
    // A name already present is skipped: the first registration stays and the order does not
    // change.
    const QString className = QString::fromLatin1(name);
    for (const auto& entry : Registry())
        if (entry.first == className)
            return;
    Registry().append({className, [](TDocument* document) { return std::unique_ptr<TDocumentElement>(new T(document)); }});
}

}  // namespace

void RegisterDocumentElementClasses()
{
    Register<TDocumentSimpleProperty>("TDocumentSimpleProperty");
    Register<TDocumentObjectProperty>("TDocumentObjectProperty");
    Register<TDocumentHeader>("TDocumentHeader");
    Register<TDocumentFooter>("TDocumentFooter");
    Register<TDocumentDetail>("TDocumentDetail");
    Register<TDocumentDetailFooter>("TDocumentDetailFooter");
    Register<TDocumentStaticTextElement>("TDocumentStaticTextElement");
    Register<TDocumentExpressionProperty>("TDocumentExpressionProperty");
}

QStringList DocumentElementClassNames()
{
    QStringList names;
    for (const auto& entry : Registry())
        names << entry.first;
    return names;
}

// The name must match exactly, including case. The null result is left to the caller;
// TDocumentElement::LoadFromEntity turns it into an exception naming the class.
std::unique_ptr<TDocumentElement> CreateDocumentElement(const QString& className, TDocument* document)
{
    for (const auto& entry : Registry())
        if (entry.first == className)
            return entry.second(document);
    return nullptr;
}
