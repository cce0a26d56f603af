#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TEzAggregableObject;

namespace lw::controls {

// The windows the application manager opens, registered by their class name
// ("TfrmCompany", "TfrmOptions", ...) by the subsystems at start, so the shell
// creates them without including them.
class WindowFactoryRegistry {
public:
    // A modal editor or dialog: made with the owner (nullptr: the application), given
    // the object (nullptr: a new one) and a mode, shown modally and freed; it answers
    // the saved object's id (editors) or its modal result (dialogs), Null when it was
    // not closed with OK.
    using ModalFactory = std::function<Variant(QWidget* owner, TEzAggregableObject* object, int mode)>;
    // A window that stays open: made with the owner, not yet shown.
    using WindowFactory = std::function<QWidget*(QWidget* owner)>;
    // A document window: made for the document class, taking the object over (nullptr:
    // a new document); it shows itself and frees itself when closed.
    using DocumentFactory =
        std::function<QWidget*(const QString& documentClassName, std::unique_ptr<TEzAggregableObject> object)>;

    static void RegisterModal(const QString& className, ModalFactory factory);
    static void RegisterWindow(const QString& className, WindowFactory factory);
    static void RegisterDocument(const QString& className, DocumentFactory factory);
    // Empty when none is registered.
    static ModalFactory Modal(const QString& className);
    static WindowFactory Window(const QString& className);
    static DocumentFactory Document(const QString& className);
    static void Unregister(const QString& className);
};

}  // namespace lw::controls
