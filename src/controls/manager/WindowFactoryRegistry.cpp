/*
 * Maps class names to factories in five separate tables, one for each kind: modals, windows and
 * pages, documents, forms and destroyers. Registering stores a factory, and the lookups hand back
 * a copy or an empty function, which callers must test before calling since an empty std::function
 * throws. A name may stand in several tables at once, but registering it again in the same table
 * replaces the earlier entry. The tables are shared by the whole process and have no lock.
 */
#include "controls/manager/WindowFactoryRegistry.h"

#include <QHash>

namespace lw::controls {

namespace {

// The table is a local static, made on first use, so registering works even from another file's
// static initialiser. The other four tables do the same.
QHash<QString, WindowFactoryRegistry::ModalFactory>& Modals()
{
    static QHash<QString, WindowFactoryRegistry::ModalFactory> factories;
    return factories;
}

// Marks holds Mark bits: 1 window, 2 page, 3 both.
struct WindowEntry {
    WindowFactoryRegistry::WindowFactory Factory;
    int Marks = 0;
};

QHash<QString, WindowEntry>& Windows()
{
    static QHash<QString, WindowEntry> factories;
    return factories;
}

QHash<QString, WindowFactoryRegistry::DocumentFactory>& Documents()
{
    static QHash<QString, WindowFactoryRegistry::DocumentFactory> factories;
    return factories;
}

QHash<QString, WindowFactoryRegistry::FormFactory>& Forms()
{
    static QHash<QString, WindowFactoryRegistry::FormFactory> factories;
    return factories;
}

QHash<QString, WindowFactoryRegistry::DestroyerFactory>& Destroyers()
{
    static QHash<QString, WindowFactoryRegistry::DestroyerFactory> factories;
    return factories;
}

}  // namespace

void WindowFactoryRegistry::RegisterForm(const QString& className, FormFactory factory)
{
    Forms().insert(className, std::move(factory));
}

void WindowFactoryRegistry::RegisterDestroyer(const QString& className, DestroyerFactory factory)
{
    Destroyers().insert(className, std::move(factory));
}

WindowFactoryRegistry::FormFactory WindowFactoryRegistry::Form(const QString& className)
{
    return Forms().value(className);
}

WindowFactoryRegistry::DestroyerFactory WindowFactoryRegistry::Destroyer(const QString& className)
{
    return Destroyers().value(className);
}

// Compares case exactly, so a page that Page() finds under another spelling can read as
// unregistered here.
bool WindowFactoryRegistry::IsRegistered(const QString& className)
{
    return Modals().contains(className) || Windows().contains(className) || Documents().contains(className)
        || Forms().contains(className) || Destroyers().contains(className);
}

void WindowFactoryRegistry::RegisterModal(const QString& className, ModalFactory factory)
{
    Modals().insert(className, std::move(factory));
}

// There is one entry per name: a second call replaces factory and marks together. A class used
// both ways needs AsWindow | AsPage in a single call, as RegisterPage after RegisterWindow would
// leave it a page only.
void WindowFactoryRegistry::RegisterWindow(const QString& className, WindowFactory factory, int marks)
{
    Windows().insert(className, {std::move(factory), marks});
}

void WindowFactoryRegistry::RegisterDocument(const QString& className, DocumentFactory factory)
{
    Documents().insert(className, std::move(factory));
}

WindowFactoryRegistry::DocumentFactory WindowFactoryRegistry::Document(const QString& className)
{
    return Documents().value(className);
}

WindowFactoryRegistry::ModalFactory WindowFactoryRegistry::Modal(const QString& className)
{
    return Modals().value(className);
}

WindowFactoryRegistry::WindowFactory WindowFactoryRegistry::Window(const QString& className)
{
    // An unknown name yields a default entry with Marks 0, so it fails the test below just like an
    // entry marked only as a page.
    const WindowEntry entry = Windows().value(className);
    return entry.Marks & AsWindow ? entry.Factory : WindowFactory();
}

WindowFactoryRegistry::WindowFactory WindowFactoryRegistry::Page(const QString& className)
{
    // The hash finds exact keys only, so ignoring case takes a scan of the whole table. An entry
    // with both marks matches too. If two page names differ only in case, either may be found,
    // since QHash has no fixed order.
    for (auto it = Windows().cbegin(); it != Windows().cend(); ++it) {
        if ((it->Marks & AsPage) && it.key().compare(className, Qt::CaseInsensitive) == 0)
            return it->Factory;
    }
    return {};
}

// Removes the name from all five tables, by exact spelling; a table without it is unaffected.
void WindowFactoryRegistry::Unregister(const QString& className)
{
    Modals().remove(className);
    Windows().remove(className);
    Documents().remove(className);
    Forms().remove(className);
    Destroyers().remove(className);
}

}  // namespace lw::controls
