#pragma once

// Header only: usable by the tests that link the window registry (lw_controls).
#include "controls/WindowFactoryRegistry.h"

#include <QString>

namespace lw::test {

// A stand-in modal window registered under a class name for the life of the object;
// what was registered before comes back afterwards, so a failed assertion cannot leave
// the stand-in behind for the next test.
class ScopedModalFactory {
public:
    using Registry = lw::controls::WindowFactoryRegistry;

    ScopedModalFactory(const QString& className, Registry::ModalFactory factory)
        : FClassName(className), FPrevious(Registry::Modal(className))
    {
        Registry::RegisterModal(className, std::move(factory));
    }
    ~ScopedModalFactory()
    {
        if (FPrevious)
            Registry::RegisterModal(FClassName, FPrevious);
        else
            Registry::Unregister(FClassName);
    }
    ScopedModalFactory(const ScopedModalFactory&) = delete;
    ScopedModalFactory& operator=(const ScopedModalFactory&) = delete;

private:
    QString FClassName;
    Registry::ModalFactory FPrevious;
};

}  // namespace lw::test
