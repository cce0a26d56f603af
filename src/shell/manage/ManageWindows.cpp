// The manager's editors, document windows, deletion and web and mail addresses.
#include "shell/manage/Manage.h"
#include "shell/manage/ManageWindows.h"
#include "shell/main/frmAbout.h"
#include "shell/main/frmLegend.h"

#include "controls/manager/ManagedWindows.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/app/ShellOpen.h"
#include "platform/registry/Registry.h"

#include <QDialog>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>

// Opens editors, document windows and deletion dialogs by name, and turns stored text into web and
// mail addresses. Windows are not constructed directly, apart from the about box and the legend: a
// name is looked up in WindowFactoryRegistry, and a missing factory raises an exception.
// EditObject maps a class name to an editor or to OpenDocument, while RunModal shows a dialog and
// frees it. Open document windows are tracked in FDocumentWindows, so asking again for the same
// document brings its window forward.
Q_LOGGING_CATEGORY(lcManage, "lw.shell.manage")

using lw::controls::WindowArgs;
using lw::controls::WindowFactoryRegistry;

namespace {

// The editor window of each class EditObject serves, in the order the names are compared.
struct EditorEntry {
    const char* ClassName;
    // The editors share this signature, so serving a further class takes one more row in the
    // table.
    void (TManage::*Edit)(TEzAggregableObject*, Variant&);
};

// Names must match exactly, and the search stops at the first hit. Item and account detail classes
// share the editor of their master class.
const EditorEntry Editors[] = {
    {"CDEVendor", &TManage::EditVendor},
    {"CDECustomer", &TManage::EditCustomer},
    {"CDETaxJurisdiction", &TManage::EditTaxJurisdiction},
    {"CDELocation", &TManage::EditLocation},
    {"CDETerms", &TManage::EditTerms},
    {"CDEShipVia", &TManage::EditShipVia},
    {"CDECountry", &TManage::EditCountry},
    {"CDEPayee", &TManage::EditPayee},
    {"CDEUom", &TManage::EditUom},
    {"CDECustomerClass", &TManage::EditCustomerClass},
    {"CDEItem", &TManage::EditBranchItem},
    {"CDEItemInfo", &TManage::EditBranchItem},
    {"CDECompany", &TManage::EditCompany},
    {"CDEEmployee", &TManage::EditEmployee},
    {"CAEAccount", &TManage::EditAccount},
    {"CAEAccountInfo", &TManage::EditAccount},
    {"CDETaxCode", &TManage::EditSalesTaxCode},
};

// EditObject consults this list only after the editor table, so a class named in both would get
// its editor and no document window.
const char* const DocumentClasses[] = {"CDEPO",         "CDESO",          "CDEInvoice",         "CDEPOReceipt",
                                       "CDEBill",       "CDEReturnPO",    "CDEReturnPOReceipt", "CDEReturnSO",
                                       "CDECreditMemo", "CDEJournalEntry"};

// Detail classes deleted through their master, and the master's property.
const std::pair<const char*, const char*> DeletionOwners[] = {{"CDEItemInfo", "Item"}, {"CAEAccountInfo", "Account"}};

// A missing property and a property without an object both come back as null, so callers need a
// single check.
TEzAggregableObject* ObjectProperty(TEzAggregableObject& object, const QString& name)
{
    TEzPropertyValue* property = object.GetPropertyByName(name);
    return property ? property->GetAsObject() : nullptr;
}

// Null, empty and blank-string IDs all count as none. A 0 is an ID, because its text is not empty.
bool NoID(const Variant& id)
{
    return id.IsEmptyOrNull() || id.ToString().isEmpty();
}

}  // namespace

QWidget* MainForm()
{
    return lw::ui::MainWindowRegistry::MainWindow();
}

QStringList TManage::WindowNames()
{
    // The names asked of the factories in the code below all appear here with the same spelling,
    // so renaming a window means changing both places.
    return {
        "TfrmVendor",         "TfrmCustomer",        "TfrmTaxJuris",     "TfrmLocation",
        "TfrmTerms",          "TfrmShipVia",         "TfrmPayee",        "TfrmCustomerClass",
        "TfrmItem",           "TfrmSalesTaxCode",    "TfrmAccount",      "TfrmCountry",
        "TfrmUOM",            "TfrmCompany",         "TfrmEmployee",     "TfrmDocumentForm",
        "TfrmSourceDocuments", "TObjectDestroyer",   "TfrmObjectDelete", "TfrmWriteCheck",
        "TfrmReceivePaymentsFromCustomer", "TfrmMakeDeposits", "TfrmPostEntries", "TfrmBillEdit",
        "TfrmShowAdjustments", "TfrmApplyCustomerAgings", "TfrmCheckRegister", "TfrmMTLedger",
        "TfrmARAgingSummary", "TfrmAdvancedSearch",  "TfrmOptions",
    };
}

[[noreturn]] void RaiseUnregistered(const QString& className)
{
    throw lw::Exception(QStringLiteral("No window is registered under the name \"%1\".").arg(className));
}

// The caller owns the copy. An empty class name keeps the row's own class; another one creates an
// object of that class and fills it from the row, which OpenDocument uses to build a document of
// the requested class.
std::unique_ptr<TEzAggregableObject> CopyOfObject(const TEzAggregableObject& row, const QString& className)
{
    auto copy = TEzAggregableObject::Create(row.Provider(), className.isEmpty() ? row.Row()->ClassName() : className);
    copy->Assign(row);
    return copy;
}

// ---------------------------------------------------------------- editors

void TManage::RunEditor(const QString& window, int mode, TEzAggregableObject* row, Variant& result)
{
    const auto factory = WindowFactoryRegistry::Modal(window);
    if (!factory)
        RaiseUnregistered(window);
    // Only these four editors are given the main window as their owner; the others get none.
    const bool ownedByMain = window == QLatin1String("TfrmTaxJuris") || window == QLatin1String("TfrmLocation")
                             || window == QLatin1String("TfrmTerms") || window == QLatin1String("TfrmShipVia");
    // The editor answers Null unless it closed with OK, whatever it wrote meanwhile.
    result = factory(ownedByMain ? MainForm() : nullptr, row, mode);
}

void TManage::EditVendor(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmVendor"), 0, row, result);
}

void TManage::EditCustomer(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmCustomer"), 0, row, result);
}

void TManage::EditTaxJurisdiction(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmTaxJuris"), 0, row, result);
}

void TManage::EditLocation(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmLocation"), 0, row, result);
}

void TManage::EditTerms(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmTerms"), 0, row, result);
}

void TManage::EditShipVia(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmShipVia"), 0, row, result);
}

void TManage::EditPayee(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmPayee"), 0, row, result);
}

void TManage::EditCustomerClass(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmCustomerClass"), 0, row, result);
}

// Opens the same window as EditApprovedItem; only the mode differs, 1 here and 0 there.
void TManage::EditBranchItem(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmItem"), 1, row, result);
}

void TManage::EditApprovedItem(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmItem"), 0, row, result);
}

void TManage::EditSalesTaxCode(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmSalesTaxCode"), 0, row, result);
}

void TManage::EditAccount(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmAccount"), 0, row, result);
}

void TManage::EditCountry(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmCountry"), 0, row, result);
}

void TManage::EditUom(TEzAggregableObject* row, Variant& result)
{
    RunEditor(QStringLiteral("TfrmUOM"), 0, row, result);
}


void TManage::EditCompany(TEzAggregableObject* row, Variant& result)
{
    // The editor works on its own copy: the list keeps its row.
    const std::unique_ptr<TEzAggregableObject> company = row ? CopyOfObject(*row) : nullptr;
    // The copy is only lent to the editor and is destroyed on return, so nothing may keep a
    // pointer to it. A null row is passed on as null.
    RunEditor(QStringLiteral("TfrmCompany"), 0, company.get(), result);
}

void TManage::EditEmployee(TEzAggregableObject* row, Variant& result)
{
    // Cleared before the call, so the caller sees Null and no earlier answer if the editor throws.
    result = Variant::Null();
    RunEditor(QStringLiteral("TfrmEmployee"), 0, row, result);
}

// Tries the editor table, then the document classes, then the two inventory list names, which
// appear in neither table, so at most one window opens. An unknown class does nothing. For
// documents and unknown classes the result keeps the value the caller passed in.
void TManage::EditObject(const QString& className, TEzAggregableObject* object, Variant& result)
{
    bool matched = false;
    for (const EditorEntry& editor : Editors) {
        if (className == QLatin1String(editor.ClassName)) {
            (this->*editor.Edit)(object, result);
            matched = true;
            break;
        }
    }
    if (!matched) {
        for (const char* document : DocumentClasses) {
            if (className == QLatin1String(document)) {
                OpenDocument(object, className, result);
                break;
            }
        }
    }
    // The object lists of inventory pass their list names.
    if (className == QLatin1String("ApprovedInventory"))
        EditApprovedItem(object, result);
    else if (className == QLatin1String("BranchInventory"))
        EditBranchItem(object, result);
}

// ---------------------------------------------------------------- modal windows of the record kind

int TManage::RunModal(const QString& className, WindowArgs args, const std::function<bool(QDialog&)>& prepare,
                      const std::function<void(QDialog&, int)>& after)
{
    // Runs a registered dialog from creation to destruction. The prepare callback works on it
    // before it is shown and may cancel with false, which returns mrNone. The after callback gets
    // the dialog and its result while it still exists, the last chance to take anything out of it.
    const auto factory = WindowFactoryRegistry::Form(className);
    if (!factory)
        RaiseUnregistered(className);
    // The manager frees the window after exec(), also one that would free itself, and
    // one it never shows.
    const QPointer<QWidget> window = factory(std::move(args));
    // Runs on each way out, exceptions included. The QPointer turns null if the window has already
    // deleted itself, and deleting null does nothing, so it is not freed twice.
    const auto destroy = qScopeGuard([&window] { delete window.data(); });
    if (!window)
        return mrNone;
    // With this attribute left on, closing the dialog would delete it before the after callback
    // could read it.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* dialog = qobject_cast<QDialog*>(window.data());
    if (!dialog)
        throw lw::Exception(QStringLiteral("The window \"%1\" cannot be shown modally.").arg(className));
    if (prepare && !prepare(*dialog))
        return mrNone;
    const int result = lw::ui::ModalRunner::Exec(*dialog);
    // Checked again, because the window may have been destroyed during its modal run.
    if (after && window)
        after(*dialog, result);
    return result;
}

// ---------------------------------------------------------------- document windows

namespace {

// "Independent" of the class's "CDEDocType" entry is 0; no entry, or Null: independent.
bool IsDependentDocument(TEZDataProvider* provider, const QString& className)
{
    // The types are loaded anew on each call, and the first entry with a matching class name
    // decides. An Independent value of 0 makes the answer true.
    std::unique_ptr<TEzAggregableObjectCollection> types =
        TEzAggregableObjectCollection::Create(provider, QStringLiteral("CDEDocType"));
    types->Load();
    for (int i = 0; i < types->GetCount(); ++i) {
        TEzAggregableObject* type = types->GetItem(i);
        if (type->GetPropertyByName(QStringLiteral("DocClassName"))->GetAsString() != className)
            continue;
        const Variant independent = type->GetPropertyByName(QStringLiteral("Independent"))->GetValue();
        return !independent.IsEmptyOrNull() && !independent.ToBool();
    }
    return false;
}

}  // namespace

QList<QWidget*> TManage::DocumentWindows() const
{
    QList<QWidget*> windows;
    // A window that was closed and deleted leaves a null pointer in the list. Those are skipped
    // here and removed when OpenDocument adds the next window.
    for (const QPointer<QWidget>& window : FDocumentWindows)
        if (window)
            windows.append(window.data());
    return windows;
}

// The document comes from one of three places: a copy of the given row, a source document the user
// picks, or a new empty object. It then gets its branch, and either an open window for it is
// activated or a new one is created. The last parameter is unnamed because a document window
// returns no result.
void TManage::OpenDocument(TEzAggregableObject* row, const QString& className, Variant&)
{
    std::unique_ptr<TEzAggregableObject> document;
    if (row) {
        document = CopyOfObject(*row, className);
    } else if (IsDependentDocument(FDataProvider.get(), className)) {
        WindowArgs args;
        args.ClassName = className;
        std::unique_ptr<TEzAggregableObject> chosen;
        // The document is taken inside the callback because RunModal destroys the dialog before it
        // returns. TakeDocument hands over ownership, so the document outlives the dialog.
        RunModal(QStringLiteral("TfrmSourceDocuments"), std::move(args), nullptr, [&chosen](QDialog& dialog, int result) {
            if (result == QDialog::Accepted)
                if (auto* source = dynamic_cast<ISourceDocumentsDialog*>(&dialog))
                    chosen = source->TakeDocument();
        });
        // The user cancelled or chose nothing, and a dependent document is not opened without its
        // source.
        if (!chosen)
            return;
        document = std::move(chosen);
    } else {
        document = TEzAggregableObject::Create(FDataProvider.get(), className);
    }

    // The document is booked to its own company, else to the one the employee works in.
    if (TEzAggregableObject* common = ObjectProperty(*document, QStringLiteral("Document"))) {
        Variant branch = Variant::Null();
        if (TEzAggregableObject* company = ObjectProperty(*common, QStringLiteral("Company")))
            branch = company->GetObjectID();
        if (NoID(branch) && FCurrentEmployee)
            if (TEzAggregableObject* company = ObjectProperty(*FCurrentEmployee, QStringLiteral("Company")))
                branch = company->GetObjectID();
        // An ID that is an empty string is stored as Null, so the branch holds either a real ID or
        // nothing.
        common->GetPropertyByName(QStringLiteral("BranchID"))->SetValue(NoID(branch) ? Variant::Null() : branch);
    }

    const Variant id = document->GetObjectID();
    // The name identifies the window of a document: class "CDEPO" with ID 15 gives
    // "frmDocumentFormCDEPO15". A new document without an ID gives "frmDocumentFormCDEPO", so a
    // second new one of that class activates the first while a window of that name is open.
    const QString name = QStringLiteral("frmDocumentForm") + className + (NoID(id) ? QString() : id.ToString());
    for (QWidget* window : DocumentWindows()) {
        if (window->objectName() == name) {
            if (window->isMinimized())
                window->showNormal();
            window->raise();
            window->activateWindow();
            // The document prepared above is dropped here; the open window keeps the one it
            // already has.
            return;
        }
    }
    const auto factory = WindowFactoryRegistry::Document(QStringLiteral("TfrmDocumentForm"));
    if (!factory)
        RaiseUnregistered(QStringLiteral("TfrmDocumentForm"));
    // Ownership of the document passes to the factory, so the ID needed for the name had to be
    // read beforehand.
    if (QWidget* window = factory(className, std::move(document))) {
        window->setObjectName(name);
        // Drops the entries of windows that no longer exist, so the list does not grow with each
        // document opened and closed.
        FDocumentWindows.removeAll(nullptr);
        FDocumentWindows.append(window);
    }
}

// ---------------------------------------------------------------- deletion

TEzAggregableObject* TManage::GetDeletionOwner(TEzAggregableObject* object)
{
    // Null means that the object is deleted as itself: it is no detail class, or its master is not
    // set. The callers then fall back to the object they were given.
    if (!object || !object->Row())
        return nullptr;
    const QString className = object->Row()->ClassName();
    for (const auto& [detail, master] : DeletionOwners)
        if (className == QLatin1String(detail))
            return ObjectProperty(*object, QLatin1String(master));
    return nullptr;
}

namespace {

std::unique_ptr<IObjectDestroyer> MakeDestroyer(TEzAggregableObject* object, bool release, const QString& caption)
{
    const auto factory = WindowFactoryRegistry::Destroyer(QStringLiteral("TObjectDestroyer"));
    if (!factory)
        RaiseUnregistered(QStringLiteral("TObjectDestroyer"));
    return factory(object, release, caption);
}

}  // namespace

// Asks the user first, then deletes the master in place of a detail object. Returns true only when
// the deletion went through or the dialog was accepted; a No answers false before anything is
// looked up.
bool TManage::DeleteObject(TEzAggregableObject* object, const QString& caption, bool release)
{
    const QString question = QStringLiteral("Selected %1 will be deleted.\nDo you really want to delete selected %1?").arg(caption);
    if (lw::ui::MessageBox::Show(QStringLiteral("Question"), question, mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    TEzAggregableObject* target = GetDeletionOwner(object);
    if (!target)
        target = object;
    const std::unique_ptr<IObjectDestroyer> destroyer = MakeDestroyer(target, release, caption);
    // Without obstacles the object is deleted at once. Otherwise the dialog takes over with the
    // same destroyer, and its outcome is the answer.
    if (destroyer->CanDelete())
        return destroyer->Delete();
    WindowArgs args;
    // Lent to the dialog as a plain pointer. The destroyer lives in this method and RunModal frees
    // the window before returning, so the pointer stays valid as long as the window does.
    args.Destroyer = destroyer.get();
    return RunModal(QStringLiteral("TfrmObjectDelete"), std::move(args)) == QDialog::Accepted;
}

// Shows the dialog DeleteObject uses, but in view-only mode and without asking a question. True
// says that the window ran without an exception, not that the user accepted anything.
bool TManage::ShowDependencies(TEzAggregableObject* object, const QString& caption)
{
    try {
        TEzAggregableObject* target = GetDeletionOwner(object);
        const std::unique_ptr<IObjectDestroyer> destroyer = MakeDestroyer(target ? target : object, false, caption);
        WindowArgs args;
        args.Destroyer = destroyer.get();
        args.ViewOnly = true;
        RunModal(QStringLiteral("TfrmObjectDelete"), std::move(args));
        return true;
    } catch (const lw::EAbort&) {
        return false;
    } catch (const std::exception& e) {
        // Its callers ignore the answer: the user learns of the failure from the handler.
        lw::ui::Application::HandleException(e);
        return false;
    }
}

// ---------------------------------------------------------------- web and mail addresses

namespace {

// Characters a stored address may hold that a URL may not (a space, quotes, braces,
// a lone "%") percent-encoded; the URL's own delimiters and escapes are kept.
QString EncodeOutsideUrlSet(const QString& address)
{
    static const QString allowed = QStringLiteral(":/?#[]@!$&'()*+,;=-._~");
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{2}$"));
    QString result;
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        // A percent sign is kept only when two hex digits follow it. "a%20b" stays as it is, while
        // "100% x" becomes "100%25%20x".
        const bool escape = c == QLatin1Char('%') && hex.match(address.mid(i + 1, 2)).hasMatch();
        // Characters beyond ASCII pass through unchanged and are left to QUrl.
        if (c.unicode() > 0x7F || c.isLetterOrNumber() || escape || allowed.contains(c))
            result += c;
        else
            result += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    }
    return result;
}

}  // namespace

QUrl TManage::WebAddress(const QString& text)
{
    QString address = EncodeOutsideUrlSet(text.trimmed());
    const bool hasScheme = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                           || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (!hasScheme) {
        // Another scheme ("file:", "javascript:", "mailto:") is not a web address.
        // A host with a port ("example.com:8080") is no scheme.
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
        if (scheme.match(address).hasMatch())
            return {};
        address.prepend(QStringLiteral("http://"));
    }
    // Strict parsing repairs nothing, so stray characters had to be encoded before this point.
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    url.setScheme(url.scheme().toLower());
    url.setHost(url.host().toLower());
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return {};
    return url;
}

QUrl TManage::MailToAddress(const QString& address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The whole text is the path: "?" and "&" are encoded, never a query.
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    return url;
}

void TManage::OpenURL(const QString& address)
{
    const QUrl url = WebAddress(address);
    if (!url.isValid()) {
        // The log and the message both show the text as it was passed in, before trimming and
        // encoding, so the user can recognise the stored entry.
        qCWarning(lcManage).noquote() << "refused to open the web address" << address;
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("Cannot open web address \"%1\".").arg(address),
                                 mtWarning, mbOK);
        return;
    }
    lw::ui::ShellOpen::Open(url);
}

void TManage::OpenMailTo(const QString& address)
{
    lw::ui::ShellOpen::Open(MailToAddress(address));
}

// Opens the key without creating it. A missing key or value gives an empty string.
QString TManage::WebSite()
{
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    if (!machine.OpenKey(InstallKey, false))
        return {};
    return machine.ReadString(QStringLiteral("Web Site"), QString());
}

void TManage::ShowAbout()
{
    // Lives on the stack for the length of the modal run, so each call shows a fresh box.
    TfrmAbout about(MainForm());
    lw::ui::ModalRunner::Exec(about);
}

QWidget* TManage::ShowColorLegend()
{
    // Created on the first call and reused afterwards. It is not modal, so a later call just
    // brings the open legend to the front.
    if (!FLegend)
        FLegend = new TfrmLegend(MainForm());
    FLegend->show();
    FLegend->raise();
    FLegend->activateWindow();
    return FLegend;
}
