#pragma once

// Header only: usable by the tests that link the window registry (lw_controls).
#include "controls/manager/WindowFactoryRegistry.h"

#include <QString>

namespace lw::test {

// A stand-in registered under a class name for the life of the object; what was
// registered before of that kind comes back afterwards, so a failed assertion cannot
// leave the stand-in behind for the next test.
template <class Kind>
class ScopedFactory {
public:
    using Registry = lw::controls::WindowFactoryRegistry;
    using Factory = typename Kind::Factory;

    ScopedFactory(const QString& className, Factory factory) : FClassName(className), FPrevious(Kind::Get(className))
    {
        Kind::Put(className, std::move(factory));
    }
    ~ScopedFactory()
    {
        if (FPrevious)
            Kind::Put(FClassName, FPrevious);
        else
            Registry::Unregister(FClassName);
    }
    ScopedFactory(const ScopedFactory&) = delete;
    ScopedFactory& operator=(const ScopedFactory&) = delete;

private:
    QString FClassName;
    Factory FPrevious;
};

namespace kinds {
using Registry = lw::controls::WindowFactoryRegistry;
struct Modal {
    using Factory = Registry::ModalFactory;
    static Factory Get(const QString& name) { return Registry::Modal(name); }
    static void Put(const QString& name, Factory factory) { Registry::RegisterModal(name, std::move(factory)); }
};
struct Form {
    using Factory = Registry::FormFactory;
    static Factory Get(const QString& name) { return Registry::Form(name); }
    static void Put(const QString& name, Factory factory) { Registry::RegisterForm(name, std::move(factory)); }
};
struct Window {
    using Factory = Registry::WindowFactory;
    static Factory Get(const QString& name) { return Registry::Window(name); }
    static void Put(const QString& name, Factory factory) { Registry::RegisterWindow(name, std::move(factory)); }
};
struct Document {
    using Factory = Registry::DocumentFactory;
    static Factory Get(const QString& name) { return Registry::Document(name); }
    static void Put(const QString& name, Factory factory) { Registry::RegisterDocument(name, std::move(factory)); }
};
struct Destroyer {
    using Factory = Registry::DestroyerFactory;
    static Factory Get(const QString& name) { return Registry::Destroyer(name); }
    static void Put(const QString& name, Factory factory) { Registry::RegisterDestroyer(name, std::move(factory)); }
};
}  // namespace kinds

using ScopedModalFactory = ScopedFactory<kinds::Modal>;
using ScopedFormFactory = ScopedFactory<kinds::Form>;
using ScopedWindowFactory = ScopedFactory<kinds::Window>;
using ScopedDocumentFactory = ScopedFactory<kinds::Document>;
using ScopedDestroyerFactory = ScopedFactory<kinds::Destroyer>;

}  // namespace lw::test
