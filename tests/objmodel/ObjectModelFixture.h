#pragma once

#include "schema/embedded/EmbeddedSchema.h"
#include "objmodel/core/EZDataProvider.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcContext.h"
#include "support/core/Assertions.h"
#include "support/db/TestDatabase.h"

#include <QString>
#include <memory>

// A private in-memory database with the class metadata, the object procedures
// and a few procedures of the tests' own, and a provider with its metadata loaded.
class ObjectModelTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TEZDataProvider* Provider() { return FProvider.get(); }

    // The statement trace from now on.
    void StartTrace();
    // The SQL texts traced (procedure calls and SELECTs left out).
    QStringList TracedTexts() const;
    // How many traced texts start with the prefix.
    int CountTexts(const QString& prefix) const;
    QStringList TracedProcs() const;
    const lw::db::TraceEntry* LastProcCall() const;

    std::unique_ptr<TEZDataProvider> FProvider;
};
