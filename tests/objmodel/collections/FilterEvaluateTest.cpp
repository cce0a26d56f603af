#include "ServicesFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/FilterParser.h"
#include "objmodel/collections/FilterTokenizer.h"

using FilterEvaluate = ServicesTest;

TEST_F(FilterEvaluate, CollectionsFilterThroughTheParsedText)
{
    const struct {
        const char* Filter;
        QStringList Names;
    } cases[] = {
        // Strictly left to right: (A OR B) AND Active = 1.
        {"Name = 'A' OR Name = 'B' AND Active = 1", {"B"}},
        {"Active = 1 AND Name = 'B' OR Name = 'A'", {"A", "B"}},
        {"NOT (Name = 'A' OR Name = 'B')", {"A1", "A11", "A2", "B1"}},
        {"not Active = 1 and not Name LIKE 'B%'", {"A", "A2"}},
        // Link tests: whatever the operator and the word.
        {"Parent IS Nothing", {"A", "B"}},
        {"Parent = Nothing", {"A", "B"}},
        {"Parent IS Null", {"A", "B"}},
        {"NOT Parent IS Nothing", {"A1", "A11", "A2", "B1"}},
        {"Group IS Nothing", {"A2"}},
        {"Group.Kind IS Nothing", {"A2", "B1"}},
        {"Code IS Nothing", {"A", "A1", "A11", "A2", "B", "B1"}},   // no master link of that name
        {"Name IS 'A'", {}},                                          // IS without a word is false
        // Paths through master links, texts and numbers.
        {"Group.Name = 'G1'", {"A", "A1"}},
        {"Parent.Parent.Name = 'A'", {"A11"}},
        {"Code = 12", {"A"}},
        {"Code = '12'", {"A"}},
        {"Code LIKE '2%'", {"A1", "A11", "A2"}},
        {"Code > 20", {"A1", "A11", "A2", "B1"}},
        {"Code > '20'", {"A1", "A11", "A2", "B", "B1"}},
        {"Name LIKE '%1'", {"A1", "A11", "B1"}},
        {"Name LIKE '_1%'", {"A1", "A11", "B1"}},
        {"SmallNo > 1", {"A"}},
        {"BigNo = 9000000000.0", {"A"}},
        {"Amount >= 2.5c", {"A1"}},
        {"Amount > 1.25 AND Amount < 2", {"A"}},
        {"ObjectID <= $2", {"A", "A1"}},
        // Without a value: equal only to the empty text, before every value.
        {"Memo = ''", {"A1", "A11", "A2", "B", "B1"}},
        {"Memo = 'first'", {"A"}},
        {"Memo <> 'first'", {"A1", "A11", "A2", "B", "B1"}},
        {"Memo < 'a'", {"A1", "A11", "A2", "B", "B1"}},
        {"Memo LIKE '%'", {"A", "A1", "A11", "A2", "B", "B1"}},
        {"$ClassName = 'CTestNode' AND Name = 'B'", {"B"}},
    };
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    for (const auto& c : cases) {
        nodes->SetFilter(QString::fromUtf8(c.Filter));
        EXPECT_EQ(Texts(*nodes), c.Names) << c.Filter;
    }
}

TEST_F(FilterEvaluate, EvaluationErrors)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    TEzAggregableObject* a = nodes->GetItem(0);
    TFilterParser parser;
    parser.Parse(QStringLiteral("Nope = 1"));
    lw::test::ExpectRaised([&] { parser.Condition()->Evaluate(a); },
                           QStringLiteral("Invalid Object Property \"Nope\", Class \"CTestNode\""));
    // A field without a value never equals an integer.
    parser.Parse(QStringLiteral("Memo = 0"));
    EXPECT_FALSE(parser.Condition()->Evaluate(nodes->GetItem(1)));
    // A text that is no number against a number.
    parser.Parse(QStringLiteral("Name = 5"));
    EXPECT_THROW(parser.Condition()->Evaluate(a), lw::Exception);
}

TEST_F(FilterEvaluate, EvaluationReadsNothingForLoadedObjects)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    StartTrace();
    nodes->SetFilter(QStringLiteral("Name LIKE 'A%' AND Active = 1 OR Parent IS Nothing"));
    EXPECT_EQ(Texts(*nodes), QStringList({"A", "A1", "A11", "B"}));
    EXPECT_TRUE(TracedProcs().isEmpty()) << TracedProcs().join(QLatin1Char(',')).toStdString();
}

// Filter texts may come from users and files: a long flat chain filters as a loop, and
// parentheses past 256 levels are a parse error instead of a stack overflow.
TEST_F(FilterEvaluate, LongChainsFilterAndDeepNestingIsRefused)
{
    auto nodes = LoadAll(QStringLiteral("CTestNode"));
    QStringList clauses(50000, QStringLiteral("Name = 'none'"));
    clauses[25000] = QStringLiteral("Name = 'A2'");
    clauses.last() = QStringLiteral("Name = 'B'");
    nodes->SetFilter(clauses.join(QStringLiteral(" OR ")));
    EXPECT_EQ(Texts(*nodes), QStringList({"A2", "B"}));

    auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("Name = 'A1'") + QString(depth, QLatin1Char(')'));
    };
    nodes->SetFilter(nested(256));
    EXPECT_EQ(Texts(*nodes), QStringList({"A1"}));
    for (int depth : {257, 20000}) {
        TFilterParser parser;
        try {
            parser.Parse(nested(depth));
            ADD_FAILURE() << "parsed at depth " << depth;
        } catch (const EFilterParseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Error parsing Filter: parentheses nested too deeply on line 1"));
        }
    }
}
