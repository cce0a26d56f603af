#pragma once

#include "controls/manager/Observer.h"

// The observer list every implementer keeps: positions stay stable, Detach nils
// the first position holding the observer (Remove closes the list up instead).
class TObserverList {
public:
    // Appends; nil is ignored; the same observer twice takes two positions.
    void Attach(const TObserverPtr& observer);
    void Detach(const IObserver* observer);
    void Remove(const IObserver* observer);
    TObserverPtr At(int index) const;
    int Count() const { return int(FItems.size()); }
    // Delivers a copy of the message, with sender as its Sender, to each position
    // but nil ones and exclude. The count is taken once: observers attached meanwhile
    // get nothing, positions detached or removed meanwhile are skipped. Exceptions
    // pass to the caller.
    void Notify(const TReportMessage& message, const IObserver* exclude, const TObserverPtr& sender) const;

private:
    std::vector<TObserverPtr> FItems;
};

// An observer's name, tag and list, with the shared list behaviour.
class TObserverBase : public IObserver {
public:
    explicit TObserverBase(QString name) : FName(std::move(name)) {}

    void Notify(const TReportMessage& message, const IObserver* exclude) override;
    QString GetName() const override { return FName; }
    int GetTag() const override { return FTag; }
    void SetTag(int value) override { FTag = value; }
    TObserverPtr GetObserver(int index) const override { return FObservers.At(index); }
    void Attach(const TObserverPtr& observer) override { FObservers.Attach(observer); }
    void Detach(const IObserver* observer) override { FObservers.Detach(observer); }

protected:
    TObserverList FObservers;

private:
    QString FName;
    int FTag = 0;
};

// An observer its owner frees: references to it are guarded by its liveness token.
class TUncountedObserver : public TObserverBase {
public:
    using TObserverBase::TObserverBase;
    TObserverPtr Self() override { return TObserverPtr(this, FAlive); }

private:
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
};
