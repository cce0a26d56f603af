/*
 * Holds the installed manager's pointer and the default bodies of IManage's transaction-window
 * calls, which pass the main window as owner to the functions that run the dialogs.
 */
#include "controls/IManage.h"

#include "controls/TransactionWindowInterfaces.h"
#include "platform/ui/MainWindowRegistry.h"

namespace {
IManage* gManage = nullptr;
}

IManage* Manage()
{
    return gManage;
}

IManage* SetManage(IManage* manage)
{
    IManage* previous = gManage;
    gManage = manage;
    return previous;
}

// Does nothing until an implementation overrides it.
void IManage::OpenOperationSource(const Variant& /*operationId*/, bool /*inLedger*/) {}

void IManage::ShowAdjustments(const Variant& operationId)
{
    ShowOperationAdjustments(lw::ui::MainWindowRegistry::MainWindow(), operationId.ToInt());
}

bool IManage::ShowApplyCustomerAgings(const QString& invoices, const QString& customers, lw::TDateTime date)
{
    return ShowCustomerAgings(lw::ui::MainWindowRegistry::MainWindow(), invoices, customers, date);
}
