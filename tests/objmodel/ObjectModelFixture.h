#pragma once

#include "schema/Schema.h"
#include "objmodel/EZDataProvider.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/embedded/ProcCatalog.h"
#include "platform/db/embedded/ProcContext.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// A private in-memory database with the class metadata, the object procedures
// and a few procedures of the tests' own, and a provider with its metadata loaded.
class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    lw::db::Connection& Connection() { return *FConnection; }
    TEZDataProvider* Provider() { return FProvider.get(); }

    int64_t Exec(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});

    // The statement trace from now on.
    void StartTrace();
    // The SQL texts traced (procedure calls and SELECTs left out).
    QStringList TracedTexts() const;
    // How many traced texts start with the prefix.
    int CountTexts(const QString& prefix) const;
    QStringList TracedProcs() const;
    const lw::db::TraceEntry* LastProcCall() const;

    std::shared_ptr<lw::db::embedded::ProcCatalog> FCatalog;
    std::shared_ptr<lw::db::embedded::EmbeddedDriver> FDriver;
    std::unique_ptr<lw::db::Connection> FConnection;
    std::unique_ptr<TEZDataProvider> FProvider;
};
