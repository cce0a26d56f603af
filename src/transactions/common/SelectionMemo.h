#pragma once

// The ticks of a register list kept by row key, so that a re-sort (which clears the
// register's own flags) can put them back.

#include <QHash>
#include <QString>
#include <QVector>
#include <utility>

class TSelectionMemo {
public:
    // Forgets every entry and reserves room for count rows.
    void Reset(int count)
    {
        FItems.clear();
        FIndex.clear();
        FItems.reserve(count);
        FIndex.reserve(count);
    }
    // A new key is appended; a known key has its flag overwritten.
    void Set(const QString& key, bool selected)
    {
        const auto found = FIndex.constFind(key);
        if (found != FIndex.constEnd()) {
            FItems[*found].second = selected;
            return;
        }
        FIndex.insert(key, int(FItems.size()));
        FItems.append({key, selected});
    }
    bool IsSelected(const QString& key) const
    {
        const auto found = FIndex.constFind(key);
        return found != FIndex.constEnd() && FItems[*found].second;
    }
    int Count() const { return int(FItems.size()); }
    const QVector<std::pair<QString, bool>>& Items() const { return FItems; }

private:
    QVector<std::pair<QString, bool>> FItems;
    QHash<QString, int> FIndex;
};
