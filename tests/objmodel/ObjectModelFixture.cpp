/*
 * Builds the database that the object model tests share and gives them a view of what was sent to
 * it. SetUp opens the database with a few small test procedures, adds sample classes and a
 * Describe method, and only then creates the provider and loads its metadata. After StartTrace,
 * the trace helpers read the connection's record of statements and procedure calls, so a test can
 * check what the provider really executed.
 */
#include "ObjectModelFixture.h"
#include "schema/demo/SampleClasses.h"

using lw::db::FieldType;
using lw::db::InOutParam;
using lw::db::InParam;
using lw::db::OutParam;
using lw::db::ProcContext;

namespace {

// Passed to OpenDatabase in SetUp. The return values are plain arithmetic on the inputs, so a test
// can tell from the number which parameters arrived.
void RegisterTestProcedures(lw::db::ProcCatalog& catalog)
{
    // A class method: company id times 1000 plus the length of the label.
    catalog.Register(QStringLiteral("test_company_describe"),
                     {InParam("@company_id", FieldType::Integer), InParam("@label", FieldType::String, Variant::Null())},
                     [](ProcContext& ctx) {
                         const int id = ctx.IsNull("company_id") ? 0 : ctx.Param("company_id").ToInt();
                         const int len = ctx.IsNull("label") ? 0 : ctx.Param("label").ToString().size();
                         // Company 3 with a label of four characters returns 3004. A missing label
                         // counts as length 0, and a missing company as id 0.
                         ctx.SetReturnValue(id * 1000 + len);
                     });
    // Ten times a plus b; b's output is a plus one.
    catalog.Register(QStringLiteral("test_pair"),
                     {InParam("@a", FieldType::Integer, 0), InParam("@b", FieldType::Integer, 0),
                      OutParam("@sum", FieldType::Integer)},
                     [](ProcContext& ctx) {
                         ctx.SetReturnValue(ctx.Param("a").ToInt() * 10 + ctx.Param("b").ToInt());
                         ctx.SetParam("sum", ctx.Param("a").ToInt() + ctx.Param("b").ToInt());
                     });
    // What an input-output parameter received: -1 for nothing.
    catalog.Register(QStringLiteral("test_inout"), {InOutParam("@value", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         // The input is read before the next line puts 42 into the same parameter.
                         ctx.SetReturnValue(ctx.IsNull("value") ? -1 : ctx.Param("value").ToInt());
                         ctx.SetParam("value", 42);
                     });
    // Rows of a name list.
    catalog.Register(QStringLiteral("test_rows"), {InParam("@count", FieldType::Integer, 2)}, [](ProcContext& ctx) {
        // A fixed return value, different from the row counts the tests ask for, so the two cannot
        // be confused.
        ctx.SetReturnValue(7);
        // Gives the numbers from 1 up to the count, one per row. The first row does not depend on
        // the count, so a count of 0 still yields one row.
        ctx.Select(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                  " SELECT i AS N FROM n"),
                   {ctx.Param("count")});
    });
}

}  // namespace

void ObjectModelTest::SetUp()
{
    OpenDatabase({.ExtraProcedures = RegisterTestProcedures});
    lw::schema::AddSampleInvoiceClasses(Connection());

    // A method of the company whose first parameter is the company's own key.
    Exec(QStringLiteral("INSERT INTO AE_BS_METHODS (CLASS_ID, NAME, DB_NAME) SELECT ID, 'Describe', "
                        "'test_company_describe' FROM AE_BS_CLASSES WHERE NAME = 'CDECompany'"));
    // The parameters find their method by its name, so the method row has to be inserted first.
    Exec(QStringLiteral("INSERT INTO AE_BS_PARAMS (METHOD_ID, POSITION, NAME, DB_NAME, OBJECT_FIELD) "
                        "SELECT ID, 1, 'company_id', 'company_id', 'ObjectID' FROM AE_BS_METHODS WHERE NAME = 'Describe'"));
    Exec(QStringLiteral("INSERT INTO AE_BS_PARAMS (METHOD_ID, POSITION, NAME, DB_NAME, OBJECT_FIELD) "
                        "SELECT ID, 2, 'Label', 'label', NULL FROM AE_BS_METHODS WHERE NAME = 'Describe'"));

    // LoadMetadata comes after the inserts so that the rows added above are there for it to read.
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();
}

// Releases the provider while the fixture's connection, on which it was built, still exists.
void ObjectModelTest::TearDown()
{
    FProvider.reset();
}

// Empties the trace first, so that the statements of SetUp and of earlier steps are not counted.
void ObjectModelTest::StartTrace()
{
    Connection().ClearTrace();
    Connection().SetTraceEnabled(true);
}

// Gives the statement texts in the order of the trace, without entries that have no text. The
// comparison is case-sensitive, so a text starting with a lower-case select would stay in.
QStringList ObjectModelTest::TracedTexts() const
{
    QStringList texts;
    // The tests' own checking SELECTs are left out.
    for (const lw::db::TraceEntry& e : Connection().Trace())
        if (!e.Text.isEmpty() && !e.Text.startsWith(QLatin1String("SELECT")))
            texts.append(e.Text);
    return texts;
}

// Counts within TracedTexts, so a prefix of SELECT always gives 0.
int ObjectModelTest::CountTexts(const QString& prefix) const
{
    int n = 0;
    for (const QString& text : TracedTexts())
        n += text.startsWith(prefix) ? 1 : 0;
    return n;
}

// Searches from the end and returns null if no procedure was called. The pointer leads into the
// trace, so use it before the trace is cleared or grows.
const lw::db::TraceEntry* ObjectModelTest::LastProcCall() const
{
    const QVector<lw::db::TraceEntry>& trace = Connection().Trace();
    for (int i = trace.size() - 1; i >= 0; --i)
        if (!trace[i].ProcName.isEmpty())
            return &trace[i];
    return nullptr;
}

// Names are in call order and repeated calls appear repeatedly, so both order and number can be
// checked.
QStringList ObjectModelTest::TracedProcs() const
{
    QStringList procs;
    for (const lw::db::TraceEntry& e : Connection().Trace())
        if (!e.ProcName.isEmpty())
            procs.append(e.ProcName);
    return procs;
}
