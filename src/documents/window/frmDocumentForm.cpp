/*
 * Shows one business document in its own window, where it can be edited, validated, saved,
 * approved, re-opened and printed. Load fills FWorkingCopy from the given object, builds FDocument
 * from the class's template, binds the two and lets FDecorator put the result on the sheet. Saving
 * runs through ValidateAndSave: errors stop it, warnings ask, and Save stores in one transaction.
 * Approving and re-opening go through PerformAction, which ends in Reload and so replaces
 * FDocument. FSavedContent is the digest that Modified compares against when the window closes,
 * and UpdateActions must follow whatever may change the status.
 */
#include "documents/window/frmDocumentForm.h"

#include "documents/model/Document.h"
#include "documents/elements/DocumentDecorator.h"
#include "documents/validators/DocumentValidator.h"

#include "controls/bars/ActionBarEx.h"
#include "controls/manager/IManage.h"
#include "controls/bars/ImageFactory.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "controls/bars/XPMenuItemEx.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/ObjectRepresentator.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/actions/ActionBarStyles.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/CreationStep.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {

// Property of the working copy that leads to the common record, where the date, company, number
// and status are kept; the status tests and actions go through it.
const QString CommonLink = QStringLiteral("Document");
constexpr int StatusOpen = 1;
constexpr int StatusApproved = 2;
// The white sheet's shadow falls this far right and down.
constexpr int ShadowOffset = 4;
// Gap in pixels around the sheet. PlaceDocumentPanel adds ShadowOffset to it at the right and
// bottom, and puts the border at half of it.
constexpr int SheetMargin = 8;

// "\n\r" of the warning dialog: a line feed, then a carriage return.
const QString Break = QStringLiteral("\n\r");

// A document without an ID counts as new: Load then fills in defaults, and UpdateActions keeps
// Print disabled.
bool NoObjectID(const Variant& id)
{
    return id.IsEmptyOrNull();
}

// A missing status reads as 0, which differs from StatusApproved, so UpdateActions leaves such a
// document editable.
int StatusOf(const Variant& value)
{
    return value.IsEmptyOrNull() ? 0 : value.ToInt();
}

}  // namespace

// Takes over the object, which may be null for a blank document. The returned window deletes
// itself on close, so the caller must not delete it or keep the pointer beyond that.
TfrmDocumentForm* TfrmDocumentForm::CreateForDocument(QWidget* owner, const QString& documentClassName,
                                                      std::unique_ptr<TEzAggregableObject> object)
{
    return new TfrmDocumentForm(owner, documentClassName, std::move(object));
}

TfrmDocumentForm::TfrmDocumentForm(QWidget* owner, const QString& documentClassName,
                                   std::unique_ptr<TEzAggregableObject> object)
    : QMainWindow(owner, Qt::Window), FDocumentClassName(documentClassName), FGivenObject(std::move(object))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Document"));
    setMinimumSize(640, 480);
    // Comes before BuildForm although resizeEvent uses FPanel: Qt holds back the resize event of a
    // hidden window until it is shown, and by then the panel exists.
    resize(800, 600);
    BuildForm();
    lw::ui::RunCreationStep(this, [this] { FormCreate(); });
    show();   // also when the creation failed before it showed the window
}

// Also runs after a creation that failed part way, so DropDocument and the manager are both tested
// for null. The document parts go before FGivenObject, the object they were loaded from.
TfrmDocumentForm::~TfrmDocumentForm()
{
    DropDocument();
    FGivenObject.reset();
    if (IManage* manage = Manage())
        manage->SaveFormState(this);
}

// The object name is the key by which Action finds the action again, and the window as parent both
// owns it and makes it a direct child, which that search requires.
QAction* TfrmDocumentForm::AddAction(const char* name, const char* caption, const char* hint)
{
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(QString::fromLatin1(hint));
    action->setToolTip(QString::fromLatin1(hint));
    return action;
}

// Gives nullptr for an unknown name. UpdateActions uses the results untested, so a name changed in
// BuildForm must be changed there as well.
QAction* TfrmDocumentForm::Action(const QString& name) const
{
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TfrmDocumentForm::BuildForm()
{
    QAction* previous = AddAction("aPrevious", "Pre&vious", "Previous");
    QAction* next = AddAction("aNext", "&Next", "Next");
    QAction* print = AddAction("aPrint", "&Print", "Print Document");
    QAction* find = AddAction("aFind", "&Find", "Find");
    QAction* saveAndClose = AddAction("aSaveAndClose", "&Save and Close Window", "Save and Close Window");
    QAction* saveAndNew = AddAction("aSaveAndNew", "S&ave and New Document", "Save and New Document");
    QAction* clear = AddAction("aClear", "&Clear", "Clear Edit Controls");
    clear->setEnabled(false);
    QAction* approve = AddAction("aFinalize", "&Approve", "Finalize Document");
    QAction* reOpen = AddAction("aReOpen", "&Re-Open", "Re-Open Document");
    QAction* finalize = AddAction("aFinalizeandCloseWindow", "F&inalize and Close Window", "Finalize and Close Window");

    // Each handler goes through Run, because Qt does not support exceptions that leave a slot; a
    // failure is reported and the window stays usable.
    connect(print, &QAction::triggered, this, [this] { Run([this] { Print(); }); });
    connect(saveAndClose, &QAction::triggered, this, [this] { Run([this] { SaveAndClose(); }); });
    connect(saveAndNew, &QAction::triggered, this, [this] { Run([this] { SaveAndNew(); }); });
    connect(approve, &QAction::triggered, this, [this] { Run([this] { Approve(); }); });
    connect(reOpen, &QAction::triggered, this, [this] { Run([this] { ReOpen(); }); });
    connect(finalize, &QAction::triggered, this, [this] { Run([this] { FinalizeAndClose(); }); });

    // The top panel: the menu bar, and the document's status at its right.
    FTop = new QWidget(this);
    FTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(FTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    FMenuBar = new TActionMainMenuBarEx(FTop);
    FMenuBar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    QMenu* file = FMenuBar->addMenu(QStringLiteral("&File"));
    file->addActions({print, saveAndClose, saveAndNew});
    QMenu* edit = FMenuBar->addMenu(QStringLiteral("&Edit"));
    edit->addActions({find, clear});
    QMenu* actions = FMenuBar->addMenu(QStringLiteral("&Actions"));
    actions->addActions({approve, reOpen, finalize});
    top->addWidget(FMenuBar, 1);
    FStatus = new QLabel(QStringLiteral("Status"), FTop);
    FStatus->setObjectName(QStringLiteral("pnlStatus"));
    FStatus->setFixedWidth(74);
    FStatus->setAlignment(Qt::AlignCenter);
    FStatus->setAutoFillBackground(true);
    QFont bold = FStatus->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    FStatus->setFont(bold);
    QPalette statusColours = FStatus->palette();
    statusColours.setColor(QPalette::Window, lw::ui::TemplateColor(lw::ui::clBtnHighlight, statusColours));
    statusColours.setColor(QPalette::WindowText, lw::ui::TemplateColor(8673583));
    FStatus->setPalette(statusColours);
    top->addWidget(FStatus);
    // Set as the menu widget instead of a plain menu bar, so that the status label can share the
    // row with the menus.
    setMenuWidget(FTop);

    FToolBar = new TActionToolBarEx(this);
    FToolBar->setObjectName(QStringLiteral("tbDocument"));
    FToolBar->setMovable(false);
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(FToolBar);
    FToolBar->addActions({saveAndClose, saveAndNew, clear});
    FToolBar->addSeparator();
    FToolBar->addActions({approve, finalize, reOpen});
    FToolBar->addSeparator();
    FToolBar->addActions({print, find});
    FToolBar->addSeparator();
    FToolBar->addActions({previous, next});
    // Save and close, save and new, finalize and close, previous and next show no caption: a
    // picture when the image table has one, else a short text.
    const std::pair<QAction*, const char*> compact[] = {
        {saveAndClose, "Save"}, {saveAndNew, "New"}, {finalize, "Finalize"}, {previous, "<"}, {next, ">"}};
    // Tool buttons show the icon text, while the menus keep the full caption of the same action.
    for (const auto& [action, text] : compact)
        action->setIconText(QString::fromLatin1(text));

    // The document sheet: a white panel over a black shadow inside a border, on the lowered client panel.
    FPanel = new QFrame(this);
    FPanel->setObjectName(QStringLiteral("Panel1"));
    FPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FPanel->setAutoFillBackground(true);
    QPalette panelColours = FPanel->palette();
    panelColours.setColor(QPalette::Window, lw::ui::TemplateColor(lw::ui::clBtnShadow, panelColours));
    FPanel->setPalette(panelColours);
    // Sibling widgets stack in creation order, so the border, the shadow and the sheet must be
    // created in this order for the sheet to lie on top.
    FShape = new QFrame(FPanel);
    FShape->setObjectName(QStringLiteral("Shape1"));
    FShape->setFrameStyle(QFrame::Box | QFrame::Plain);
    FShadow = new QWidget(FPanel);
    FShadow->setObjectName(QStringLiteral("pnlShadow"));
    FShadow->setAutoFillBackground(true);
    QPalette black = FShadow->palette();
    black.setColor(QPalette::Window, lw::ui::TemplateColor(lw::ui::clBlack));
    FShadow->setPalette(black);
    FDocumentPanel = new QWidget(FPanel);
    FDocumentPanel->setObjectName(QStringLiteral("pnlDocument"));
    FDocumentPanel->setAutoFillBackground(true);
    QPalette sheet = FDocumentPanel->palette();
    sheet.setColor(QPalette::Window, lw::ui::TemplateColor(lw::ui::clWindow, sheet));
    FDocumentPanel->setPalette(sheet);
    setCentralWidget(FPanel);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    FHint = new QLabel(bar);
    FHint->setFixedWidth(300);
    bar->addWidget(FHint);
    setStatusBar(bar);
}

// Worked example for an inner area of 800 by 600 at (0,0): the sheet is 780 by 580 at (8,8), the
// shadow has the same size at (12,12) and ends 8 short of the right and bottom edges, and the
// border is 792 by 592 at (4,4). The panels have no layout, so this must run again after each
// resize.
void TfrmDocumentForm::PlaceDocumentPanel()
{
    const QRect inner = FPanel->contentsRect();
    const QRect sheet = inner.adjusted(SheetMargin, SheetMargin, -SheetMargin - ShadowOffset, -SheetMargin - ShadowOffset);
    FShape->setGeometry(inner.adjusted(SheetMargin / 2, SheetMargin / 2, -SheetMargin / 2, -SheetMargin / 2));
    FShadow->setGeometry(sheet.translated(ShadowOffset, ShadowOffset));
    FDocumentPanel->setGeometry(sheet);
}

void TfrmDocumentForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    PlaceDocumentPanel();
}

bool TfrmDocumentForm::event(QEvent* event)
{
    // Hints go to the status bar's one panel, not over it as a passing message.
    if (event->type() == QEvent::StatusTip) {
        FHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true ends the handling here; passed on, QMainWindow would show the tip as a
        // temporary message over the label. An empty tip clears the label.
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmDocumentForm::FormCreate()
{
    const Variant givenId = FGivenObject ? FGivenObject->GetObjectID() : Variant::Null();
    // The name tells document windows apart: a stored CDEBill with ID 42 gives
    // frmDocumentFormCDEBill42, a new one just frmDocumentFormCDEBill.
    setObjectName(QStringLiteral("frmDocumentForm") + FDocumentClassName + (NoObjectID(givenId) ? QString() : givenId.ToString()));
    const QList<QIcon>* images = TImageFactory::Instance().ImageList();
    if (images && !images->isEmpty())
        setWindowIcon(images->value(TImageFactory::Instance().GetImageIndex(FDocumentClassName)));
    IManage* manage = Manage();
    if (!manage)
        throw lw::Exception(QStringLiteral("The application manager is not running."));
    manage->RestoreFormState(this);
    // The decorator lays out over the shown sheet, sized by the restored placement.
    show();
    PlaceDocumentPanel();
    FDecorator = std::make_unique<TDocumentDecorator>(FDocumentPanel, manage->DataProvider());
    // Must come before UpdateActions, which decides by FAutoCommit and FAllowUncommit whether
    // approving and re-opening are offered.
    ReadDocType();
    FSaved = false;
    if (QStyle* style = lw::ui::ActionBarStyles::Find(QString::fromLatin1(TXPStyleActionBarsEx::StyleName))) {
        FMenuBar->setStyle(style);
        FToolBar->setStyle(style);
    }
    // Without a given object a blank one is created. It has no ID, so Load treats it as a new
    // document and fills in number, date and company.
    if (!FGivenObject)
        FGivenObject = TEzAggregableObject::Create(manage->DataProvider(), FDocumentClassName);
    Load(FGivenObject.get());
    UpdateActions();
}

// Looks for the document type whose DocClassName equals this window's class and takes its two
// approval settings. The first match ends the search; without a match both settings keep the
// values they had.
void TfrmDocumentForm::ReadDocType()
{
    std::unique_ptr<TEzAggregableObjectCollection> types =
        TEzAggregableObjectCollection::Create(Manage()->DataProvider(), QStringLiteral("CDEDocType"));
    types->Load();
    for (int i = 0; i < types->GetCount(); ++i) {
        TEzAggregableObject* type = types->GetItem(i);
        if (type->GetPropertyByName(QStringLiteral("DocClassName"))->GetAsString() != FDocumentClassName)
            continue;
        FAutoCommit = type->GetPropertyByName(QStringLiteral("AutoCommit"))->GetValue().ToBool();
        FAllowUncommit = type->GetPropertyByName(QStringLiteral("AllowUncommit"))->GetValue().ToBool();
        return;
    }
}

// Gives nullptr while there is no working copy, as after Disable. UpdateActions and ShowStatus
// test for that; the handlers rely on their actions being disabled then.
TEzAggregableObject* TfrmDocumentForm::CommonRecord() const
{
    return FWorkingCopy ? FWorkingCopy->GetPropertyByName(CommonLink)->GetAsObject() : nullptr;
}

// Takes things apart in the reverse of the order in which Load connects them: the decorator was
// handed a plain pointer to FDocument, and FDocument was bound to a plain pointer to FWorkingCopy,
// so neither may go before its user.
void TfrmDocumentForm::DropDocument()
{
    if (FDecorator)
        FDecorator->Clear();
    FDocument.reset();
    FWorkingCopy.reset();
}

// State after a failed load: no document, an empty status and the saving, approving and printing
// actions off. FBroken also makes Modified answer false, so the window closes without a question.
void TfrmDocumentForm::Disable()
{
    DropDocument();
    FBroken = true;
    FStatus->setText(QString());
    UpdateActions();
}

// Works on a fresh object filled by Assign and stores no pointer to the given one, so the caller
// keeps ownership; SaveAndNew passes a local that is gone soon after. A failure at any step leaves
// the window disabled and is raised again for the caller to report.
void TfrmDocumentForm::Load(TEzAggregableObject* object)
{
    try {
        DropDocument();
        FBroken = false;
        IManage* manage = Manage();
        FWorkingCopy = TEzAggregableObject::Create(manage->DataProvider(), FDocumentClassName);
        FWorkingCopy->Assign(*object);
        const bool isNew = NoObjectID(object->GetObjectID());
        // Defaults are set before ShowDocument takes the digest, so a new document that nobody
        // touched does not count as modified. Without a current employee the company is left as it
        // is.
        if (isNew) {
            manage->NextNumber(FDocumentClassName, FNumberValue, FNumberText);
            TEzAggregableObject* common = CommonRecord();
            common->GetPropertyByName(QStringLiteral("Date"))->SetValue(Variant::FromDate(lw::Today()));
            if (TEzAggregableObject* employee = manage->CurrentEmployee()) {
                const Variant company = employee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject()->GetObjectID();
                common->GetPropertyByName(QStringLiteral("Company"))->GetAsObject()->SetObjectID(company);
            }
            common->GetPropertyByName(QStringLiteral("$ClassName"))->SetValue(FDocumentClassName);
            common->GetPropertyByName(QStringLiteral("Number"))->SetValue(FNumberText);
        }
        ShowStatus();
        LoadTemplate();
        FDocument->Bind(FWorkingCopy.get());
        ShowDocument();
        const QString name = FDocument->DocumentName();
        setWindowTitle((isNew ? QStringLiteral("New ") : QStringLiteral("Edit ")) + name);
    } catch (...) {
        Disable();
        throw;
    }
}

// The label gets the display text of the linked status object. Without a common record or a
// representator it becomes empty instead of keeping the previous text.
void TfrmDocumentForm::ShowStatus()
{
    QString text;
    TEzAggregableObject* common = CommonRecord();
    TEZDataProvider* provider = Manage()->DataProvider();
    if (common && provider->Representator())
        provider->Representator()->GetRepresentation(common->GetPropertyByName(QStringLiteral("DocStatus"))->GetAsObject(), text);
    FStatus->setText(text);
}

QString TfrmDocumentForm::StatusText() const
{
    return FStatus->text();
}

// Replaces FDocument by a new one, so the decorator must be cleared beforehand and Bind and
// ShowDocument must follow. A class without a template file still gets a document, just with
// nothing loaded into it.
void TfrmDocumentForm::LoadTemplate()
{
    IManage* manage = Manage();
    FDocument = std::make_unique<TDocument>(manage->DataProvider(), manage->CollectionProvider());
    const QString file = TDocument::TemplateFileName(FDocumentClassName);
    if (!file.isEmpty())
        FDocument->LoadFromFile(QDir(lw::ProgramDir()).filePath(QStringLiteral("DocumentTemplates/") + file));
}

void TfrmDocumentForm::ShowDocument()
{
    FDecorator->Decorate(FDocument.get());
    FDecorator->DisplayAll();
    // The baseline for Modified: from here on, a different digest means unsaved entries.
    FSavedContent = FDecorator->ContentDigest();
}

// Returns the validator's result flags: bit 2 for errors, bit 4 for warnings. The controls are
// stored first and blank lines dropped next, so that unused rows are not judged.
int TfrmDocumentForm::Validate()
{
    // What the controls hold is judged, also a value typed in the control that has the focus.
    FDecorator->StoreAll();
    FDecorator->DropBlankLines();
    const int flags = FDocument->Validate();
    if (flags & 2) {
        FDecorator->DisplayAll();
        // The balloons show for the selected line only: a failing line is selected first.
        FDecorator->ShowFirstFailingLine(FDocument->CurrentValidator());
    }
    return flags;
}

// Numbers the messages from 1: for A and B the list reads "1) A", then "2) B". The number is
// filled in before the message, so a percent sign within a message stays as it is.
QString TfrmDocumentForm::WarningText(const QStringList& messages, bool approve)
{
    QStringList entries;
    for (int i = 0; i < messages.size(); ++i)
        entries << QStringLiteral("%1) %2").arg(i + 1).arg(messages[i]);
    return QStringLiteral("There is list of  following warnings.") + Break + Break + entries.join(Break) + Break + Break
           + (approve ? QStringLiteral("Do you want to approve this document? ")
                      : QStringLiteral("Do you want to save this document? "));
}

// True when there is nothing to ask or the user answers Yes. The list takes in every message of
// the current validator; if there is no validator the question still appears, with an empty list.
bool TfrmDocumentForm::AcceptWarnings(int flags, bool approve)
{
    if (!(flags & 4))
        return true;
    QStringList messages;
    if (TDocumentValidator* validator = FDocument->CurrentValidator())
        for (int i = 0; i < validator->MessageCount(); ++i)
            messages << validator->GetMessage(i)->Text();
    return lw::ui::MessageBox::Show(QStringLiteral("Warning"), WarningText(messages, approve), mtWarning,
                                    mbYes | mbNo, std::nullopt, this)
           == mrYes;
}

// Stops at the first step that says no. With flags 4 the user is asked and Yes saves; with flags 6
// the error bit wins, so nothing is asked or saved. A failing Save does not return false but
// raises.
bool TfrmDocumentForm::ValidateAndSave(bool approve)
{
    const int flags = Validate();
    return !(flags & 2) && AcceptWarnings(flags, approve) && Save();
}

bool TfrmDocumentForm::Save()
{
    FDecorator->StoreAll();
    IManage* manage = Manage();
    TEZDataProvider* provider = manage->DataProvider();
    // The document and the number it took are stored together or not at all.
    provider->BeginTrans();
    try {
        FDocument->Save();
        if (!FNumberText.isEmpty())
            manage->IncrementGenerator(FDocumentClassName);
        provider->CommitTrans();
    } catch (...) {
        // The failure may have ended the transaction already, so the rollback is made only while
        // one is open. The exception goes on, which skips FSaved and the new digest: the entries
        // still count as unsaved.
        if (provider->InTransaction())
            provider->RollbackTrans();
        throw;
    }
    FSaved = true;
    FSavedContent = FDecorator->ContentDigest();
    // Approval comes after the transaction is committed, so a refused approval leaves the document
    // stored. It must also follow the digest above, since its Reload rebuilds the document and
    // takes a digest of its own.
    if (FAutoCommit)
        Commit();
    return true;
}

void TfrmDocumentForm::Commit()
{
    PerformAction(QStringLiteral("Commit"));
    FSaved = true;
}

void TfrmDocumentForm::Uncommit()
{
    PerformAction(QStringLiteral("Uncommit"));
    FSaved = true;
}

// Calls the common record's PerformAction method with "Commit" or "Uncommit". Only an answer above
// 0 is a success; null, 0 or a caught exception ends in the error box, with the exception's
// message if it has one. With FAutoCommit the success box is left out, as approval is then part of
// each save.
void TfrmDocumentForm::PerformAction(const QString& action)
{
    TEzAggregableObject* common = FDocument->WorkingCopy()->GetPropertyByName(CommonLink)->GetAsObject();
    // A refusal that has a reason (an account the books lack, debits that differ from
    // the credits) raises it; the box shows it instead of the bare refusal.
    Variant answer;
    QString reason;
    try {
        // An abort is passed on before the general handler can turn it into a reason, so it shows
        // no error box here and skips the Reload.
        answer = common->CallMethod(QStringLiteral("PerformAction"), QStringLiteral("Action"), {action})->GetValue();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const lw::Exception& e) {
        reason = e.Message();
    }
    const bool commit = action == QLatin1String("Commit");
    if (!answer.IsEmptyOrNull() && answer.ToInt() > 0) {
        if (!FAutoCommit)
            lw::ui::MessageBox::Show(QStringLiteral("Action Information"),
                                     commit ? QStringLiteral("Document approved successfully.")
                                            : QStringLiteral("Document re-opened successfully."),
                                     mtWarning, mbOK, std::nullopt, this);
    } else {
        // Shown with AutoCommit too: a silent refusal would close as if approved.
        lw::ui::MessageBox::Show(QStringLiteral("Action Execution Error"),
                                 !reason.isEmpty() ? reason
                                 : commit          ? QStringLiteral("Document is not approved successfully.")
                                                   : QStringLiteral("Document is not re-opened successfully."),
                                 mtError, mbOK, std::nullopt, this);
    }
    // Done after a refusal too, so the window shows the stored state whatever the answer was.
    Reload();
}

void TfrmDocumentForm::Reload()
{
    try {
        // Read before FDocument goes, and put back after Refresh so that the working copy still
        // stands for the same stored document.
        const Variant id = FDocument->WorkingCopy()->GetObjectID();
        if (FDecorator)
            FDecorator->Clear();
        // Dropped before the refresh because it is bound to the working copy, whose contents are
        // about to change.
        FDocument.reset();
        FWorkingCopy->Refresh();
        FWorkingCopy->SetObjectID(id);
        ShowStatus();
        // UpdateActions judges by DocStatusID while the label shows DocStatus; copying the linked
        // object's ID keeps the buttons and the label in agreement after an approval or a
        // re-opening.
        if (TEzAggregableObject* common = CommonRecord())
            common->GetPropertyByName(QStringLiteral("DocStatusID"))
                ->SetValue(common->GetPropertyByName(QStringLiteral("DocStatus"))->GetAsObject()->GetObjectID());
        LoadTemplate();
        FDocument->Bind(FWorkingCopy.get());
        ShowDocument();
    } catch (...) {
        Disable();
        throw;
    }
}

// Only an answer of exactly 1 allows re-opening; null or any other number refuses it.
bool TfrmDocumentForm::CheckReopen()
{
    const Variant answer = CommonRecord()->CallMethod(QStringLiteral("CheckReopen"), QString(), {})->GetValue();
    return !answer.IsEmptyOrNull() && answer.ToInt() == 1;
}

bool TfrmDocumentForm::CanPrint(const QString& className)
{
    return className != QLatin1String("CDEBill") && className != QLatin1String("CDEJournalEntry");
}

// Enables the actions by status and type settings. With DocStatusID 2 saving and approving are
// off, the sheet is read-only and re-opening depends on FAllowUncommit; with 1 or none the sheet
// can be edited and saved.
void TfrmDocumentForm::UpdateActions()
{
    QAction* saveAndClose = Action(QStringLiteral("aSaveAndClose"));
    QAction* saveAndNew = Action(QStringLiteral("aSaveAndNew"));
    QAction* reOpen = Action(QStringLiteral("aReOpen"));
    QAction* approve = Action(QStringLiteral("aFinalize"));
    QAction* finalize = Action(QStringLiteral("aFinalizeandCloseWindow"));
    QAction* print = Action(QStringLiteral("aPrint"));
    for (const char* name : {"aFind", "aPrevious", "aNext"})
        Action(QString::fromLatin1(name))->setEnabled(false);
    TEzAggregableObject* common = CommonRecord();
    if (FBroken || !common) {
        for (QAction* action : {saveAndClose, saveAndNew, reOpen, approve, finalize, print})
            action->setEnabled(false);
        return;
    }
    const bool approved = StatusOf(common->GetPropertyByName(QStringLiteral("DocStatusID"))->GetValue()) == StatusApproved;
    saveAndClose->setEnabled(!approved);
    saveAndNew->setEnabled(!approved);
    reOpen->setEnabled(approved && FAllowUncommit);
    // With FAutoCommit Save approves by itself, so the separate approving actions stay off; their
    // handlers would otherwise commit a second time.
    approve->setEnabled(!approved && !FAutoCommit);
    finalize->setEnabled(!approved && !FAutoCommit);
    if (FDecorator)
        FDecorator->SetReadOnly(approved);
    print->setEnabled(!NoObjectID(common->GetObjectID()) && CanPrint(FDocumentClassName));
}

// Boundary for the user's actions: whatever derives from std::exception ends in the application's
// handler. Work that failed counts as not done, so callers must set their result inside the work,
// as ConfirmClose does.
void TfrmDocumentForm::Run(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

// UpdateActions runs whether or not the document was approved, since a save alone gives a new
// document its ID and thereby enables Print.
void TfrmDocumentForm::Approve()
{
    if (ValidateAndSave(true))
        Commit();
    UpdateActions();
}

void TfrmDocumentForm::ReOpen()
{
    if (CheckReopen())
        Uncommit();
    else
        lw::ui::MessageBox::Show(QStringLiteral("Action Information"),
                                 QStringLiteral("Can't Re-Open document because it has approved documents that refer to it."),
                                 mtWarning, mbOK, std::nullopt, this);
    UpdateActions();
}

void TfrmDocumentForm::SaveAndClose()
{
    if (ValidateAndSave(false)) {
        // Save has just renewed the digest, so closeEvent finds nothing modified and asks no
        // second question.
        close();
        return;
    }
    UpdateActions();
}

void TfrmDocumentForm::SaveAndNew()
{
    if (ValidateAndSave(false)) {
        // The blank object has no ID, so Load gives it the next number and today's date; the
        // settings from ReadDocType still hold, as the class is the same.
        std::unique_ptr<TEzAggregableObject> blank = TEzAggregableObject::Create(Manage()->DataProvider(), FDocumentClassName);
        Load(blank.get());
    }
    UpdateActions();
}

void TfrmDocumentForm::FinalizeAndClose()
{
    if (ValidateAndSave(true)) {
        Commit();
        close();
    }
}

void TfrmDocumentForm::Print()
{
    // The report reads the common record, which every document class shares.
    const Variant id = CommonRecord()->GetObjectID();
    showMinimized();
    // Lets the minimizing take effect before the report is opened.
    QApplication::processEvents();
    Manage()->OpenPage(QStringLiteral("acc://ledgerwick/") + FDocumentClassName + QStringLiteral(".rpt?ObjectID=") + id.ToString(),
                       true);
}

// Compares contents instead of tracking keystrokes, so a value changed and then typed back is no
// change. As a side effect the controls are stored into the document. Read-only and broken windows
// have nothing to lose.
bool TfrmDocumentForm::Modified()
{
    if (FBroken || !FDocument || !FDecorator || FDecorator->ReadOnly())
        return false;
    try {
        FDecorator->StoreAll();
    } catch (const std::exception&) {
        return true;   // what the controls hold could not be taken: ask rather than lose it
    }
    return FDecorator->ContentDigest() != FSavedContent;
}

// True lets the window close. No closes without saving; Cancel, or anything else that is not Yes,
// keeps it open. After Yes it closes only if the save succeeds.
bool TfrmDocumentForm::ConfirmClose()
{
    if (!Modified())
        return true;
    const int answer = lw::ui::MessageBox::Show(QStringLiteral("Confirm"), QStringLiteral("Do you want to save this document? "),
                                                mtConfirmation, mbYes | mbNo | mbCancel, mbYes, this);
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    // Stays false when validation fails, a warning is declined or Run catches an exception, so the
    // window remains open with the entries in it.
    bool saved = false;
    Run([&] { saved = ValidateAndSave(false); });
    UpdateActions();
    return saved;
}

void TfrmDocumentForm::closeEvent(QCloseEvent* event)
{
    // Closed by the frame, Close All, log off or the program's exit: entries are not lost unasked.
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    // FSaved is set once something was stored, approved or re-opened from this window; otherwise
    // the active page has nothing new to show and is not refreshed.
    if (FSaved)
        if (IManage* manage = Manage())
            manage->RefreshActivePage();
    event->accept();
}

// Must run before a document window is requested by its name from the registry. The registered
// function passes ownership of the object on to the window.
void RegisterDocumentWindows()
{
    lw::controls::WindowFactoryRegistry::RegisterDocument(
        QStringLiteral("TfrmDocumentForm"),
        [](const QString& documentClassName, std::unique_ptr<TEzAggregableObject> object) -> QWidget* {
            // No parent: a top-level window with its own taskbar entry.
            return TfrmDocumentForm::CreateForDocument(nullptr, documentClassName, std::move(object));
        });
}
