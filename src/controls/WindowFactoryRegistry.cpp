/*
 * Keeps three separate tables of window factories, keyed by class name: modal editors, windows
 * that stay open, and document windows. Subsystems fill them through the Register methods, and
 * callers fetch a factory by name and run it themselves.
 */
#include "controls/WindowFactoryRegistry.h"

#include <QHash>

namespace lw::controls {

namespace {

// Built on first use, so a registration made during static initialization finds the table ready,
// whatever the order of the source files.
QHash<QString, WindowFactoryRegistry::ModalFactory>& Modals()
{
    static QHash<QString, WindowFactoryRegistry::ModalFactory> factories;
    return factories;
}

QHash<QString, WindowFactoryRegistry::WindowFactory>& Windows()
{
    static QHash<QString, WindowFactoryRegistry::WindowFactory> factories;
    return factories;
}

QHash<QString, WindowFactoryRegistry::DocumentFactory>& Documents()
{
    static QHash<QString, WindowFactoryRegistry::DocumentFactory> factories;
    return factories;
}

}  // namespace

// Registering a name again replaces its earlier factory.
void WindowFactoryRegistry::RegisterModal(const QString& className, ModalFactory factory)
{
    Modals().insert(className, std::move(factory));
}

void WindowFactoryRegistry::RegisterWindow(const QString& className, WindowFactory factory)
{
    Windows().insert(className, std::move(factory));
}

void WindowFactoryRegistry::RegisterDocument(const QString& className, DocumentFactory factory)
{
    Documents().insert(className, std::move(factory));
}

// An unknown name gives an empty function and adds no entry; test it before calling, since calling
// an empty one throws.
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
    return Windows().value(className);
}

// Tables without the name are left unchanged.
void WindowFactoryRegistry::Unregister(const QString& className)
{
    Modals().remove(className);
    Windows().remove(className);
    Documents().remove(className);
}

}  // namespace lw::controls
