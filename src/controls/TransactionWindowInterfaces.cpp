/*
 * Runs two transaction dialogs that are known here only by class name and interface. MakeWindow
 * gets the factory from WindowFactoryRegistry and returns the dialog along with its interface; the
 * caller then loads data through the interface and runs the dialog modally. The window's subsystem
 * must have registered the class before either function is called.
 */
#include "controls/TransactionWindowInterfaces.h"

#include "controls/WindowFactoryRegistry.h"
#include "platform/core/Exception.h"
#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <memory>

namespace {

// The registered window of that class, owned by the caller; raises when none is registered.
template <class Interface>
std::unique_ptr<QDialog> MakeWindow(const QString& className, QWidget* owner, Interface*& window)
{
    const auto factory = lw::controls::WindowFactoryRegistry::Window(className);
    if (!factory)
        throw lw::Exception(QStringLiteral("Cannot Create Form Unregistered Class: %1").arg(className));
    // Held as a plain widget first, so that the throw below still deletes a window of the wrong
    // kind.
    std::unique_ptr<QWidget> made(factory(owner));
    auto* dialog = qobject_cast<QDialog*>(made.get());
    // A cross-cast from the widget to an unrelated base, which needs the object's runtime type.
    window = dynamic_cast<Interface*>(made.get());
    if (!dialog || !window)
        throw lw::Exception(QStringLiteral("Cannot Create Form Unregistered Class: %1").arg(className));
    made.release();
    return std::unique_ptr<QDialog>(dialog);
}

}  // namespace

void ShowOperationAdjustments(QWidget* owner, int operationId)
{
    IOperationAdjustmentsWindow* window = nullptr;
    // `window` points into the object `dialog` owns, so it is valid only while `dialog` lives.
    const std::unique_ptr<QDialog> dialog = MakeWindow(QStringLiteral("TfrmShowAdjustments"), owner, window);
    window->LoadOperation(operationId);
    lw::ui::ModalRunner::Exec(*dialog);
}

bool ShowCustomerAgings(QWidget* owner, const QString& invoices, const QString& customers, lw::TDateTime date)
{
    IApplyCustomerAgingsWindow* window = nullptr;
    const std::unique_ptr<QDialog> dialog = MakeWindow(QStringLiteral("TfrmApplyCustomerAgings"), owner, window);
    window->Prepare(invoices, customers, date);
    window->LoadInterests();
    if (!window->HasUnappliedInterest())
        return false;
    lw::ui::ModalRunner::Exec(*dialog);
    return true;
}
