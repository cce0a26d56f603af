#pragma once

#include "objmodel/CollectionProvider.h"
#include "objmodel/EZDataProvider.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedDriver.h"

#include <QString>
#include <QVector>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

class TEzAggregableObjectCollection;

// Answers "Classes.<class>" with every object of the class, loaded once.
class TTestCollectionProvider : public TCollectionProvider {
public:
    using TCollectionProvider::TCollectionProvider;
    ~TTestCollectionProvider() override;
    TEzAggregableObjectCollection* GetCollection(const QString& name) override;

private:
    std::map<QString, std::unique_ptr<TEzAggregableObjectCollection>> FCollections;
};

// A private in-memory accounting database with its class metadata, and a
// provider with the metadata loaded.
class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    lw::db::Connection& Connection() { return *FConnection; }
    TEZDataProvider* Provider() { return FProvider.get(); }

    int64_t Exec(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});

    std::shared_ptr<lw::db::embedded::EmbeddedDriver> FDriver;
    std::unique_ptr<lw::db::Connection> FConnection;
    std::unique_ptr<TEZDataProvider> FProvider;
};
