#include "ObjectModelFixture.h"

#include "platform/core/Exception.h"

using DataProviderTest = ObjectModelTest;

TEST_F(DataProviderTest, InsertIsRecognisedByItsLeadingKeywordOnly)
{
    Exec(QStringLiteral("CREATE TABLE T_LOG (ID INTEGER PRIMARY KEY AUTOINCREMENT, INSERTED_WITH VARCHAR(20))"));
    Variant result;
    Provider()->ExecSQL(QStringLiteral("INSERT T_LOG  (  INSERTED_WITH)  VALUES (  :A)  SELECT cast(@@identity as int) "
                                       "AS 'IDENTITY'"),
                        {QStringLiteral("first")}, result);
    EXPECT_EQ(result.ToInt(), 1);
    // A column named INSERTED_WITH must not make an UPDATE open as a result set.
    Provider()->ExecSQL(QStringLiteral("UPDATE T_LOG SET INSERTED_WITH=:A WHERE ID=:ObjectID"),
                        {QStringLiteral("again"), 1}, result);
    EXPECT_EQ(result.ToInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT INSERTED_WITH FROM T_LOG WHERE ID = 1")).ToString(), QStringLiteral("again"));
    Provider()->ExecSQL(QString(), {}, result);
    EXPECT_EQ(result.ToInt(), 0);
}

TEST_F(DataProviderTest, NameListsAreTrimmedAndBoundInOrder)
{
    Variant result;
    Provider()->ExecProc(QStringLiteral("test_pair"), QStringLiteral(" a ;  ; b "), {3, 4}, result);
    EXPECT_EQ(result.ToInt(), 34);
    EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("sum")).ToInt(), 7);
    Provider()->ExecProc(QStringLiteral("test_pair"), QStringLiteral("b"), {5}, result);
    EXPECT_EQ(result.ToInt(), 5);
    EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("sum")).ToInt(), 5);   // the second call's output
    // An input-output parameter goes as output only: its input is not passed.
    Provider()->ExecProc(QStringLiteral("test_inout"), QStringLiteral("value"), {9}, result);
    EXPECT_EQ(result.ToInt(), -1);
    EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("value")).ToInt(), 42);
}

TEST_F(DataProviderTest, OpenProcHandsOverTheRowsAndReturnValue)
{
    lw::db::RecordSetPtr set;
    Variant result;
    Provider()->OpenProc(set, QStringLiteral("test_rows"), QStringLiteral("count"), {3}, result);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->RecordCount(), 3);
    EXPECT_EQ(result.ToInt(), 7);
    // Parameters left out take their defaults.
    Provider()->OpenProc(set, QStringLiteral("test_rows"), QString(), {}, result);
    EXPECT_EQ(set->RecordCount(), 2);
    // Fewer values than names, or an unknown name, fail and hand nothing over.
    lw::db::RecordSetPtr none;
    EXPECT_THROW(Provider()->OpenProc(none, QStringLiteral("test_rows"), QStringLiteral("count"), {}, result),
                 lw::Exception);
    EXPECT_THROW(Provider()->OpenProc(none, QStringLiteral("test_rows"), QStringLiteral("nope"), {1}, result),
                 lw::Exception);
    EXPECT_FALSE(none);
}

TEST_F(DataProviderTest, ClassIdsComeFromTheCache)
{
    const Variant id = Provider()->GetClassID(QStringLiteral("CDECompany"));
    EXPECT_EQ(id.ToInt(), Scalar(QStringLiteral("SELECT ID FROM AE_BS_CLASSES WHERE NAME = 'CDECompany'")).ToInt());
    EXPECT_TRUE(Provider()->GetClassID(QStringLiteral("CNoSuch")).IsNull());
    EXPECT_EQ(Provider()->BeginTrans(), 1);
    EXPECT_EQ(Provider()->BeginTrans(), 2);
    EXPECT_TRUE(Provider()->InTransaction());
    Provider()->CommitTrans();
    Provider()->RollbackTrans();
    EXPECT_FALSE(Provider()->InTransaction());
}
