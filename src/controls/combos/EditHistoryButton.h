#pragma once

#include <QPointer>
#include <QPushButton>
#include <memory>

class QDialog;
class TEzAggregableObject;
class TEzAggregableObjectCollection;

// "View Edit History...": the entity editors attach the edited object and
// record one log entry for this opening at once; it is saved with the object
// when the editor is confirmed. A click lists the entries the object had when
// it was attached. When the owning dialog does not end accepted, a button inside
// another editor removes its entry again, so the outer editor does not save it.
class TEditHistoryButton : public QPushButton {
    Q_OBJECT
public:
    explicit TEditHistoryButton(QWidget* owner);
    ~TEditHistoryButton() override;

    // Binds the object's "LogEntries" and preloads their events and employees.
    void AttachObject(TEzAggregableObject* object);
    // Adds the entry of this opening ("Object created" for an object without
    // entries, else "Object modified") for the employee of that login name,
    // and enables the button.
    void RecordEdit(const QString& userName);
    // Shows the log view of the attached object, modally.
    void Click();

    TEzAggregableObject* Object() const { return FObject; }
    TEzAggregableObjectCollection* Entries() const { return FEntries; }
    int InitialCount() const { return FInitialCount; }
    bool CacheOwner() const { return FCacheOwner; }

private:
    void WatchOwner();

    TEzAggregableObject* FObject = nullptr;
    std::weak_ptr<void> FObjectAlive;   // an editor may free its object before its buttons
    TEzAggregableObjectCollection* FEntries = nullptr;
    int FInitialCount = 0;
    std::shared_ptr<TEzAggregableObject> FEmployee;
    std::shared_ptr<TEzAggregableObject> FCreatedEvent;
    std::shared_ptr<TEzAggregableObject> FModifiedEvent;
    bool FCacheOwner = false;
    QPointer<QDialog> FOwnerDialog;
    bool FAccepted = false;   // the owning dialog ended accepted
};
