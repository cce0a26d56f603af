// Scrolling an object list: the data requests of one screen (40 rows, every
// column) at 100 positions over a list of customers with a column showing the
// linked company (preloaded by the definition's aggregation path). The time
// per screen should not grow with the list (100,000 rows against 1,000), and
// scrolling after Bind should make no database call. The 100,000-row run reports its
// time per screen as a ratio to the 1,000-row run's.
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "../../tests/support/core/ListDefinitionXml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace lw::db;

// The company's representation and the customers' list with its company column.
QString Definitions()
{
    // The same text is used twice by the bench: written to ListDefinition.xml for the list
    // definition and passed to LoadRepresentations, so both entries sit in one document.
    return QStringLiteral("<?xml version=\"1.0\"?>\n<ENTITY Type=\"Object\">\n")
           + lw::test::RepresentationsXml({{QStringLiteral("CDECompany"), QStringLiteral("%s"), {QStringLiteral("Name")}}})
           + QStringLiteral("  <ENTITY Type=\"Object\" Name=\"ObjectListDefinition\" ClassName=\"CObjectListDefinition\">\n")
           + lw::test::ListEntityXml(lw::test::ListEntity{.Name = QStringLiteral("Customers"),
                                                          .ClassName = QStringLiteral("CDECustomer"),
                                                          .FormCaption = QStringLiteral("Customers"),
                                                          .ClassDescription = QStringLiteral("Customer"),
                                                          .Editable = true,
                                                          .Aggregations = {QStringLiteral("Company")},
                                                          .Columns = {{"Name", "Name", 200}, {"Phone", "Phone", 100}, {"Company", "Company", 150}}})
           + QStringLiteral("  </ENTITY>\n</ENTITY>\n");
}

// A new Command per statement, so no text or parameters carry over from the one before.
void Exec(Connection& connection, const QString& sql)
{
    Command command(connection);
    command.SetCommandText(sql);
    command.Execute();
}

// `rows` customers spread over 50 companies.
std::unique_ptr<Connection> OpenDatabase(int rows)
{
    // The data lives in memory and lasts as long as this connection, so the caller must keep the
    // returned pointer while anything reads from it.
    auto connection = std::make_unique<Connection>(lw::schema::MakeDriver());
    connection->Open(QStringLiteral("Initial Catalog=:memory:"));
    lw::schema::CreateTables(*connection);
    Exec(*connection, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                                     "INSERT INTO COMPANY (ID, NAME) SELECT i, 'Company ' || i FROM n"));
    // %1 is the place marker that arg() fills with the row count; `i % 50` is SQL's remainder.
    // Company keys run 1 to 50 and 1 + i % 50 stays in that range: customer 49 gets company 50,
    // customer 50 gets company 1.
    Exec(*connection, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO AE_PERSONS (ID, NAME, PHONE, COMPANY_ID, PERSON_TYPE) "
                                     "SELECT i, 'Customer ' || i, '555-' || i, 1 + i % 50, 'C' FROM n")
                          .arg(rows));
    // Must follow the insert into AE_PERSONS, whose keys it copies; run earlier it would find no
    // rows and leave the customers empty.
    Exec(*connection, QStringLiteral("INSERT INTO AE_CUSTOMERS (ID) SELECT ID FROM AE_PERSONS"));
    return connection;
}

// Carries the 1,000-row result over to the 100,000-row run. Zero means the small run has not
// happened, for instance when a filter left it out, and then no ratio is reported.
double SmallListSecondsPerScreen = 0;

// One iteration is one screen. Loading, binding and the definition file are done before the clock
// starts, so the time covers the cell requests alone, apart from one check after the loop.
void BM_ListModelScroll(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir folder;
    {
        // The inner block closes the file, which flushes it to disk before the definition is
        // loaded.
        QFile file(QDir(folder.path()).filePath(QStringLiteral("ListDefinition.xml")));
        file.open(QIODevice::WriteOnly);
        file.write(Definitions().toUtf8());
    }
    // The old program folder is kept because this one is temporary and is deleted when the
    // function returns.
    const QString previousDir = lw::SetProgramDir(folder.path());
    auto connection = OpenDatabase(rows);
    // The objects below point at one another, so their order matters: the list is declared last
    // and destroyed first, ahead of the definition, the customers, the provider and the
    // connection.
    TEZDataProvider provider(*connection);
    provider.LoadMetadata();
    provider.LoadRepresentations(Definitions());
    auto customers = TEzAggregableObjectCollection::Create(&provider, QStringLiteral("CDECustomer"));
    customers->Load();
    TObjListDefRes def;
    def.Load(QStringLiteral("Customers"));
    TObjectListProvider list(&provider, nullptr, nullptr, customers.get());
    list.SetListDef(&def);
    list.Bind();

    constexpr int Screen = 40;
    constexpr int Positions = 100;
    // Tracing starts after Bind and from an empty trace, so the calls made while loading are not
    // counted as scrolling.
    connection->SetTraceEnabled(true);
    connection->ClearTrace();
    int position = 0;
    int64_t cells = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Dividing by Positions - 1 makes the last position end exactly on the last row. With
        // 1,000 rows, position 0 starts at row 0, position 1 at 960 / 99 = 9 and position 99 at
        // 960, which shows rows 960 to 999.
        const int top = int(int64_t(position) * (rows - Screen) / (Positions - 1));
        position = (position + 1) % Positions;
        for (int r = top; r < top + Screen; ++r)
            for (int c = 0; c < list.columnCount(); ++c) {
                const QVariant text = list.data(list.index(r, c));
                benchmark::DoNotOptimize(text);
                ++cells;
            }
    }
    // Column 2 is Company in the definition. An empty text there means the linked object was not
    // reached, and the times would then describe less work than intended. Tracing is still on, so
    // a database call made by this check would be counted too.
    if (list.data(list.index(rows - 1, 2)).toString().isEmpty())
        state.SkipWithError("the linked company is not shown");
    const double perScreen =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    if (rows == 1000)
        SmallListSecondsPerScreen = perScreen;
    else if (SmallListSecondsPerScreen > 0)
        state.counters["ratio_to_1000"] = perScreen / SmallListSecondsPerScreen;
    state.counters["db_calls_while_scrolling"] = double(connection->Trace().size());
    // kIsRate divides by the elapsed time, giving cells per second; a screen of three columns adds
    // 120 cells.
    state.counters["cells"] = benchmark::Counter(double(cells), benchmark::Counter::kIsRate);
    connection->SetTraceEnabled(false);
    lw::SetProgramDir(previousDir);
}
// The order of the arguments matters: the 1,000-row run must come first to leave its time for the
// ratio.
BENCHMARK(BM_ListModelScroll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
