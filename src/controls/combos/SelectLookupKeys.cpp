// The "Lookup Keys" dialog for windows that pick a key from a result set without a combo box.
#include "controls/combos/ILookupKeysDialog.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"

#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"

#include <QDialog>

void SelectLookupKeys(QWidget* owner, lw::db::RecordSet* dataSet, const Variant& key, TLookupKeyRecord& keyRecord,
                      TAEDataProvider* gateway, const TLookupKeysSettings& settings, std::unique_ptr<QStringList>& fields)
{
    keyRecord = TLookupKeyRecord();
    try {
        const QString className = QString::fromLatin1(LookupKeysDialogClass);
        // The factory is found by name, so RegisterControlsWindows has to run before the first
        // call.
        const lw::controls::WindowFactoryRegistry::FormFactory factory = lw::controls::WindowFactoryRegistry::Form(className);
        if (!factory)
            throw lw::Exception(QStringLiteral("The window \"%1\" is not registered.").arg(className));
        lw::controls::WindowArgs args;
        args.Owner = owner;
        args.ClassName = className;
        // Owned here although it also has a parent widget: the dialog is gone when the try block
        // is left, before an error box is shown.
        std::unique_ptr<QWidget> window(factory(std::move(args)));
        if (!window)
            return;
        // The registry returns a plain widget; the dialog is needed through both interfaces, one
        // for its answers and one to run it modally.
        auto* lookup = dynamic_cast<ILookupKeysDialog*>(window.get());
        auto* dialog = qobject_cast<QDialog*>(window.get());
        if (!lookup || !dialog)
            throw lw::Exception(QStringLiteral("The window \"%1\" is not a lookup dialog.").arg(className));
        lookup->Setup(settings, gateway, key, dataSet);
        if (lw::ui::ModalRunner::Exec(*dialog) != QDialog::Accepted)
            return;
        keyRecord.Key = lookup->SelectedKey();
        keyRecord.Text = lookup->SelectedText();
        // An unchanged order leaves the caller's list as it was, even when that is null.
        if (lookup->OrderChanged())
            fields = std::make_unique<QStringList>(lookup->GetFieldOrder());
    } catch (const lw::EAbort&) {
        // Caught ahead of the general handler, so an abort reaches the caller without an error
        // box.
        throw;
    } catch (const std::exception& e) {
        // The key may already be set when a later call throws; this drops the half-filled record.
        keyRecord = TLookupKeyRecord();
        lw::ui::MessageBox::Show(QStringLiteral("Error"), lw::ExceptionMessage(e), lw::mtError, lw::mbOK, std::nullopt, owner);
    }
}

void CollectTabKeys(std::unique_ptr<QStringList>& target, const QStringList& lines)
{
    if (!target)
        target = std::make_unique<QStringList>();
    for (const QString& line : lines) {
        // "NAME<TAB>28<TAB>Person Name" adds NAME; a line that begins with a TAB adds an empty
        // name.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            *target << line.left(tab);
    }
}
