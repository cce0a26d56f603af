// Two desks editing one record: a save writes what this desk changed, not what it read.
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EzPropertyValue.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using lw::test::TestDatabase;

// Plays two desks on one database: FProvider works on the database's own connection, while FOther
// is a second login that changes and reads the same row behind the provider's back. FId is the row
// both sides touch.
class ConcurrentEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FDb = std::make_unique<TestDatabase>(TestDatabase::Options{.Demo = true, .InMemory = false});
        FOther = FDb->Connect(QStringLiteral("admin"), QString::fromLatin1(TestDatabase::Password));
        FProvider = std::make_unique<TEZDataProvider>(FDb->Connection());
        FProvider->LoadMetadata();
        FId = FDb->Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'C-ALDER'"));
    }
    // The customer as an editor holds it: loaded, then every field set from its control,
    // the fax typed anew.
    std::unique_ptr<TEzAggregableObject> Edited(const QString& fax)
    {
        std::unique_ptr<TEzAggregableObject> customer = TEzAggregableObject::Create(FProvider.get(), QStringLiteral("CDECustomer"));
        customer->SetObjectID(FId);
        // Each property is set to the value it already holds. That way a save which wrote every
        // assigned field, not just the changed ones, would put stale values back and be caught.
        for (const char* name : {"Name", "Phone", "EMail", "CreditLimit"}) {
            TEzPropertyValue* property = customer->GetPropertyByName(QString::fromLatin1(name));
            property->SetValue(property->GetValue());
        }
        customer->GetPropertyByName(QStringLiteral("Fax"))->SetValue(fax);
        return customer;
    }
    void OtherDesk(const char* column, const QString& value)
    {
        // A column name cannot be a bound parameter, so it is formatted into the statement; the
        // value and the ID are bound.
        lw::test::Exec(*FOther, QStringLiteral("UPDATE AE_PERSONS SET %1 = :V WHERE ID = :Id").arg(QLatin1String(column)), {value, FId});
    }
    QString Stored(const char* column)
    {
        return lw::test::Scalar(*FOther, QStringLiteral("SELECT %1 FROM AE_PERSONS WHERE ID = :Id").arg(QLatin1String(column)), {FId})
            .ToString();
    }

    // Members are destroyed in reverse order, so the provider goes before the database whose
    // connection it was given.
    std::unique_ptr<TestDatabase> FDb;
    std::unique_ptr<lw::db::Connection> FOther;
    std::unique_ptr<TEZDataProvider> FProvider;
    Variant FId;
};

TEST_F(ConcurrentEditTest, ASaveKeepsAnotherDesksChangeToAnotherFieldAndTheLaterSaveOfOneFieldWins)
{
    std::unique_ptr<TEzAggregableObject> customer = Edited(QStringLiteral("541-555-0199"));
    // The other desk must write after Edited() has loaded the row; only then does the object hold
    // an outdated name when it saves.
    OtherDesk("NAME", QStringLiteral("Alder Street Bakery & Cafe"));
    customer->Save(0);
    EXPECT_EQ(Stored("NAME"), "Alder Street Bakery & Cafe");
    EXPECT_EQ(Stored("FAX"), "541-555-0199");

    customer = Edited(QStringLiteral("541-555-0100"));
    OtherDesk("FAX", QStringLiteral("541-555-0111"));
    customer->Save(0);
    EXPECT_EQ(Stored("FAX"), "541-555-0100");
}

TEST_F(ConcurrentEditTest, ASaveRolledBackWritesItsChangeAgainOnTheRetry)
{
    std::unique_ptr<TEzAggregableObject> customer = Edited(QStringLiteral("541-555-0142"));
    FProvider->BeginTrans();
    customer->Save(0);
    FProvider->RollbackTrans();
    EXPECT_NE(Stored("FAX"), "541-555-0142");
    // The same object saves again. Had the first save dropped its record of the change despite the
    // rollback, this one would write nothing and the old fax would remain.
    customer->Save(0);
    EXPECT_EQ(Stored("FAX"), "541-555-0142");
}

}  // namespace
