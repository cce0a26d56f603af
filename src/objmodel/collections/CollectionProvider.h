#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TEZDataProvider;
class TEzAggregableObjectCollection;

// Hands out named collections of business objects to lists, lookups and the
// document evaluator; the program's subclass answers the names. Keeps the
// class meta-objects ("CAEClassDispatch"), loaded once when it is made.
class TCollectionProvider {
public:
    explicit TCollectionProvider(TEZDataProvider* provider);
    virtual ~TCollectionProvider();
    TCollectionProvider(const TCollectionProvider&) = delete;
    TCollectionProvider& operator=(const TCollectionProvider&) = delete;

    // The collection of that collection or class name.
    virtual TEzAggregableObjectCollection* GetCollection(const QString& name) = 0;
    // The same for a caller that reads only these fields of each object (a list's
    // columns): a provider may read just those and leave the rest to be read when asked.
    virtual TEzAggregableObjectCollection* GetCollectionReading(const QString& name, const QStringList& fields)
    {
        (void)fields;
        return GetCollection(name);
    }
    // Whether GetCollection hands the collection of that name over to its caller
    // (a provider that builds one per call) rather than keeping it (a cache).
    virtual bool HandsOver(const QString& name) const { return false; }

    TEZDataProvider* Provider() const { return FProvider; }
    TEzAggregableObjectCollection* ClassDispatch() const { return FClassDispatch.get(); }

private:
    TEZDataProvider* FProvider;
    std::unique_ptr<TEzAggregableObjectCollection> FClassDispatch;
};
