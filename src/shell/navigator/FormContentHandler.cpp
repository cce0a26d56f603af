#include "shell/navigator/FormContentHandler.h"

#include "shell/navigator/ContentPane.h"

#include "controls/manager/WindowFactoryRegistry.h"
#include "platform/core/DelimitedText.h"
#include "platform/core/Exception.h"
#include "platform/core/Url.h"

#include <QLayout>
#include <QMetaProperty>
#include <QWidget>

namespace {

// The window's own declared QString property of that name (any case), below QWidget's.
QMetaProperty DeclaredTextProperty(const QWidget& window, const QString& name)
{
    for (const QMetaObject* meta = window.metaObject(); meta && meta != &QWidget::staticMetaObject;
         meta = meta->superClass()) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (QString::fromLatin1(property.name()).compare(name, Qt::CaseInsensitive) == 0)
                return property.metaType() == QMetaType::fromType<QString>() && property.isWritable() ? property
                                                                                                       : QMetaProperty();
        }
    }
    return {};
}

}  // namespace

TFormContentHandler::~TFormContentHandler()
{
    delete FWindow.data();
}

void TFormContentHandler::SetParameters(QWidget& window, const QStringList& items)
{
    for (const QString& item : items) {
        const QString name = lw::DelimitedName(item);
        const QString value = lw::DelimitedValue(items, name);
        if (name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
            window.setWindowTitle(value);
        else if (name.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
            window.setToolTip(value);
        else if (const QMetaProperty property = DeclaredTextProperty(window, name); property.isValid())
            property.write(&window, value);
    }
}

void TFormContentHandler::Open()
{
    Close();
    const lw::UrlParts url = lw::UrlParts::Parse(URL());
    const int extension = url.Document.indexOf(QLatin1String(".frm"));
    FFormClassName = QStringLiteral("Tfrm") + (extension < 0 ? url.Document : url.Document.left(extension));
    QString query = url.Query;
    query.remove(QLatin1Char('?'));
    const QStringList items = lw::SplitDelimited(query, QLatin1Char('&'));

    const auto factory = lw::controls::WindowFactoryRegistry::Page(FFormClassName);
    if (!factory)
        throw lw::Exception(QStringLiteral("Cannot Create Form Unregistered Class: %1").arg(FFormClassName));
    FWindow = factory(nullptr);
    if (!FWindow)
        return;
    SetParameters(*FWindow, items);
    if (FWindow->metaObject()->indexOfMethod("ApplyParameters()") >= 0)
        QMetaObject::invokeMethod(FWindow.data(), "ApplyParameters", Qt::DirectConnection);

    QWidget* panel = ContentPane()->ClientPanel();
    FWindow->setParent(panel, Qt::Widget);
    if (panel->layout())
        panel->layout()->addWidget(FWindow);
    FWindow->show();
}

void TFormContentHandler::Close()
{
    TContentHandler::Close();
    delete FWindow.data();
    FWindow.clear();
}
