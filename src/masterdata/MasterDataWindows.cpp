#include "masterdata/MasterDataWindows.h"

#include "masterdata/ObjectDestroyer.h"
#include "masterdata/frmObjectDelete.h"
#include "masterdata/frmAccount.h"
#include "masterdata/frmAdvancedSearch.h"
#include "masterdata/frmCompany.h"
#include "masterdata/frmCountry.h"
#include "masterdata/frmCustomer.h"
#include "masterdata/frmCustomerClass.h"
#include "masterdata/frmEmployee.h"
#include "masterdata/frmFiscalPeriod.h"
#include "masterdata/frmLocation.h"
#include "masterdata/frmOptions.h"
#include "masterdata/frmPayee.h"
#include "masterdata/frmSalesTaxCode.h"
#include "masterdata/frmShipVia.h"
#include "masterdata/frmTaxJuris.h"
#include "masterdata/frmTerms.h"
#include "masterdata/frmUOM.h"
#include "masterdata/frmVendor.h"

#include "controls/WindowFactoryRegistry.h"
#include "objmodel/EzAggregableObject.h"
#include "platform/ui/ModalRunner.h"

namespace {

template <class TEditor>
void RegisterEditor(const char* windowName)
{
    lw::controls::WindowFactoryRegistry::RegisterModal(
        QString::fromLatin1(windowName), [](QWidget* owner, TEzAggregableObject* row, int) {
            TEditor editor(owner, row);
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
        const std::unique_ptr<TfrmOptions> window = TfrmOptions::CreateWithMode(nullptr, mode);
        return lw::ui::ModalRunner::Exec(*window) == QDialog::Accepted ? window->WorkingCompany() : Variant::Null();
    });
    lw::controls::WindowFactoryRegistry::RegisterModal(QStringLiteral("TfrmFiscalPeriod"), [](QWidget* owner, TEzAggregableObject*, int) {
        const std::unique_ptr<TfrmFiscalPeriod> window = TfrmFiscalPeriod::CreateForCompany(owner);
        const int result = lw::ui::ModalRunner::Exec(*window);
        return result == QDialog::Accepted ? Variant(result) : Variant::Null();
    });
    lw::controls::WindowFactoryRegistry::RegisterWindow(QStringLiteral("TfrmAdvancedSearch"),
                                                        [](QWidget* owner) { return new TfrmAdvancedSearch(owner); });
    // Deleting an object: the scan of its dependencies, and the window that shows them.
    lw::controls::WindowFactoryRegistry::RegisterDestroyer(
        QStringLiteral("TObjectDestroyer"), [](TEzAggregableObject* object, bool release, const QString& caption) {
            return std::make_unique<TObjectDestroyer>(object, release, caption);
        });
    lw::controls::WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmObjectDelete"), [](lw::controls::WindowArgs args) {
        return TfrmObjectDelete::CreateForDestroyer(args.Owner, args.ViewOnly, args.Destroyer);
    });
}
