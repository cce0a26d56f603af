#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TAECheck;
class TEzAggregableObject;
class IObjectDestroyer;

namespace lw::controls {

// What the application manager hands a window it opens through RegisterForm. Each
// window reads the fields its constructor takes and ignores the rest:
//   TfrmWriteCheck                    Owner, ID (stored check) or Check + Mode (0 details, 1 edit)
//   TfrmReceivePaymentsFromCustomer   Owner, ID or Check (nullptr: a new payment)
//   TfrmMakeDeposits                  Owner, ID (deposit)
//   TfrmBillEdit                      Owner, ID (bill)
//   TfrmShowAdjustments               Owner, ID (operation, an integer)
//   TfrmPostEntries                   Owner
//   TfrmApplyCustomerAgings           Owner, List1 (invoices), List2 (customers), Date
//   TfrmSourceDocuments               ClassName (the destination document class)
//   TfrmObjectDelete                  Destroyer, ViewOnly
//   TfrmCheckNumberEnter              Owner, ID (check id), Mode (printed state, 2 printed),
//                                     List1 (proposed number), List2 (numbers supposed so far)
// Owner nullptr is the application. Borrowed pointers stay valid until the window is
// destroyed; the manager destroys every modal window after its exec(). The single MDI
// windows ("TfrmCheckRegister", "TfrmMTLedger", "TfrmARAgingSummary", "TfrmAdvancedSearch")
// take only their owner and come from RegisterWindow; the editors from RegisterModal.
// What the manager asks of a window afterwards is declared in controls/ManagedWindows.h.
struct WindowArgs {
    QWidget* Owner = nullptr;
    QString ClassName;
    TEzAggregableObject* Object = nullptr;                  // borrowed
    std::unique_ptr<TEzAggregableObject> OwnedObject;       // handed over
    Variant ID = Variant::Null();
    TAECheck* Check = nullptr;                              // borrowed, loaded
    IObjectDestroyer* Destroyer = nullptr;                  // borrowed
    int Mode = 0;
    bool ViewOnly = false;
    QString List1;
    QString List2;
    lw::TDateTime Date = 0;
};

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

    // A window or dialog made from the argument record, answered unshown (nullptr:
    // nothing to show). The manager shows it, modally or as an MDI child.
    using FormFactory = std::function<QWidget*(WindowArgs args)>;
    // The deletion machinery ("TObjectDestroyer"): gathers the object's dependencies.
    using DestroyerFactory = std::function<std::unique_ptr<IObjectDestroyer>(TEzAggregableObject* object, bool release,
                                                                             const QString& caption)>;

    // What a window class is opened as: an MDI child of the main window, a navigator
    // page (".frm" addresses), or both (one entry).
    enum Mark { AsWindow = 1, AsPage = 2 };

    static void RegisterModal(const QString& className, ModalFactory factory);
    static void RegisterWindow(const QString& className, WindowFactory factory, int marks = AsWindow);
    // A page is made with no owner and stays hidden until its page embeds it.
    static void RegisterPage(const QString& className, WindowFactory factory) { RegisterWindow(className, std::move(factory), AsPage); }
    static void RegisterDocument(const QString& className, DocumentFactory factory);
    static void RegisterForm(const QString& className, FormFactory factory);
    static void RegisterDestroyer(const QString& className, DestroyerFactory factory);
    // Empty when none is registered.
    static ModalFactory Modal(const QString& className);
    static WindowFactory Window(const QString& className);
    // The page of that class name, looked up without regard to case among the entries
    // marked as pages only; empty when none.
    static WindowFactory Page(const QString& className);
    static DocumentFactory Document(const QString& className);
    static FormFactory Form(const QString& className);
    static DestroyerFactory Destroyer(const QString& className);
    // Registered as any kind.
    static bool IsRegistered(const QString& className);
    static void Unregister(const QString& className);
};

}  // namespace lw::controls
