/*
 * Tests the transaction guard against the fixture's provider, from the plain case to nested
 * guards. A guard is opened on the provider, the work happens inside its scope, and the checks
 * then read whether a transaction is still open and how many invoice rows are left. The saving
 * tests use a real object, so the effect of a rollback shows both in the table and in the object
 * itself.
 */
#include "ObjectModelFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"

namespace {

class ScopedTransactionTest : public ObjectModelTest {
protected:
    std::unique_ptr<TEzAggregableObject> Invoice(const QString& number)
    {
        auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestInvoice"));
        invoice->GetPropertyByName(QStringLiteral("Number"))->SetValue(number);
        return invoice;
    }
    int Invoices() { return Count(QStringLiteral("TEST_INVOICES")); }
};

TEST_F(ScopedTransactionTest, ACommittedActionKeepsItsRows)
{
    // The invoice lives outside the inner block, so the checks below run after the guard's
    // destructor but while the object still exists.
    auto invoice = Invoice(QStringLiteral("kept"));
    {
        ScopedTransaction transaction(*Provider());
        EXPECT_TRUE(transaction.Own());
        invoice->Save(0);
        transaction.Commit();
    }
    EXPECT_FALSE(Provider()->InTransaction());
    EXPECT_EQ(Invoices(), 1);
    EXPECT_FALSE(invoice->GetObjectID().IsEmptyOrNull());
    EXPECT_EQ(Provider()->Journal().Count(), 0);
}

TEST_F(ScopedTransactionTest, AnExceptionRollsBackAndRestoresTheObject)
{
    auto invoice = Invoice(QStringLiteral("lost"));
    // Taken before Save, so the later comparison covers whatever the insert changed in the object,
    // not only its identifier.
    const QString before = invoice->State();
    lw::test::ExpectRaised(
        [&] {
            ScopedTransaction transaction(*Provider());
            invoice->Save(0);
            throw lw::Exception(QStringLiteral("stopped"));
        },
        QStringLiteral("stopped"));
    EXPECT_FALSE(Provider()->InTransaction());
    EXPECT_EQ(Invoices(), 0);
    EXPECT_TRUE(invoice->GetObjectID().IsUnassigned());
    EXPECT_EQ(invoice->State(), before);

    // The restored object inserts again.
    ScopedTransaction retry(*Provider());
    invoice->Save(0);
    retry.Commit();
    EXPECT_EQ(Invoices(), 1);
}

TEST_F(ScopedTransactionTest, TheJoinFormsLeaveTheOuterTransactionOpen)
{
    for (const ScopedTransaction::Mode mode : {ScopedTransaction::Mode::Join, ScopedTransaction::Mode::BeginUnlessOpen}) {
        // Each pass opens and rolls back its own outer transaction, so the second mode also starts
        // from an empty table and the count of 1 below holds for both.
        ScopedTransaction outer(*Provider());
        auto invoice = Invoice(QStringLiteral("inner"));
        {
            ScopedTransaction inner(*Provider(), mode);
            EXPECT_FALSE(inner.Own());
            invoice->Save(0);
            // Committing a guard that does not own the transaction makes nothing permanent: the
            // row is counted while the outer one is open and disappears with its rollback.
            inner.Commit();
        }
        EXPECT_TRUE(Provider()->InTransaction());
        lw::test::ExpectRaised(
            [&] {
                // Neither the explicit Rollback nor the unwinding through this guard may touch the
                // outer transaction; the row saved earlier is therefore still counted afterwards.
                ScopedTransaction inner(*Provider(), mode);
                inner.Rollback();   // not its own to end
                throw lw::Exception(QStringLiteral("inner failed"));
            },
            QStringLiteral("inner failed"));
        EXPECT_TRUE(Provider()->InTransaction());
        EXPECT_EQ(Invoices(), 1);
        outer.Rollback();
        EXPECT_FALSE(Provider()->InTransaction());
        EXPECT_EQ(Invoices(), 0);
    }

    // Without an open transaction the second form begins its own.
    ScopedTransaction own(*Provider(), ScopedTransaction::Mode::BeginUnlessOpen);
    EXPECT_TRUE(own.Own());
    EXPECT_TRUE(Provider()->InTransaction());
}

TEST_F(ScopedTransactionTest, ARollbackAnErrorHandlerAlreadyMadeIsNotRepeated)
{
    ScopedTransaction transaction(*Provider());
    // Ends the transaction without the guard knowing, so its own Rollback finds nothing open and
    // has to return quietly instead of raising a second error.
    Provider()->RollbackTrans();
    EXPECT_NO_THROW(transaction.Rollback());
    EXPECT_FALSE(Provider()->InTransaction());
}

}  // namespace
