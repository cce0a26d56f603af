/*
 * Runs an editor dialog for one object, from creating the object to saving it and closing. OK goes
 * through accept to Save, which wraps RunSave; that validates, writes the properties, checks
 * uniqueness and stores inside a transaction. A step stops the save by throwing, and Save then
 * rolls back, reports according to the close style and leaves the dialog open. FLevelBefore ties
 * these together: it is the transaction depth to which a failure must return.
 */
#include "masterdata/lists/EditorDialog.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ValidationException.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/MessageBox.h"

#include <QDialogButtonBox>
#include <algorithm>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TEditorDialog::TEditorDialog(QWidget* owner, const QString& className, TEzAggregableObject* row, TCloseStyle style,
                             const QString& diagnosticsName)
    : QDialog(owner), FStyle(style), FDiagnosticsName(diagnosticsName)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FObject = TEzAggregableObject::Create(Provider(), className);
    // A row without an ObjectID counts as new, just like no row at all. Only the ID is taken over
    // here, not the row's other properties.
    FIsNew = row == nullptr || row->GetObjectID().IsEmptyOrNull();
    FObject->SetObjectID(FIsNew ? Variant() : row->GetObjectID());
}

TEditorDialog::~TEditorDialog() = default;

// Here the caller decides whether the object is new; the flag is not derived from the item's
// ObjectID as in the constructor.
void TEditorDialog::EditCopyOf(TEzAggregableObject& item, bool isNew)
{
    FObject->Assign(item);
    FIsNew = isNew;
}

TEZDataProvider* TEditorDialog::Provider() const
{
    return Manage()->DataProvider();
}

// Gives Null when there is no current employee or the employee has no company.
Variant TEditorDialog::CompanyID()
{
    TEzAggregableObject* employee = Manage()->CurrentEmployee();
    TEzAggregableObject* company = employee ? employee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject() : nullptr;
    return company ? company->GetObjectID() : Variant::Null();
}

void TEditorDialog::CenterOnMainWindow()
{
    QWidget* main = lw::ui::MainWindowRegistry::MainWindow();
    adjustSize();
    QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect area = main ? main->frameGeometry() : available;
    // A dialog wider than a small main window must still show its left edge.
    QRect placed(area.center() - rect().center(), frameGeometry().size());
    // Right and bottom are limited first, left and top last, so the top left corner wins when the
    // dialog is larger than the screen. With a screen from 0 to 1919 and a frame 800 wide at left
    // 1401, the right edge is 2200; it moves to 1919 and the left edge to 1120.
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    move(placed.topLeft());
}

void TEditorDialog::Refuse(const QString& text, QWidget* focus)
{
    if (focus)
        focus->setFocus();
    throw EValidationException(text);
}

void TEditorDialog::CheckUnique(const QString& method, const QString& text, QWidget* focus)
{
    const Variant answer = FObject->CallMethod(method, QString(), {})->GetValue();
    // Only an answer of 0 refuses; an empty or null answer passes as unique.
    if (!answer.IsEmptyOrNull() && answer.ToInt() == 0)
        Refuse(text, focus);
}

void TEditorDialog::Store()
{
    FObject->Save(0);
}

void TEditorDialog::RunSave()
{
    Validate();
    WriteProperties();
    // The check calls its method on FObject, so it has to follow WriteProperties.
    CheckUniqueness();
    FLevelBefore = Provider()->TransactionLevel();
    Provider()->BeginTrans();
    Store();
    const Variant id = FObject->GetObjectID();
    // Commits only if a level opened here is still there, so a transaction the caller had already
    // begun is not committed by mistake.
    if (Provider()->TransactionLevel() > FLevelBefore)
        Provider()->CommitTrans();
    // Set after the commit, so a failed save leaves the earlier value in place.
    FSavedID = id;
}

// A write transaction is never left open behind a box: other programs share the database.
void TEditorDialog::RollbackOpenTransaction()
{
    // Unwinds to the starting depth, not to zero: with FLevelBefore at 1 and a present level of 2,
    // the loop stops at 1 and the caller's own transaction survives.
    while (Provider()->TransactionLevel() > FLevelBefore)
        Provider()->RollbackTrans();
}

void TEditorDialog::ShowRefusal(const QString& text)
{
    if (FStyle == TCloseStyle::ResetModalResult)
        lw::Screen().Beep();
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), text, mtWarning, mbOK, std::nullopt, this);
}

// For KeepOpen the first edit gets the focus with its text selected, even if Refuse had focused
// another control; the other styles keep the focus as it is.
void TEditorDialog::AfterFailure()
{
    if (FStyle != TCloseStyle::KeepOpen)
        return;
    if (QWidget* first = FirstEdit()) {
        first->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(first))
            edit->selectAll();
    }
}

bool TEditorDialog::Save()
{
    // Recorded before the try because Validate can throw before RunSave records its own level, and
    // the handlers need a valid depth to compare with.
    FLevelBefore = Provider()->TransactionLevel();
    try {
        RunSave();
        return true;
    } catch (const lw::EAbort&) {
        // The first matching handler wins, so the specific types must stay ahead of lw::Exception
        // and std::exception.
        RollbackOpenTransaction();   // silent: whoever aborted has said why
    } catch (const EValidationException& e) {
        RollbackOpenTransaction();
        ShowRefusal(e.Message());
    } catch (const lw::Exception& e) {
        RollbackOpenTransaction();
        if (FStyle == TCloseStyle::CloseQuery)
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), e.Message(), mtWarning, mbOK, std::nullopt, this);
        else if (FStyle == TCloseStyle::KeepOpen)
            lw::ui::MessageBox::Show(QStringLiteral("Error"), e.Message(), mtError, mbOK, std::nullopt, this);
        else
            lw::ui::Application::HandleException(e);
    } catch (const std::exception& e) {
        RollbackOpenTransaction();
        lw::ui::Application::HandleException(e);
    }
    AfterFailure();
    return false;
}

void TEditorDialog::accept()
{
    // A failed save skips the base call, so the dialog stays open with its entries.
    if (Save())
        QDialog::accept();
}

QString TEditorDialog::GetDBInfo()
{
    QString text;
    TEzObjectDebugInfoBuilder(objectName()).GetObjectXML(FObject.get(), FDiagnosticsName, text);
    return text;
}

QDialogButtonBox* TEditorDialog::NewOkCancel(QWidget* parent, const char* okName)
{
    auto* buttons = new QDialogButtonBox(parent);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QString::fromLatin1(okName));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    // QDialog::accept is virtual, so this connection reaches the override above and OK saves
    // before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

// Refuses a parent that would make the object its own ancestor. The caller keeps previous between
// calls as the last accepted choice. With self 7 and previous 4, choosing 7 puts the combo back to
// 4, while an accepted 9 becomes the new previous.
void TEditorDialog::GuardParent(TEZComboBoxEx* combo, Variant& previous, const QString& cyclicMethod, const QString& refusal,
                                TEzAggregableObject* methodOwner)
{
    TEzAggregableObject* owner = methodOwner ? methodOwner : FObject.get();
    const Variant chosen = GetComboValue(combo);
    if (!IsNew() && !chosen.IsEmptyOrNull()) {
        const Variant self = FObject->GetObjectID();
        // Choosing the object itself is caught without calling the method, which is asked only
        // about other parents and answers 1 for a cycle.
        const bool cyclic =
            chosen.Equals(self)
            || owner->CallMethod(cyclicMethod, QStringLiteral("CurrentID;ChekingParrentID"), {self, chosen})->GetValue().ToInt() == 1;
        if (cyclic) {
            // Blocks the combo's signals so that putting the old value back is not taken for
            // another choice.
            QSignalBlocker block(combo);
            if (previous.IsEmptyOrNull())
                combo->setCurrentIndex(0);   // the empty item: no parent
            else
                SetComboValue(combo, previous);
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), refusal, mtWarning, mbOK, std::nullopt, this);
        }
    }
    // Read again from the combo, since a refusal may have replaced the chosen value.
    previous = GetComboValue(combo);
}
