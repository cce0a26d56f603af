#pragma once

#include "objmodel/core/EZDataProvider.h"
#include "platform/db/Connection.h"
#include "support/core/Assertions.h"
#include "support/core/TempProgramDir.h"
#include "support/db/TestDatabase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class TEzAggregableObjectCollection;

// The list definitions of the control tests: "Customers" (flat, with the
// company shown through its link and preloaded), "Accounts" (a tree through the
// stand-in account class's "Parent" and "Children" links) with an action menu and
// a report menu, "CDECustomer" (the lookup's: one column of Width 400), and a
// few broken ones; customers are represented by their names.
QByteArray ListDefinitionXml();

// A private in-memory database with the schema, one company with five demo
// customers, and a small chart of accounts (a stand-in class "CTestAccount" of
// this fixture):
//   1000 Assets             2000 Liabilities
//     1100 Cash               2100 Payables
//       1110 Petty cash
//     1200 Receivables
// The program folder holds ListDefinitionXml.
class ControlsTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TEZDataProvider* Provider() { return FProvider.get(); }
    std::unique_ptr<TEzAggregableObjectCollection> LoadAll(const QString& className);
    // Database calls traced since the last ClearTrace.
    int TracedCalls() const;

    std::unique_ptr<lw::test::TempProgramDir> FProgramDir;
    std::unique_ptr<TEZDataProvider> FProvider;
};
