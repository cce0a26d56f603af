/*
 * Keeps observers by position and delivers messages to them in order of attachment.
 * TObserverBase::Notify passes its own Self() as the sender, so a receiver can answer or detach
 * it. Handlers may change the list during delivery, which is why Detach only nils a position.
 */
#include "controls/manager/ObserverList.h"

#include <algorithm>

void TObserverList::Attach(const TObserverPtr& observer)
{
    if (observer)
        FItems.push_back(observer);
}

void TObserverList::Detach(const IObserver* observer)
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TObserverPtr& item) { return item.Is(observer); });
    if (it != FItems.end())
        *it = nullptr;
}

// Later entries move down one place, so a Notify in progress can pass over the one that follows a
// removed entry.
void TObserverList::Remove(const IObserver* observer)
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TObserverPtr& item) { return item.Is(observer); });
    if (it != FItems.end())
        FItems.erase(it);
}

TObserverPtr TObserverList::At(int index) const
{
    return index >= 0 && index < Count() ? FItems[size_t(index)] : TObserverPtr();
}

void TObserverList::Notify(const TReportMessage& message, const IObserver* exclude, const TObserverPtr& sender) const
{
    TReportMessage copy = message;
    copy.Sender = sender;
    const int count = Count();
    // The second test stops the loop when Remove has shortened the list meanwhile.
    for (int i = 0; i < count && i < Count(); ++i) {
        // The copy keeps a counted observer alive while it handles the message.
        const TObserverPtr target = FItems[size_t(i)];
        IObserver* observer = target.Get();
        if (!observer || observer == exclude)
            continue;
        observer->Update(copy);
    }
}

void TObserverBase::Notify(const TReportMessage& message, const IObserver* exclude)
{
    FObservers.Notify(message, exclude, Self());
}
