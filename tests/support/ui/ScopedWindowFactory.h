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

// No factory of any kind under a class name for the life of the object, whatever
// another test of the same process registered; what was there comes back afterwards.
class ScopedAbsentWindow {
public:
    using Registry = lw::controls::WindowFactoryRegistry;

    explicit ScopedAbsentWindow(const QString& className)
        : FClassName(className), FModal(Registry::Modal(className)), FWindow(Registry::Window(className)),
          FPage(Registry::Page(className)), FDocument(Registry::Document(className)), FForm(Registry::Form(className)),
          FDestroyer(Registry::Destroyer(className))
    {
        Registry::Unregister(className);
    }
    ~ScopedAbsentWindow()
    {
        if (FModal)
            Registry::RegisterModal(FClassName, FModal);
        if (FWindow || FPage)
            Registry::RegisterWindow(FClassName, FWindow ? FWindow : FPage,
                                     (FWindow ? Registry::AsWindow : 0) | (FPage ? Registry::AsPage : 0));
        if (FDocument)
            Registry::RegisterDocument(FClassName, FDocument);
        if (FForm)
            Registry::RegisterForm(FClassName, FForm);
        if (FDestroyer)
            Registry::RegisterDestroyer(FClassName, FDestroyer);
    }
    ScopedAbsentWindow(const ScopedAbsentWindow&) = delete;
    ScopedAbsentWindow& operator=(const ScopedAbsentWindow&) = delete;

private:
    QString FClassName;
    Registry::ModalFactory FModal;
    Registry::WindowFactory FWindow;
    Registry::WindowFactory FPage;
    Registry::DocumentFactory FDocument;
    Registry::FormFactory FForm;
    Registry::DestroyerFactory FDestroyer;
};

using ScopedModalFactory = ScopedFactory<kinds::Modal>;
using ScopedFormFactory = ScopedFactory<kinds::Form>;
using ScopedWindowFactory = ScopedFactory<kinds::Window>;
using ScopedDocumentFactory = ScopedFactory<kinds::Document>;
using ScopedDestroyerFactory = ScopedFactory<kinds::Destroyer>;

}  // namespace lw::test
