/*
 * A push button that logs edits of an attached object and shows the log in a modal view.
 * AttachObject takes the object's LogEntries and notes their count; RecordEdit then appends one
 * entry and enables the button. The noted count drives both the event type of new entries and
 * which of them the destructor may take back. Employee and event objects come from the shared
 * TEditHistoryObjects instance if there is one, otherwise they are looked up, and the first
 * RecordEdit installs them there.
 */
#include "controls/combos/EditHistoryButton.h"

#include "controls/combos/EditHistoryObjects.h"
#include "controls/manager/HostIdentity.h"
#include "controls/manager/frmLogView.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EZObjectSet.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/collections/EzObjectAggregator.h"
#include "platform/core/DateTime.h"
#include "platform/ui/app/ModalRunner.h"

#include <QDialog>
#include <QFontMetrics>

namespace {

const QString Caption = QStringLiteral("View Edit History...");

// The row where the field holds the value, as a business object; one without a
// key when there is none.
std::shared_ptr<TEzAggregableObject> Located(TEZObjectSet& set, const QString& fieldName, const QString& value)
{
    set.Locate(fieldName, value);
    return TEzAggregableObject::CreateFromRow(*set.Row());
}

}  // namespace

TEditHistoryButton::TEditHistoryButton(QWidget* owner) : QPushButton(Caption, owner)
{
    setObjectName(QStringLiteral("EditHistoryButton"));
    // The width follows the font of the owner's window, or the button's own font when it has no
    // owner.
    const QWidget* form = owner ? owner->window() : this;
    setFixedWidth(QFontMetrics(form->font()).horizontalAdvance(Caption) + 10);
    setEnabled(false);
    // Decided once, here: a button that finds no shared instance at construction is the one that
    // frees it on destruction.
    FCacheOwner = TEditHistoryObjects::Instance() == nullptr;
    connect(this, &QPushButton::clicked, this, &TEditHistoryButton::Click);
    WatchOwner();
}

TEditHistoryButton::~TEditHistoryButton()
{
    // The dialog's own destruction runs first when it deletes this button, so
    // its result was kept when it finished.
    const bool cancelled = !FAccepted;
    // The liveness token is tested before the entries are touched, because they were obtained from
    // the object. Deleting runs from the end so that the remaining indexes stay valid: with 2
    // entries at attach and 4 now, 3 goes first, then 2.
    if (cancelled && FEntries && !FCacheOwner && !FObjectAlive.expired())
        for (int i = FEntries->GetCount() - 1; i >= FInitialCount; --i)
            FEntries->Delete(i);
    if (FCacheOwner)
        TEditHistoryObjects::Free();
}

void TEditHistoryButton::WatchOwner()
{
    auto* dialog = qobject_cast<QDialog*>(window());
    // A window that is no dialog leaves FAccepted as it was; the same dialog is not connected
    // twice.
    if (!dialog || dialog == FOwnerDialog)
        return;
    FOwnerDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this](int result) { FAccepted = result == QDialog::Accepted; });
}

void TEditHistoryButton::AttachObject(TEzAggregableObject* object)
{
    // Repeated here because the button may have been placed in another window since construction.
    WatchOwner();
    FObject = object;
    FObjectAlive = object ? object->LivenessToken() : std::weak_ptr<void>();
    FEntries = object ? object->GetPropertyByName(QStringLiteral("LogEntries"))->GetAsCollection() : nullptr;
    FInitialCount = FEntries ? FEntries->GetCount() : 0;
    if (!FEntries)
        return;
    TEzObjectAggregator aggregator(FEntries, object->Provider());
    aggregator.Aggregate(QStringLiteral("EventType.Description"), false);
    aggregator.Aggregate(QStringLiteral("Employee.Name"), false);

    if (const TEditHistoryObjects* cache = TEditHistoryObjects::Instance()) {
        FCreatedEvent = cache->CreatedEvent();
        FModifiedEvent = cache->ModifiedEvent();
    } else {
        // One read of the events serves both.
        std::unique_ptr<TEZObjectSet> events = TEZObjectSet::Create(object->Provider(), QStringLiteral("CDEEvent"));
        FCreatedEvent = Located(*events, QStringLiteral("EventName"), QStringLiteral("Object created"));
        FModifiedEvent = Located(*events, QStringLiteral("EventName"), QStringLiteral("Object modified"));
    }
}

void TEditHistoryButton::RecordEdit(const QString& userName)
{
    // Without an attached object that has log entries, nothing is recorded and the button's state
    // stays unchanged.
    if (!FObject || !FEntries)
        return;
    const TEditHistoryObjects* cache = TEditHistoryObjects::Instance();
    if (cache) {
        // With a shared instance, userName is not consulted.
        FEmployee = cache->Employee();
    } else {
        std::unique_ptr<TEZObjectSet> employees = TEZObjectSet::Create(FObject->Provider(), QStringLiteral("CSEEmployee"));
        FEmployee = Located(*employees, QStringLiteral("Name"), userName);
    }
    setEnabled(true);

    const THostIdentity host = CurrentHostIdentity();
    TEzAggregableObject* entry = FEntries->AddNew();
    entry->GetPropertyByName(QStringLiteral("ClassName"))->SetValue(FObject->Row()->CodeName());
    entry->GetPropertyByName(QStringLiteral("EventDate"))->SetValue(Variant::FromDate(lw::Now()));
    // The count at attach decides, not the current one: 0 gives the created event, 3 the modified
    // event.
    TEzAggregableObject* event = FInitialCount == 0 ? FCreatedEvent.get() : FModifiedEvent.get();
    entry->GetPropertyByName(QStringLiteral("EventType"))->AssignObject(*event->GetReference());
    entry->GetPropertyByName(QStringLiteral("Employee"))->AssignObject(*FEmployee->GetReference());
    entry->GetPropertyByName(QStringLiteral("MachineName"))->SetValue(host.MachineName);
    entry->GetPropertyByName(QStringLiteral("IPAddress"))->SetValue(host.IPAddress);

    // From here on, later calls find the instance and skip the employee lookup.
    if (!cache)
        TEditHistoryObjects::Install(std::make_unique<TEditHistoryObjects>(FEmployee, FCreatedEvent, FModifiedEvent));
}

void TEditHistoryButton::Click()
{
    TfrmLogView view(this);
    view.Fill(FEntries, FInitialCount);
    lw::ui::ModalRunner::Exec(view);
}
