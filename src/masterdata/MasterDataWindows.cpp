/*
 * Ties window names to the code that makes the windows, so that an opener holding only a name can
 * get one through WindowFactoryRegistry. The modal entries build a window, run it through
 * ModalRunner and turn the outcome into a Variant, where Null means that there is nothing to
 * report. The other entries only make an object (a window, a page, a form or a destroyer) and
 * leave its use to the asker. A name can be found only once RegisterMasterDataWindows has run.
 */
#include "masterdata/MasterDataWindows.h"

#include "masterdata/lists/ObjectDestroyer.h"
#include "masterdata/lists/frmObjectDelete.h"
#include "masterdata/lists/frmAccount.h"
#include "masterdata/lists/frmAdvancedSearch.h"
#include "masterdata/company/frmBackup.h"
#include "masterdata/company/frmCompany.h"
#include "masterdata/lists/frmCountry.h"
#include "masterdata/people/frmCustomer.h"
#include "masterdata/lists/frmCustomerClass.h"
#include "masterdata/people/frmEmployee.h"
#include "masterdata/company/frmFiscalPeriod.h"
#include "masterdata/items/frmItem.h"
#include "masterdata/lists/frmLocation.h"
#include "masterdata/company/frmOptions.h"
#include "masterdata/people/frmPayee.h"
#include "masterdata/items/frmPhysicalAdjustment.h"
#include "masterdata/lists/frmSalesTaxCode.h"
#include "masterdata/lists/frmShipVia.h"
#include "masterdata/lists/frmTaxJuris.h"
#include "masterdata/lists/frmTerms.h"
#include "masterdata/items/frmUOM.h"
#include "masterdata/people/frmVendor.h"

#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/ui/app/ModalRunner.h"

namespace {

// TEditor needs a constructor taking owner and row, plus Opened() and SavedID(). The name and the
// type are given separately and nothing compares them, so a renamed class still answers to its old
// string.
template <class TEditor>
void RegisterEditor(const char* windowName)
{
    // The third argument, the mode, is unnamed here: whatever the opener passes for it has no
    // effect on these editors.
    lw::controls::WindowFactoryRegistry::RegisterModal(
        QString::fromLatin1(windowName), [](QWidget* owner, TEzAggregableObject* row, int) {
            // The editor lives on the stack for this one call, so SavedID() has to be read before
            // the lambda returns.
            TEditor editor(owner, row);
            // An editor that did not open is never run. The opener gets the same Null as after a
            // cancel and cannot tell the two apart.
            if (!editor.Opened())
                return Variant::Null();
            return lw::ui::ModalRunner::Exec(editor) == QDialog::Accepted ? editor.SavedID() : Variant::Null();
        });
}

}  // namespace

void RegisterMasterDataWindows()
{
    RegisterEditor<TfrmCountry>("TfrmCountry");
    RegisterEditor<TfrmUOM>("TfrmUOM");
    RegisterEditor<TfrmCustomerClass>("TfrmCustomerClass");
    RegisterEditor<TfrmSalesTaxCode>("TfrmSalesTaxCode");
    RegisterEditor<TfrmLocation>("TfrmLocation");
    RegisterEditor<TfrmShipVia>("TfrmShipVia");
    RegisterEditor<TfrmTerms>("TfrmTerms");
    RegisterEditor<TfrmTaxJuris>("TfrmTaxJuris");
    RegisterEditor<TfrmAccount>("TfrmAccount");
    RegisterEditor<TfrmCompany>("TfrmCompany");
    RegisterEditor<TfrmVendor>("TfrmVendor");
    RegisterEditor<TfrmCustomer>("TfrmCustomer");
    RegisterEditor<TfrmPayee>("TfrmPayee");
    RegisterEditor<TfrmEmployee>("TfrmEmployee");
    // The options window has no owner; it answers the working company chosen with OK.
    lw::controls::WindowFactoryRegistry::RegisterModal(QStringLiteral("TfrmOptions"), [](QWidget*, TEzAggregableObject*, int mode) {
        // The answer is worked out while the pointer still holds the window; it is destroyed only
        // after WorkingCompany() has been read.
        const std::unique_ptr<TfrmOptions> window = TfrmOptions::CreateWithMode(nullptr, mode);
        return lw::ui::ModalRunner::Exec(*window) == QDialog::Accepted ? window->WorkingCompany() : Variant::Null();
    });
    lw::controls::WindowFactoryRegistry::RegisterModal(QStringLiteral("TfrmFiscalPeriod"), [](QWidget* owner, TEzAggregableObject*, int) {
        const std::unique_ptr<TfrmFiscalPeriod> window = TfrmFiscalPeriod::CreateForCompany(owner);
        const int result = lw::ui::ModalRunner::Exec(*window);
        // There is no id to answer here, so OK is reported as the dialog code itself, which is 1
        // for QDialog::Accepted. Openers should test for Null and not read the value as an object
        // id.
        return result == QDialog::Accepted ? Variant(result) : Variant::Null();
    });
    // The item editor in its mode; a definition that makes no window raises to the opener.
    RegisterItemFrames();
    lw::controls::WindowFactoryRegistry::RegisterModal(QStringLiteral("TfrmItem"), [](QWidget* owner, TEzAggregableObject* row, int mode) {
        // Unlike the editors registered through the template, this one receives the opener's mode.
        const std::unique_ptr<TfrmItem> window = TfrmItem::CreateForObject(owner, mode, row);
        return lw::ui::ModalRunner::Exec(*window) == QDialog::Accepted ? window->SavedID() : Variant::Null();
    });
    lw::controls::WindowFactoryRegistry::RegisterWindow(QStringLiteral("TfrmAdvancedSearch"),
                                                        [](QWidget* owner) { return new TfrmAdvancedSearch(owner); });
    // The dialog's result is dropped and Null answered in each case, so the opener cannot learn
    // from it whether a backup or restore took place.
    lw::controls::WindowFactoryRegistry::RegisterModal(QStringLiteral("TfrmBackup"), [](QWidget* owner, TEzAggregableObject*, int) {
        TfrmBackup window(owner);
        lw::ui::ModalRunner::Exec(window);
        return Variant::Null();
    });
    // Deleting an object: the scan of its dependencies, and the window that shows them.
    lw::controls::WindowFactoryRegistry::RegisterDestroyer(
        QStringLiteral("TObjectDestroyer"), [](TEzAggregableObject* object, bool release, const QString& caption) {
            return std::make_unique<TObjectDestroyer>(object, release, caption);
        });
    // The form is given a destroyer and not the object itself, so the destroyer has to be made
    // before this window is asked for.
    lw::controls::WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmObjectDelete"), [](lw::controls::WindowArgs args) {
        return TfrmObjectDelete::CreateForDestroyer(args.Owner, args.ViewOnly, args.Destroyer);
    });
    // The physical count, a navigator page.
    lw::controls::WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmPhysicalAdjustment"),
                                                      [](QWidget* owner) { return new TfrmPhysicalAdjustment(owner); });
}
