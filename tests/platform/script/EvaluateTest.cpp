/*
 * Runs script texts through the parser and the evaluator and compares the outcome as plain text.
 * EvaluateText parses a text, evaluates it against a resolver and passes the result to Describe,
 * so a test can expect a string such as Int32(14). The resolvers answer the names in a script and
 * record the questions, which lets tests check the order of evaluation as well as the result.
 * Nodes are declared before the resolver that refers to them, so they outlive it.
 */
#include "platform/script/Interpreter.h"

#include "support/core/Assertions.h"

#include <gtest/gtest.h>

#include <QHash>
#include <functional>

using namespace lw::script;

namespace {

// A named object with members, as the evaluator's business objects will be.
struct Node : lw::VariantObject {
    QString Name;
    QHash<QString, Variant> Members;
    explicit Node(QString name) : Name(std::move(name)) {}
};

// Gives a value as the text the tests compare: the Name for a Node, "nil" for an object value with
// no Node behind it, and Variant's own debug text for the rest.
QString Describe(const Variant& v)
{
    if (v.Type() == VarType::Object) {
        const auto* node = dynamic_cast<const Node*>(v.ToObject());
        return node ? node->Name : QStringLiteral("nil");
    }
    return v.DebugText();
}

// Answers plain names from Values, members from the Node they are taken from,
// calls from Functions; logs every question in the order it came.
class TestResolver : public Resolver {
public:
    QHash<QString, Variant> Values;
    // Keyed by the bare name and looked up first, so an entry here hides a value or a member of
    // the same name.
    QHash<QString, std::function<Variant(const Arguments&)>> Functions;
    QStringList Log;

    bool Resolve(const QString& name, const Arguments& args, Variant& value) override
    {
        // The owner appears under its Node's Name, not under the path that led to it: member G of
        // whatever X.F returned is logged as R.G when that Node is called R.
        QString entry = args.IsMember() ? Describe(*args.Object) + u'.' + name : name;
        if (args.Count() > 0)
            entry += QStringLiteral("/%1").arg(args.Count());
        // Logged before answering, so a question that is refused or throws still shows, and an
        // outer call stands before the questions its own function causes.
        Log << entry;
        if (auto f = Functions.constFind(name); f != Functions.cend()) {
            value = (*f)(args);
            return true;
        }
        if (args.IsMember()) {
            const auto* node = dynamic_cast<const Node*>(args.Object->ToObject());
            // False makes the evaluator report an unknown identifier; without this check a missing
            // member would come back as a default Variant.
            if (!node || !node->Members.contains(name))
                return false;
            value = node->Members.value(name);
            return true;
        }
        if (!Values.contains(name))
            return false;
        value = Values.value(name);
        return true;
    }
};

QString EvaluateText(const QString& text, Resolver& resolver, const Options& options = {})
{
    return Describe(Evaluate(Parse(text), resolver, options));
}

struct ValueCase {
    const char* Text;
    const char* Expected;   // Variant::DebugText of the result
};

// 3000000000 is above the Int32 maximum of 2147483647 and so becomes Int64. Quoted parts and #
// codes that touch join into one string. A trailing semicolon and the three comment styles leave
// the value alone.
const ValueCase Literals[] = {
    ValueCase{"42", "Int32(42)"},
    ValueCase{"3000000000", "Int64(3000000000)"},
    ValueCase{"2.5", "Double(2.5)"},
    ValueCase{"0.125", "Double(0.125)"},
    ValueCase{"'it''s'", "String(\"it's\")"},
    ValueCase{"''", "String(\"\")"},
    ValueCase{"'a'#13#10'b'", "String(\"a\r\nb\")"},
    ValueCase{"#65#66", "String(\"AB\")"},
    ValueCase{"True", "Boolean(True)"},
    ValueCase{"FALSE", "Boolean(False)"},
    ValueCase{"null", "Null"},
    ValueCase{"Nil", "nil"},
    ValueCase{"1 + 2;", "Int32(3)"},
    ValueCase{"1 { one } + (* two *) 2 // three", "Int32(3)"},
};

// In many rows a wrong grouping would change the result: 2 * 6 and 3 is 12 and 3 = 0, while 2 * (6
// and 3) would be 4; not 2 * 3 is -3 * 3 = -9, while not 6 would be -7. In 1 <= 0 = False,
// grouping from the left would give False = False, which is True.
const ValueCase Priorities[] = {
    ValueCase{"2 + 3 * 4", "Int32(14)"},
    ValueCase{"(2 + 3) * 4", "Int32(20)"},
    ValueCase{"10 - 4 - 3", "Int32(3)"},
    ValueCase{"24 / 4 / 2", "Double(3)"},
    ValueCase{"- 2 + 3", "Int32(1)"},
    ValueCase{"-2 * 3", "Int32(-6)"},
    ValueCase{"2 * -3", "Int32(-6)"},
    ValueCase{"2 - -3", "Int32(5)"},
    ValueCase{"-(2 + 3)", "Int32(-5)"},
    ValueCase{"+5", "Int32(5)"},
    ValueCase{"4 + 6 and 3", "Int32(6)"},      // and binds tighter than +
    ValueCase{"2 * 6 and 3", "Int32(0)"},      // and binds looser than *
    ValueCase{"1 or 2 * 3", "Int32(7)"},
    ValueCase{"not 2 + 3", "Int32(0)"},        // (not 2) + 3
    ValueCase{"not 2 * 3", "Int32(-9)"},
    ValueCase{"1 + 1 = 2", "Boolean(True)"},
    ValueCase{"1 < 2 = True", "Boolean(True)"},
    ValueCase{"1 = 1 <= True", "Boolean(True)"},
    ValueCase{"1 <= 0 = False", "Boolean(False)"},  // 1 <= (0 = False)
    ValueCase{"7 DIV 2 + 7 Mod 2", "Int32(4)"},
};

// Names come from CheckValues, so Quantity * Price is 3 * 2.5. div cuts towards zero and mod takes
// the sign of its left operand: -7 = 3 * -2 - 1. On integers and, or and not work bit by bit, so 6
// and 3 is 110 and 011 = 010, or 2; on Booleans they are logical.
const ValueCase Operators[] = {
    ValueCase{"Quantity * Price", "Double(7.5)"},
    ValueCase{"7 / 2", "Double(3.5)"},
    ValueCase{"7 div 2", "Int32(3)"},
    ValueCase{"-7 div 2", "Int32(-3)"},
    ValueCase{"7 mod 3", "Int32(1)"},
    ValueCase{"-7 mod 3", "Int32(-1)"},
    ValueCase{"6 and 3", "Int32(2)"},
    ValueCase{"6 or 3", "Int32(7)"},
    ValueCase{"not 0", "Int32(-1)"},
    ValueCase{"not True", "Boolean(False)"},
    ValueCase{"True and False", "Boolean(False)"},
    ValueCase{"True or False", "Boolean(True)"},
    ValueCase{"'Dear ' + Name", "String(\"Dear Ann\")"},
    ValueCase{"'a' < 'b'", "Boolean(True)"},
    ValueCase{"Name = 'Ann'", "Boolean(True)"},
    ValueCase{"2 <> 3", "Boolean(True)"},
    ValueCase{"2 >= 3", "Boolean(False)"},
    ValueCase{"2.5 > 2", "Boolean(True)"},
    ValueCase{"Quantity <= 3", "Boolean(True)"},
};

// Null spreads through arithmetic but not through = and <>, which give a Boolean when both sides
// are Null. Comparing Null with a plain value such as 1 is an error, checked in
// OperatorErrorsFailTheRun.
const ValueCase NullValues[] = {
    ValueCase{"Empty * Price", "Null"},
    ValueCase{"Price + Empty", "Null"},
    ValueCase{"-Empty", "Null"},
    ValueCase{"Empty = Null", "Boolean(True)"},
    ValueCase{"Empty <> Null", "Boolean(False)"},
};

// The names set here are the ones a table may use; an unknown name throws and ends the test at
// that row.
void CheckValues(const ValueCase* cases, size_t count)
{
    TestResolver names;
    names.Values = {{QStringLiteral("Quantity"), Variant(3)}, {QStringLiteral("Price"), Variant(2.5)},
                    {QStringLiteral("Empty"), Variant::Null()}, {QStringLiteral("Name"), Variant("Ann")}};
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].Text);
        EXPECT_EQ(EvaluateText(QString::fromUtf8(cases[i].Text), names), QString::fromUtf8(cases[i].Expected));
    }
}

TEST(Evaluate, Literals) { CheckValues(Literals, std::size(Literals)); }
TEST(Evaluate, Priorities) { CheckValues(Priorities, std::size(Priorities)); }
TEST(Evaluate, Operators) { CheckValues(Operators, std::size(Operators)); }
TEST(Evaluate, NullValues) { CheckValues(NullValues, std::size(NullValues)); }

// Operators the values cannot take fail the run, naming the operator's place.
TEST(Evaluate, OperatorErrorsFailTheRun)
{
    TestResolver names;
    names.Values = {{QStringLiteral("Empty"), Variant::Null()}, {QStringLiteral("Text"), Variant("abc")}};
    // Positions count from 1 and point at the operator, not at the operand that does not fit: the
    // * in Text * 2 is character 6.
    const struct { const char* Text; int Position; } cases[] = {
        {"1 div 0", 3}, {"Text * 2", 6}, {"Empty = 1", 7}, {"Empty < 1", 7}, {"-Text", 1}, {"not Text", 1},
    };
    for (const auto& c : cases) {
        try {
            EvaluateText(QString::fromUtf8(c.Text), names);
            ADD_FAILURE() << c.Text;
        } catch (const EvalError& e) {
            EXPECT_EQ(e.Position(), c.Position) << c.Text;
        }
    }
}

TEST(Evaluate, UnansweredNamesFailTheRun)
{
    Node customer(QStringLiteral("Customer"));
    TestResolver names;
    names.Values = {{QStringLiteral("A"), Variant(1)}, {QStringLiteral("C"), Variant::FromObject(&customer)},
                    {QStringLiteral("Five"), Variant(5)}};
    // The position is that of the name, not of the dot before it: Terms starts at character 3 of
    // C.Terms. C is a Node without members, so the resolver refuses; Five is an integer and gets a
    // message of its own.
    const struct { const char* Text; const char* Description; int Position; } cases[] = {
        {"A + Missing", "Unknown identifier 'Missing'", 5},
        {"C.Terms", "Unknown identifier 'Terms'", 3},
        {"Five.Terms", "'Terms' is a member of a value that is no object", 6},
    };
    for (const auto& c : cases) {
        try {
            EvaluateText(QString::fromUtf8(c.Text), names);
            ADD_FAILURE() << c.Text;
        } catch (const EvalError& e) {
            EXPECT_EQ(e.Description(), QString::fromUtf8(c.Description));
            EXPECT_EQ(e.Position(), c.Position) << c.Text;
        }
    }
    EXPECT_THROW(Evaluate(Program(), names), EvalError);
}

// The evaluator tells a failing data layer from a missing name by the exception.
TEST(Evaluate, ResolverExceptionsPassThroughUnchanged)
{
    TestResolver names;
    names.Functions[QStringLiteral("Tax")] = [](const Arguments&) -> Variant {
        throw lw::EConvertError(QStringLiteral("procedure failed"));
    };
    // Wrapping the exception in an EvalError would hide its cause. Tolerant mode forgives
    // operators, not a throwing resolver, hence the second run.
    EXPECT_THROW(EvaluateText(QStringLiteral("1 + Tax(2)"), names), lw::EConvertError);
    EXPECT_THROW(EvaluateText(QStringLiteral("1 + Tax(2)"), names, Options{true}), lw::EConvertError);
}

TEST(Evaluate, AnAnswerWithoutValueIsUnassigned)
{
    // Claims to have answered but leaves value untouched; the run must accept that and not call
    // the name unknown.
    struct : Resolver {
        bool Resolve(const QString&, const Arguments&, Variant&) override { return true; }
    } silent;
    EXPECT_EQ(EvaluateText(QStringLiteral("Anything"), silent), QStringLiteral("Unassigned"));
}

TEST(Evaluate, ArgumentsAndObjectsReachTheResolver)
{
    Node item(QStringLiteral("Item")), uom(QStringLiteral("Uom"));
    item.Members[QStringLiteral("Uom")] = Variant::FromObject(&uom);
    uom.Members[QStringLiteral("Ratio")] = Variant(12);
    TestResolver names;
    names.Values[QStringLiteral("Item")] = Variant::FromObject(&item);
    names.Functions[QStringLiteral("Add")] = [](const Arguments& a) {
        Variant total(0);
        for (const Variant& v : a.Values)
            total = total + v;
        return total;
    };
    EXPECT_EQ(EvaluateText(QStringLiteral("Add(1, 2 * 3, Item.Uom.Ratio)"), names), QStringLiteral("Int32(19)"));
    EXPECT_EQ(EvaluateText(QStringLiteral("Add()"), names), QStringLiteral("Int32(0)"));
    EXPECT_EQ(EvaluateText(QStringLiteral("(Item).Uom"), names), QStringLiteral("Uom"));
    EXPECT_EQ(EvaluateText(QStringLiteral("Item = Item"), names), QStringLiteral("Boolean(True)"));
    EXPECT_EQ(EvaluateText(QStringLiteral("Item.Uom = Item"), names), QStringLiteral("Boolean(False)"));
    EXPECT_EQ(EvaluateText(QStringLiteral("Item <> nil"), names), QStringLiteral("Boolean(True)"));
}

// Names are asked left to right; a member's object before its arguments, a
// call's arguments before the call.
TEST(Evaluate, ResolverCallOrder)
{
    Node c(QStringLiteral("C")), x(QStringLiteral("X")), z(QStringLiteral("Z")), r(QStringLiteral("R"));
    c.Members[QStringLiteral("D")] = Variant(4);
    z.Members[QStringLiteral("W")] = Variant(2);
    x.Members[QStringLiteral("F")] = Variant::FromObject(&r);
    r.Members[QStringLiteral("G")] = Variant(9);
    TestResolver names;
    names.Values = {{QStringLiteral("A"), Variant(2)}, {QStringLiteral("B"), Variant(3)},
                    {QStringLiteral("C"), Variant::FromObject(&c)}, {QStringLiteral("X"), Variant::FromObject(&x)},
                    {QStringLiteral("Y"), Variant(1)}, {QStringLiteral("Z"), Variant::FromObject(&z)}};
    names.Functions[QStringLiteral("Sum")] = [](const Arguments& a) { return a.Values[0]; };

    EXPECT_EQ(EvaluateText(QStringLiteral("A * B + Sum(C.D)"), names), QStringLiteral("Int32(10)"));
    EXPECT_EQ(names.Log, QStringList({"A", "B", "C", "C.D", "Sum/1"}));

    names.Log.clear();
    EXPECT_EQ(EvaluateText(QStringLiteral("X.F(Y, Z.W).G"), names), QStringLiteral("Int32(9)"));
    // Y, Z and Z.W come between X and X.F/2, since the object is found first and the arguments
    // next. The last entry reads R.G because X.F returned the Node named R.
    EXPECT_EQ(names.Log, QStringList({"X", "Y", "Z", "Z.W", "X.F/2", "R.G"}));
}

// A resolver may evaluate again on the same interpreter (Sum over lines does),
// even when the inner run pushes the outer text out of the cache.
TEST(Evaluate, NestedEvaluationFromInsideTheResolver)
{
    // Room for a single text, so the inner texts compete with the outer one while it is still
    // running.
    Interpreter interpreter(1);
    TestResolver names;
    names.Values[QStringLiteral("A")] = Variant(4);
    names.Functions[QStringLiteral("Eval")] = [&](const Arguments& a) {
        return interpreter.Evaluate(a.Values[0].ToString(), names);
    };
    // From the inside out: A * 2 = 8, A + 8 = 12, 12 * 2 + 4 = 28.
    EXPECT_EQ(Describe(interpreter.Evaluate(QStringLiteral("Eval('A + Eval(''A * 2'')') * 2 + A"), names)),
              QStringLiteral("Int32(28)"));
    EXPECT_EQ(names.Log, QStringList({"Eval/1", "A", "Eval/1", "A", "A"}));
}

// A resolver standing in for document elements, as dependency runs use: every
// plain name starts a path, every member extends it, and the answer is the
// element of that path or nil.
class DependencyResolver : public Resolver {
public:
    QHash<QString, Node*> Elements;
    QStringList Registered;
    // Holds bare names, not paths; a refused name is not registered and leaves FPath as it was.
    QStringList Refused;

    bool Resolve(const QString& name, const Arguments& args, Variant& value) override
    {
        if (Refused.contains(name))
            return false;
        // A member extends the path of the previous question, whatever object args carries, so it
        // must be asked straight after its object.
        FPath = args.IsMember() ? FPath + u'.' + name : name;
        Registered << FPath;
        value = Variant::FromObject(Elements.value(FPath));
        return true;
    }

private:
    QString FPath;
};

TEST(Evaluate, TolerantRunsReachEveryName)
{
    Node customer(QStringLiteral("Customer"));
    DependencyResolver deps;
    deps.Elements[QStringLiteral("Customer")] = &customer;

    // A member of nil still goes to the resolver, in either mode.
    EXPECT_EQ(EvaluateText(QStringLiteral("Customer.Terms.DaysToPay"), deps, Options{true}), QStringLiteral("nil"));
    EXPECT_EQ(deps.Registered, QStringList({"Customer", "Customer.Terms", "Customer.Terms.DaysToPay"}));

    // Operators on element stand-ins do not stop a tolerant run.
    deps.Registered.clear();
    EXPECT_EQ(EvaluateText(QStringLiteral("A * B + Sum(C.D)"), deps, Options{true}), QStringLiteral("Null"));
    EXPECT_EQ(deps.Registered, QStringList({"A", "B", "C", "C.D", "Sum"}));

    deps.Registered.clear();
    EXPECT_THROW(EvaluateText(QStringLiteral("A * B + Sum(C.D)"), deps), EvalError);
    // The strict run stops at A * B once both operands are asked, so nothing after them is
    // registered.
    EXPECT_EQ(deps.Registered, QStringList({"A", "B"}));

    // A member of a plain value goes to the resolver too; an unanswered name still stops the run.
    deps.Registered.clear();
    deps.Refused << QStringLiteral("Classes");
    EXPECT_THROW(EvaluateText(QStringLiteral("-(1 + X).Y + Classes.CDECustomer + Z"), deps, Options{true}), EvalError);
    // The path reads X.Y because X was the last name asked, although .Y is taken from the whole
    // bracket. Classes is refused, so neither CDECustomer nor Z is reached.
    EXPECT_EQ(deps.Registered, QStringList({"X", "X.Y"}));
}

TEST(Interpreter, CachesABoundedNumberOfTexts)
{
    Interpreter interpreter(2);
    TestResolver names;
    names.Values[QStringLiteral("A")] = Variant(2);
    const QString texts[] = {QStringLiteral("A + 1"), QStringLiteral("A * 5"), QStringLiteral("A - 1")};
    const char* expected[] = {"Int32(3)", "Int32(10)", "Int32(1)"};
    // Two rounds over three texts with room for two force texts out and in again; the results must
    // not change.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Describe(interpreter.Evaluate(texts[i], names)), QString::fromUtf8(expected[i]));
    EXPECT_EQ(interpreter.CachedCount(), 2);
    EXPECT_EQ(interpreter.Parse(texts[2]).Compiled(), interpreter.Parse(texts[2]).Compiled());
    EXPECT_THROW(interpreter.Parse(QStringLiteral("A +")), ParseError);
    EXPECT_EQ(interpreter.CachedCount(), 2);
}

// Long flat texts are no nesting: they run without recursion.
TEST(Evaluate, LongFlatExpressions)
{
    TestResolver names;
    names.Values[QStringLiteral("A")] = Variant(1);
    // One A and 9999 additions of 1 give 10000. The parser's nesting limit must not count these
    // terms as levels.
    EXPECT_EQ(EvaluateText(QStringLiteral("A").repeated(1) + QStringLiteral(" + A").repeated(9999), names),
              QStringLiteral("Int32(10000)"));
}

}  // namespace
