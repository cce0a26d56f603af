#pragma once

#include "documents/elements/DecorativeElement.h"
#include "documents/model/Document.h"
#include "documents/elements/DocumentDecorator.h"
#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/db/Connection.h"
#include "support/core/Assertions.h"
#include "support/db/ClassCollections.h"
#include "support/db/TestDatabase.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>


class TDocumentElement;
class TDocumentDetailsDecorativeElement;
class TEzAggregableObjectCollection;

// Answers "Classes.<class>" with every object of the class, loaded once.
using TDecoratorCollections = lw::test::ClassCollections;

// Template text for hand-made documents. A layout's anchors are letters of
// "LTRB"; none at all is what a template without anchors holds.
namespace tpl {
QString Layout(int left, int top, int width, int height, const char* anchors = "LT", const char* align = "");
QString Simple(const char* name, const char* type, int order, const QString& layout, bool visible = true);
QString Object(const char* name, int order, const QString& layout, bool visible = true);
QString Expression(const char* name, const char* expression, int order, const QString& layout);
QString StaticText(const char* caption, int color, int height, const QString& layout, const QStringList& subs = {});
QString DetailFooter(const QStringList& totals);
QString Document(const QString& headerLayout, const QStringList& header, const QString& detailLayout,
                 const QStringList& lines, const QString& footerLayout, const QStringList& footer);
}  // namespace tpl

// The demo database with its document classes, a shown host panel of
// 800 x 520 and a decorator over it; invoices are stored and opened through
// the real data layer.
class DecoratorTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TEZDataProvider* Provider() { return FProvider.get(); }

    // A stored invoice: number INV-1, terms 3, lines of (quantity, price) with tax code 1 and their amounts.
    Variant StoredInvoice(const QVector<std::pair<const char*, const char*>>& lines);
    // Loads the template (a file of the demo templates, or XML text), binds the
    // invoice, decorates the host panel and shows everything.
    void Open(const Variant& invoiceId, const QString& fileOrXml = QStringLiteral("invoice.xml"));
    void CloseDocument();

    TDocumentElement* Element(const char* name, const char* className = nullptr) const;
    // The control's text of an element of the footer (the lines may use the same name).
    QString FooterText(const char* name) const;
    TDecorativeElement* Shown(const char* name, const char* className = nullptr) const;
    template <class T>
    T* Control(const char* name) const;
    TEzAggregableObjectCollection* Lines() const;
    // The grid of the first details section, and a line selected in it.
    TDocumentDetailsDecorativeElement* Grid() const;
    void SelectLine(int row);
    // Runs posted events (the editing controller posts its updates).
    static void RunPosted();

    std::unique_ptr<TEZDataProvider> FProvider;
    std::unique_ptr<TDecoratorCollections> FCollections;
    std::unique_ptr<QWidget> FHost;
    QWidget* FPanel = nullptr;
    std::unique_ptr<TDocumentDecorator> FDecorator;
    std::unique_ptr<TEzAggregableObject> FInvoice;
    std::unique_ptr<TDocument> FDocument;
};

template <class T>
T* DecoratorTest::Control(const char* name) const
{
    TDecorativeElement* shown = Shown(name);
    return shown ? qobject_cast<T*>(shown->Control()) : nullptr;
}
