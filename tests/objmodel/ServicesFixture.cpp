/*
 * Builds three small tables of nodes, groups and kinds, registers a class for each one and then
 * makes a fresh provider that knows them. The order in SetUp matters: the database must exist
 * before the tables, and the class rows must be stored before the provider loads its metadata. The
 * other methods serve the tests after that. LoadAll and Texts go through the object model, NodeId
 * asks the database directly, and ClassReads counts reads in the connection's trace.
 */
#include "ServicesFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

using lw::schema::ClassSpec;

void ServicesTest::SetUp()
{
    // The base class opens the database that Exec and Connection use below, so it has to run
    // first.
    ObjectModelTest::SetUp();
    Exec(QStringLiteral("CREATE TABLE TEST_KINDS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(50))"));
    Exec(QStringLiteral("CREATE TABLE TEST_GROUPS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(50), KIND_ID INT)"));
    Exec(QStringLiteral("CREATE TABLE TEST_NODES (ID INTEGER PRIMARY KEY AUTOINCREMENT, CODE VARCHAR(20), "
                        "NAME VARCHAR(50), PARENT_ID INT, GROUP_ID INT, ACTIVE INT, SMALL_NO SMALLINT, "
                        "BIG_NO BIGINT, AMOUNT MONEY, MEMO VARCHAR(50), CLASS_NAME VARCHAR(50))"));
    // A link names its target class, then the key field on this side, then the field it must equal
    // on the target. Group matches a node's GroupID with the group's ObjectID, and Members goes
    // the other way, from the group's ObjectID to the node's GroupID.
    const QVector<ClassSpec> classes = {
        {"CTestKind", "TEST_KINDS", "Kind", "B", "", {{"ObjectID", "ID", "", true}, {"Name", "NAME", "", false}}, {}, {}},
        {"CTestGroup", "TEST_GROUPS", "Group", "B", "",
         {{"ObjectID", "ID", "", true}, {"Name", "NAME", "", false}, {"KindID", "KIND_ID", "", false}},
         {{"Kind", "CTestKind", "KindID", "ObjectID", "", "R", ""}},
         {{"Members", "CTestNode", "ObjectID", "GroupID", "Group", "R", ""}}},
        {"CTestNode", "TEST_NODES", "Node", "B", "",
         {{"ObjectID", "ID", "", true}, {"Code", "CODE", "", false}, {"Name", "NAME", "", false}, {"ParentID", "PARENT_ID", "", false},
          {"GroupID", "GROUP_ID", "", false}, {"Active", "ACTIVE", "", false}, {"SmallNo", "SMALL_NO", "", false}, {"BigNo", "BIG_NO", "", false},
          {"Amount", "AMOUNT", "", false}, {"Memo", "MEMO", "", false}, {"$ClassName", "CLASS_NAME", "", false}},
         {{"Parent", "CTestNode", "ParentID", "ObjectID", "", "R", ""},
          {"Group", "CTestGroup", "GroupID", "ObjectID", "", "R", ""}},
         {{"Children", "CTestNode", "ObjectID", "ParentID", "$Parent", "R", ""}}},
    };
    lw::schema::InsertClasses(Connection(), classes);

    // Keys are given outright because the rows refer to each other by number. G3 has no kind and
    // A2 no group, which gives the tests empty links at both levels.
    Exec(QStringLiteral("INSERT INTO TEST_KINDS (ID, NAME) VALUES (1, 'K1'), (2, 'K2')"));
    Exec(QStringLiteral("INSERT INTO TEST_GROUPS (ID, NAME, KIND_ID) VALUES (1, 'G1', 1), (2, 'G2', 2), (3, 'G3', NULL)"));
    Exec(QStringLiteral(
        "INSERT INTO TEST_NODES (ID, CODE, NAME, PARENT_ID, GROUP_ID, ACTIVE, SMALL_NO, BIG_NO, AMOUNT, MEMO, CLASS_NAME) "
        "VALUES (1, '12', 'A', NULL, 1, 0, 7, 9000000000, 15000, 'first', 'CTestNode'), "
        "(2, '21', 'A1', 1, 1, 1, 1, 1, 25000, NULL, 'CTestNode'), "
        "(3, '211', 'A11', 2, 2, 1, 1, 1, 0, NULL, 'CTestNode'), "
        "(4, '22', 'A2', 1, NULL, 0, 1, 1, 0, NULL, 'CTestNode'), "
        "(5, '3', 'B', NULL, 2, 1, 1, 1, 0, NULL, 'CTestNode'), "
        "(6, '31', 'B1', 5, 3, 0, 1, 1, 0, NULL, 'CTestNode')"));

    // Metadata read again with the classes above.
    FProvider.reset();
    // The provider made by the base class loaded its metadata before these classes were stored, so
    // it is replaced.
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();
}

std::unique_ptr<TEzAggregableObjectCollection> ServicesTest::LoadAll(const QString& className)
{
    auto collection = TEzAggregableObjectCollection::Create(Provider(), className);
    collection->Load();
    return collection;
}

QStringList ServicesTest::Texts(TEzAggregableObjectCollection& collection, const QString& property)
{
    QStringList texts;
    for (int i = 0; i < collection.GetCount(); ++i)
        texts << collection.GetItem(i)->GetPropertyByName(property)->GetAsString();
    return texts;
}

int ServicesTest::ClassReads(const QString& className) const
{
    int n = 0;
    for (const lw::db::TraceEntry& e : Connection().Trace()) {
        if (e.ProcName.compare(QLatin1String("ae_bs_GetObjectDataSet"), Qt::CaseInsensitive) != 0)
            continue;
        // The parameter is found by part of its name, in any case, but the class name must match
        // exactly. The double bound keeps the index inside both lists.
        for (int i = 0; i < e.Names.size() && i < e.Values.size(); ++i)
            if (e.Names[i].contains(QLatin1String("Class_Name"), Qt::CaseInsensitive) && e.Values[i].ToString() == className)
                ++n;
    }
    return n;
}

int64_t ServicesTest::NodeId(const QString& name)
{
    // Names are unique among the seeded nodes, so "A11" gives 3.
    return Scalar(QStringLiteral("SELECT ID FROM TEST_NODES WHERE NAME = :Name"), {name}).ToInt64();
}
