// The manager's transaction windows, registers and the way from a journal entry to its source.
#include "shell/manage/Manage.h"
#include "codes/LedgerCodes.h"
#include "shell/manage/ManageWindows.h"
#include "shell/main/frmMain.h"

#include "controls/manager/ManagedWindows.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/MessageBox.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

using lw::controls::WindowArgs;
using lw::controls::WindowFactoryRegistry;

namespace {

// Starting point of the arguments for the windows below: only the owner is set, and every other
// field keeps the default of WindowArgs until a caller fills it.
WindowArgs OwnedByMain()
{
    WindowArgs args;
    args.Owner = MainForm();
    return args;
}

WindowArgs ForID(const Variant& id)
{
    WindowArgs args = OwnedByMain();
    args.ID = id;
    return args;
}

// Hands over the caller's check by pointer, so the check must outlive the window. The mode is 0
// for a check passed in by a caller and 1 when ShowWriteCheckByNumber loaded it.
WindowArgs ForCheck(TAECheck* check, int mode)
{
    WindowArgs args = OwnedByMain();
    args.Check = check;
    args.Mode = mode;
    return args;
}

// Exact, case-sensitive match against the codes; an empty list gives false.
bool OneOf(const QString& text, std::initializer_list<const char*> codes)
{
    for (const char* code : codes)
        if (text == QLatin1String(code))
            return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- transaction windows

void TManage::ShowWriteCheck(int checkId)
{
    RunModal(QStringLiteral("TfrmWriteCheck"), ForID(checkId));
}

void TManage::ShowWriteCheckForCheck(TAECheck* check)
{
    RunModal(QStringLiteral("TfrmWriteCheck"), ForCheck(check, 0));
}

// Unlike ShowWriteCheck, which passes only the id, this loads the check first and returns the
// modal result. An error while loading goes to the caller.
int TManage::ShowWriteCheckByNumber(int checkId)
{
    // The check can live on the stack because RunModal destroys the window before it returns, so
    // nothing is left holding the pointer.
    TAECheck check(FGateway.get());
    check.SetObjectID(QString::number(checkId));
    check.Load();
    return RunModal(QStringLiteral("TfrmWriteCheck"), ForCheck(&check, 1));
}

void TManage::ShowReceivePayments(int id)
{
    RunModal(QStringLiteral("TfrmReceivePaymentsFromCustomer"), ForID(id));
}

void TManage::ShowReceivePaymentsForCheck(TAECheck* check)
{
    RunModal(QStringLiteral("TfrmReceivePaymentsFromCustomer"), ForCheck(check, 0));
}

// The loaded operation type picks the window: a received payment opens the receive-payments
// window, a made payment the write-check window. True means one of them was run, whatever the user
// did in it; false means another type or an error that was already reported here.
bool TManage::ShowCheckDetail(int checkId)
{
    try {
        TAECheck check(FGateway.get());
        check.SetObjectID(QString::number(checkId));
        check.Load();
        if (check.OperationType() == QLatin1String(lw::codes::PaymentReceived)) {
            ShowReceivePaymentsForCheck(&check);
            return true;
        }
        if (check.OperationType() == QLatin1String(lw::codes::PaymentMade)) {
            ShowWriteCheckForCheck(&check);
            return true;
        }
        return false;
    } catch (const lw::EAbort&) {
        // An abort passes on to the caller without a message box; other standard exceptions are
        // shown and turned into false.
        throw;
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"),
                                 QStringLiteral("Cannot not show check detail information.\n") + lw::ExceptionMessage(e),
                                 mtError, mbOK);
        return false;
    }
}

// Answers the window's own result flag, not the modal result; it stays false if the window is
// never run.
bool TManage::ShowMakeDeposits(int depositId)
{
    bool flag = false;
    RunModal(
        QStringLiteral("TfrmMakeDeposits"), ForID(depositId),
        [](QDialog& window) {
            window.raise();
            return true;
        },
        [&flag](QDialog& window, int) {
            // The flag has to be fetched in this callback, since the window no longer exists once
            // RunModal returns.
            flag = Implementation<IMakeDepositsWindow>(&window, QStringLiteral("TfrmMakeDeposits")).ResultFlag();
        });
    return flag;
}

void TManage::ShowPostEntries()
{
    RunModal(QStringLiteral("TfrmPostEntries"), OwnedByMain());
}

void TManage::ShowBillDetails(int billId)
{
    // The title is replaced before the window is shown; returning true lets it open.
    RunModal(QStringLiteral("TfrmBillEdit"), ForID(billId), [](QDialog& window) {
        window.setWindowTitle(QStringLiteral("Bill Details"));
        return true;
    });
}

void TManage::ShowAdjustments(const Variant& operationId)
{
    RunModal(QStringLiteral("TfrmShowAdjustments"), ForID(operationId.ToInt()));
}

// True means there was unapplied interest and the window was therefore shown. It does not tell
// whether the user applied any.
bool TManage::ShowApplyCustomerAgings(const QString& invoices, const QString& customers, lw::TDateTime date)
{
    WindowArgs args = OwnedByMain();
    args.List1 = invoices;
    args.List2 = customers;
    args.Date = date;
    bool shown = false;
    // Runs before the window is shown. The interests are loaded first so that the question after
    // it is put to loaded data; a false answer makes RunModal drop the window unshown.
    RunModal(QStringLiteral("TfrmApplyCustomerAgings"), std::move(args), [&shown](QDialog& window) {
        auto& agings = Implementation<IApplyCustomerAgingsWindow>(&window, QStringLiteral("TfrmApplyCustomerAgings"));
        agings.LoadInterests();
        shown = agings.HasUnappliedInterest();
        return shown;
    });
    return shown;
}

// ---------------------------------------------------------------- single windows

QWidget* TManage::ShowSingleWindow(const QString& name, const QString& className)
{
    auto* main = qobject_cast<TfrmMain*>(MainForm());
    if (!main)
        throw lw::Exception(QStringLiteral("The window \"%1\" needs the main window.").arg(className));
    // At most one window per name: an open one is returned and the factory is not asked.
    if (QWidget* window = main->FindMDIChild(name))
        return window;
    const auto factory = WindowFactoryRegistry::Window(className);
    if (!factory)
        RaiseUnregistered(className);
    QWidget* window = factory(main);
    // A factory may yield no window; the caller then gets nullptr and no frame is added.
    if (!window)
        return nullptr;
    window->setObjectName(name);
    // Closing deletes the window, so callers must not keep the returned pointer past that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A factory may already have put the window into an MDI frame. Only a window without one is
    // added here, otherwise it would be framed twice.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame)
        frame = main->MdiArea()->addSubWindow(window);
    window->show();
    main->MdiArea()->setActiveSubWindow(frame);
    return window;
}

QWidget* TManage::ShowCheckRegister()
{
    return ShowSingleWindow(QStringLiteral("frmCheckRegister"), QStringLiteral("TfrmCheckRegister"));
}

QWidget* TManage::ShowMasterTransactionLedger()
{
    return ShowSingleWindow(QStringLiteral("frmMTLedger"), QStringLiteral("TfrmMTLedger"));
}

QWidget* TManage::ShowARAgingSummary()
{
    return ShowSingleWindow(QStringLiteral("frmARAgingSummary"), QStringLiteral("TfrmARAgingSummary"));
}

void TManage::ShowAdvancedSearch()
{
    ShowSingleWindow(QStringLiteral("frmAdvancedSearch"), QStringLiteral("TfrmAdvancedSearch"));
}

void TManage::ShowLedgerAt(const Variant& operationId, lw::TDateTime firstDate, lw::TDateTime lastDate)
{
    QWidget* window = ShowMasterTransactionLedger();
    auto& ledger = Implementation<ILedgerWindow>(window, QStringLiteral("TfrmMTLedger"));
    ledger.ShowFirstPage();
    // The ledger may be a window already in use, so its old filter is cleared before the new
    // values are set; clearing later would lose them. LoadLedger comes last to read with the
    // complete filter.
    ledger.ResetFilter();
    ledger.SetEntryNo(operationId);
    ledger.SetEntryFilter(true);
    // The start is cut to midnight so that the whole first day counts: 45000.75 becomes 45000. The
    // end keeps its time of day.
    ledger.SetDateFrom(Variant::FromDate(std::floor(firstDate)));
    ledger.SetDateTo(Variant::FromDate(lastDate));
    ledger.LoadLedger();
    window->show();
}

// ---------------------------------------------------------------- the source of a journal entry

void TManage::OpenOperationSource(const Variant& operationId, bool ledgerOnly)
{
    TAEOperation operation(FGateway.get());
    operation.SetObjectID(operationId.ToString());
    operation.Load();
    // Shows the ledger from the entry's date up to now, filtered to this operation. FNow, when
    // set, replaces the clock.
    const auto ledger = [&] {
        ShowLedgerAt(operation.ObjectID().toInt(), operation.EntryDate(), FNow ? FNow() : lw::Now());
    };
    // The concrete document behind the "CDEDocument" common record: the first object of
    // the detail collection its "$ClassName" names.
    const auto document = [&] {
        const Variant sourceId = operation.SourceID();
        const auto common = TEzAggregableObject::Create(FDataProvider.get(), QStringLiteral("CDEDocument"));
        common->SetObjectID(sourceId);
        // The class name serves twice: as the property of the common record that holds the detail
        // collection, and as the class OpenDocument is given.
        const QString className = common->GetPropertyByName(QStringLiteral("$ClassName"))->GetAsString();
        if (className.isEmpty())
            throw lw::Exception(QStringLiteral("The source document %1 names no document class.").arg(sourceId.ToString()));
        // Only the first detail object is opened. A missing or empty collection raises an error,
        // so GetItem(0) always has an item.
        TEzAggregableObjectCollection* details = common->GetPropertyByName(className)->GetAsCollection();
        if (!details || details->GetCount() == 0)
            throw lw::Exception(QStringLiteral("The source document %1 has no %2.").arg(sourceId.ToString(), className));
        Variant result;
        OpenDocument(details->GetItem(0), className, result);
    };
    // This wins over any source type, so no document is looked up.
    if (ledgerOnly) {
        ledger();
        return;
    }
    // A null source type becomes empty text, so the comparisons below need no null check.
    const QString source = operation.SourceType().IsEmptyOrNull() ? QString() : operation.SourceType().ToString();
    // The source type decides first, and the operation type counts only when no source code
    // matches: a deposit whose source is a bill opens the bill. Deposits are opened by the
    // operation's own id, checks and bills by the source id. Whatever matches nothing ends in the
    // ledger.
    if (source == QLatin1String(lw::codes::CheckRegisterSource))
        ShowCheckDetail(operation.SourceID().ToInt());
    else if (source == QLatin1String(lw::codes::BillSource))
        ShowBillDetails(operation.SourceID().ToInt());
    else if (OneOf(source, {lw::codes::LedgerSourceCC, lw::codes::LedgerSourceCS, lw::codes::LedgerSourceIC, lw::codes::LedgerSourcePR}))
        ledger();
    else if (OneOf(source, {lw::codes::InvoiceSource, lw::codes::JournalEntrySource, lw::codes::PurchaseOrderSource, lw::codes::ReceiptSource}))
        document();
    else if (operation.OperationType() == QLatin1String(lw::codes::Deposit))
        ShowMakeDeposits(operationId.ToInt());
    else if (operation.OperationType() == QLatin1String(lw::codes::BillOperation))
        document();
    else
        ledger();
}
