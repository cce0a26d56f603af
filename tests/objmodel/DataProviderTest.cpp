/*
 * Checks the data provider against a real test database: running SQL text, calling procedures by
 * name lists, handing over record sets, looking up class ids and nesting transactions. The
 * procedures called test_pair, test_inout and test_rows are registered by the fixture, and their
 * simple arithmetic lets a result show which parameters arrived. Results come back through the
 * Variant passed in, while output parameters are fetched afterwards with GetOutputParam and belong
 * to the latest call.
 */
#include "ObjectModelFixture.h"

#include "platform/core/Exception.h"

#include <QHash>
#include <QPair>

using DataProviderTest = ObjectModelTest;

// An INSERT followed by a SELECT gives back the new row's identity, while other statements leave 0
// in the result. The decision must rest on the first word, not on the letters INSERT somewhere in
// the text.
TEST_F(DataProviderTest, InsertIsRecognisedByItsLeadingKeywordOnly)
{
    Exec(QStringLiteral("CREATE TABLE T_LOG (ID INTEGER PRIMARY KEY AUTOINCREMENT, INSERTED_WITH VARCHAR(20))"));
    Variant result;
    // The table is new, so the identity of its first row is 1.
    Provider()->ExecSQL(QStringLiteral("INSERT T_LOG  (  INSERTED_WITH)  VALUES (  :A)  SELECT cast(@@identity as int) "
                                       "AS 'IDENTITY'"),
                        {QStringLiteral("first")}, result);
    EXPECT_EQ(result.ToInt(), 1);
    // A column named INSERTED_WITH must not make an UPDATE open as a result set.
    Provider()->ExecSQL(QStringLiteral("UPDATE T_LOG SET INSERTED_WITH=:A WHERE ID=:ObjectID"),
                        {QStringLiteral("again"), 1}, result);
    EXPECT_EQ(result.ToInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT INSERTED_WITH FROM T_LOG WHERE ID = 1")).ToString(), QStringLiteral("again"));
    // An empty statement is accepted and gives 0 as well, replacing what the variable held before.
    Provider()->ExecSQL(QString(), {}, result);
    EXPECT_EQ(result.ToInt(), 0);
}

TEST_F(DataProviderTest, NameListsAreTrimmedAndBoundInOrder)
{
    Variant result;
    // The names are split at semicolons and trimmed, and the blank entry in the middle uses up no
    // value. So a is 3 and b is 4, which test_pair turns into 3 * 10 + 4 = 34 and a sum of 7.
    Provider()->ExecProc(QStringLiteral("test_pair"), QStringLiteral(" a ;  ; b "), {3, 4}, result);
    EXPECT_EQ(result.ToInt(), 34);
    EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("sum")).ToInt(), 7);
    // With a left out, its default of 0 applies: 0 * 10 + 5 = 5.
    Provider()->ExecProc(QStringLiteral("test_pair"), QStringLiteral("b"), {5}, result);
    EXPECT_EQ(result.ToInt(), 5);
    EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("sum")).ToInt(), 5);   // the second call's output
    // An input-output parameter goes as output only: its input is not passed.
    Provider()->ExecProc(QStringLiteral("test_inout"), QStringLiteral("value"), {9}, result);
    // The procedure returns -1 when its input is null, so the 9 was not passed on. Its output of
    // 42 still comes back.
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
    // The default count of test_rows is 2. The record set from the first call is replaced by the
    // new one.
    EXPECT_EQ(set->RecordCount(), 2);
    // Fewer values than names, or an unknown name, fail and hand nothing over.
    lw::db::RecordSetPtr none;
    EXPECT_THROW(Provider()->OpenProc(none, QStringLiteral("test_rows"), QStringLiteral("count"), {}, result),
                 lw::Exception);
    EXPECT_THROW(Provider()->OpenProc(none, QStringLiteral("test_rows"), QStringLiteral("nope"), {1}, result),
                 lw::Exception);
    // After both failures the caller's pointer is still empty, so a failed call cannot be mistaken
    // for an empty result.
    EXPECT_FALSE(none);
}

TEST_F(DataProviderTest, ClassIdsComeFromTheCache)
{
    const Variant id = Provider()->GetClassID(QStringLiteral("CDECompany"));
    EXPECT_EQ(id.ToInt(), Scalar(QStringLiteral("SELECT ID FROM AE_BS_CLASSES WHERE NAME = 'CDECompany'")).ToInt());
    // An unknown class gives a null value and no exception.
    EXPECT_TRUE(Provider()->GetClassID(QStringLiteral("CNoSuch")).IsNull());
    // BeginTrans returns the nesting depth. The commit closes the inner level and the rollback the
    // outer one.
    EXPECT_EQ(Provider()->BeginTrans(), 1);
    EXPECT_EQ(Provider()->BeginTrans(), 2);
    EXPECT_TRUE(Provider()->InTransaction());
    Provider()->CommitTrans();
    Provider()->RollbackTrans();
    EXPECT_FALSE(Provider()->InTransaction());
}

// A link's key columns are found along the class's parents, a later definition first; a
// cycle of parents ends the search with no column.
TEST_F(DataProviderTest, ALinksKeyColumnsComeFromTheClassOrItsParentsAndACycleEndsTheSearch)
{
    // Returns the new id by looking the name up again, so each name must be used once.
    const auto addClass = [this](const char* name) {
        Exec(QStringLiteral("INSERT INTO AE_BS_CLASSES (NAME) VALUES (:N)"), {QString::fromLatin1(name)});
        return Scalar(QStringLiteral("SELECT ID FROM AE_BS_CLASSES WHERE NAME = :N"), {QString::fromLatin1(name)}).ToInt();
    };
    const int base = addClass("TLinkBase"), derived = addClass("TLinkDerived"), looped = addClass("TLinkLooped"), detail = addClass("TLinkDetail");
    const auto setParent = [this](int child, int parent) {
        Exec(QStringLiteral("UPDATE AE_BS_CLASSES SET PARENT_CLASS_ID = :P WHERE ID = :C"), {parent, child});
    };
    // These three calls make derived a child of base, and let base and looped be each other's
    // parent. A search starting at any of the three runs into the cycle.
    setParent(derived, base);
    setParent(looped, base);
    setParent(base, looped);
    const auto addField = [this](int owner, const char* name, const char* column) {
        Exec(QStringLiteral("INSERT INTO AE_BS_FIELDS (CLASS_ID, NAME, DB_NAME) VALUES (:C, :N, :D)"),
             {owner, QString::fromLatin1(name), QString::fromLatin1(column)});
    };
    // The same field name is defined twice for base. The later row has to win, so BASE_KEY is
    // expected and not OLD_KEY.
    addField(base, "Key", "OLD_KEY");
    addField(base, "Key", "BASE_KEY");
    addField(detail, "Ref", "DETAIL_REF");
    const auto addLink = [this, detail](int master, const char* link, const char* masterField) {
        Exec(QStringLiteral("INSERT INTO AE_BS_LINKS (KIND, MASTER_CLASS_ID, LINK_NAME, DETAIL_CLASS_ID, MASTER_FIELD_NAME, DETAIL_FIELD_NAME)"
                            " VALUES ('M', :M, :L, :D, :F, 'Ref')"),
             {master, QString::fromLatin1(link), detail, QString::fromLatin1(masterField)});
    };
    // The derived class has no Key of its own, so the search must climb to base to find one.
    addLink(derived, "FromParent", "Key");
    // No class defines a field called Missing, so the search goes from looped to base and back to
    // looped, where it has to stop.
    addLink(looped, "NoSuchField", "Missing");

    lw::db::RecordSetPtr links;
    Variant result;
    Provider()->OpenProc(links, QStringLiteral("ae_bs_GetMasterLinkDefinition"), QString(), {QString()}, result);
    ASSERT_TRUE(links);
    // Keyed by link name, since the result may hold other links too. Each pair holds the master's
    // column first and the detail's second.
    QHash<QString, QPair<Variant, Variant>> columns;
    for (links->First(); !links->Eof(); links->Next())
        columns.insert(links->FieldByName(QStringLiteral("LINK_NAME")).AsString(),
                       {links->FieldByName(QStringLiteral("MASTER_FIELD_DB_NAME")).Value(),
                        links->FieldByName(QStringLiteral("DETAIL_FIELD_DB_NAME")).Value()});
    ASSERT_TRUE(columns.contains(QStringLiteral("FromParent")));
    EXPECT_EQ(columns[QStringLiteral("FromParent")].first.ToString(), QStringLiteral("BASE_KEY"));
    EXPECT_EQ(columns[QStringLiteral("FromParent")].second.ToString(), QStringLiteral("DETAIL_REF"));
    ASSERT_TRUE(columns.contains(QStringLiteral("NoSuchField")));
    // The link is still listed when its master column is not found. That column is null and the
    // detail column is filled in as usual.
    EXPECT_TRUE(columns[QStringLiteral("NoSuchField")].first.IsNull());
    EXPECT_EQ(columns[QStringLiteral("NoSuchField")].second.ToString(), QStringLiteral("DETAIL_REF"));
}
