#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TDocument;
class TDocumentElement;

// The element classes a template may name, registered once at start-up in this
// order: TDocumentSimpleProperty, TDocumentObjectProperty, TDocumentHeader,
// TDocumentFooter, TDocumentDetail, TDocumentDetailFooter,
// TDocumentStaticTextElement, TDocumentExpressionProperty. Running it again
// changes nothing.
void RegisterDocumentElementClasses();
QStringList DocumentElementClassNames();
// A new element of the registered class of that name; nil for any other name.
std::unique_ptr<TDocumentElement> CreateDocumentElement(const QString& className, TDocument* document);
