/*
 * Keeps the program's one pointer to the application manager and supplies default bodies for the
 * operations that an IManage implementation may leave out. Callers fetch the manager with Manage()
 * and call through the virtual methods; an operation that is not overridden ends in NotAvailable,
 * which throws with the operation's name.
 */
#include "controls/manager/IManage.h"

#include "platform/core/Exception.h"

#include <utility>

namespace {

// Borrowed, not owned: whoever installs a manager must take it out with SetManage before
// destroying it.
IManage* gManage = nullptr;

// Being noreturn, it lets the defaults with a result type end without a return statement. The name
// passed becomes the message, as in "EditVendor is not available.", so it should match the method
// that calls it.
[[noreturn]] void NotAvailable(const char* operation)
{
    throw lw::Exception(QStringLiteral("%1 is not available.").arg(QLatin1String(operation)));
}

}  // namespace

IManage* Manage()
{
    return gManage;
}

// Returning the previous pointer lets a caller install a manager for a while and put the old one
// back afterwards; nullptr leaves none installed.
IManage* SetManage(IManage* manage)
{
    return std::exchange(gManage, manage);
}

// As in the other editor defaults below, the exception comes before result is touched, so the
// caller's variant keeps its value and must not be read as the Null of a cancelled editor.
void IManage::EditVendor(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditVendor");
}

void IManage::EditCustomer(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditCustomer");
}

void IManage::EditTaxJurisdiction(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditTaxJurisdiction");
}

void IManage::EditLocation(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditLocation");
}

void IManage::EditTerms(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditTerms");
}

void IManage::EditShipVia(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditShipVia");
}

void IManage::EditPayee(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditPayee");
}

void IManage::EditCustomerClass(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditCustomerClass");
}

void IManage::EditBranchItem(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditBranchItem");
}

void IManage::EditApprovedItem(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditApprovedItem");
}

void IManage::EditSalesTaxCode(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditSalesTaxCode");
}

void IManage::EditAccount(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditAccount");
}

void IManage::EditCountry(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditCountry");
}

void IManage::EditUom(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditUom");
}

void IManage::EditCompany(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditCompany");
}

void IManage::EditEmployee(TEzAggregableObject*, Variant&)
{
    NotAvailable("EditEmployee");
}

void IManage::OpenDocument(TEzAggregableObject*, const QString&, Variant&)
{
    NotAvailable("OpenDocument");
}

// Throws instead of answering false, which would tell the caller that the object was merely not
// deleted.
bool IManage::DeleteObject(TEzAggregableObject*, const QString&, bool)
{
    NotAvailable("DeleteObject");
}

bool IManage::ShowDependencies(TEzAggregableObject*, const QString&)
{
    NotAvailable("ShowDependencies");
}

// nullptr already means that there is no master to delete, so a missing implementation has to be
// reported by the exception.
TEzAggregableObject* IManage::GetDeletionOwner(TEzAggregableObject*)
{
    NotAvailable("GetDeletionOwner");
}

// The refusal text stays as it was; callers get an exception, not a denied right.
bool IManage::CanManage(const QString&, QString&)
{
    NotAvailable("CanManage");
}

void IManage::ShowWriteCheck(int)
{
    NotAvailable("ShowWriteCheck");
}

// Has its own name in the message, so a report tells it apart from ShowWriteCheck, which takes an
// id.
void IManage::ShowWriteCheckForCheck(TAECheck*)
{
    NotAvailable("ShowWriteCheckForCheck");
}

int IManage::ShowWriteCheckByNumber(int)
{
    NotAvailable("ShowWriteCheckByNumber");
}

void IManage::ShowReceivePayments(int)
{
    NotAvailable("ShowReceivePayments");
}

void IManage::ShowReceivePaymentsForCheck(TAECheck*)
{
    NotAvailable("ShowReceivePaymentsForCheck");
}

bool IManage::ShowCheckDetail(int)
{
    NotAvailable("ShowCheckDetail");
}

bool IManage::ShowMakeDeposits(int)
{
    NotAvailable("ShowMakeDeposits");
}

void IManage::ShowPostEntries()
{
    NotAvailable("ShowPostEntries");
}

void IManage::ShowBillDetails(int)
{
    NotAvailable("ShowBillDetails");
}

void IManage::ShowAdjustments(const Variant&)
{
    NotAvailable("ShowAdjustments");
}

// Here too false has a meaning of its own, that nothing applied, and is not used for a missing
// implementation.
bool IManage::ShowApplyCustomerAgings(const QString&, const QString&, lw::TDateTime)
{
    NotAvailable("ShowApplyCustomerAgings");
}

// The window defaults never answer nullptr, so a caller gets either an overriding method's answer
// or the exception.
QWidget* IManage::ShowCheckRegister()
{
    NotAvailable("ShowCheckRegister");
}

QWidget* IManage::ShowMasterTransactionLedger()
{
    NotAvailable("ShowMasterTransactionLedger");
}

QWidget* IManage::ShowARAgingSummary()
{
    NotAvailable("ShowARAgingSummary");
}

void IManage::ShowAdvancedSearch()
{
    NotAvailable("ShowAdvancedSearch");
}

void IManage::ShowLedgerAt(const Variant&, lw::TDateTime, lw::TDateTime)
{
    NotAvailable("ShowLedgerAt");
}

void IManage::OpenOperationSource(const Variant&, bool)
{
    NotAvailable("OpenOperationSource");
}

// The message names only the operation; the address is not part of it.
void IManage::OpenURL(const QString&)
{
    NotAvailable("OpenURL");
}

void IManage::OpenMailTo(const QString&)
{
    NotAvailable("OpenMailTo");
}
