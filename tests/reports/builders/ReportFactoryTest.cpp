/*
 * Drives a report factory against a recording runtime and compares the runtime's log, the stored
 * procedure calls and the message boxes with exact expectations. Most tests take a loaded factory
 * from Factory, set parameter values, and push it along with Send, where each message code asks
 * for one step such as a preview, a sort or an export. A preview leaves the factory busy until
 * rmDownloadFinished arrives, so tests that go on to another build send that first. Since
 * FRuntime->Log also holds the calls made while opening, it is cleared before the step being
 * measured.
 */
#include "ReportsFixture.h"

#include "controls/manager/Pseudobserver.h"
#include "support/core/TestDoubles.h"

using lw::test::Boxes;

namespace {

// Names and numbers of a factory's parameters: "name:number".
QStringList ParamsOf(const TReportFactory& factory)
{
    // Reads the parameters by index, so the result shows the order in which the factory holds them
    // as well as their contents.
    QStringList params;
    for (int i = 0; i < factory.GetParamCount(); ++i)
        params << QStringLiteral("%1:%2").arg(factory.GetParam(i)->Name).arg(factory.GetParam(i)->Number);
    return params;
}

// Records the codes a factory sends.
class Listener : public TUncountedObserver {
public:
    Listener() : TUncountedObserver(QStringLiteral("Listener")) {}
    void Update(const TReportMessage& message) override { Codes << message.Code; }
    // Grows in order of arrival until a test clears it.
    QList<int> Codes;
};

}  // namespace

TEST_F(ReportsTest, ParametersAreHeldInNumberOrderAndPushedToConsecutivePositions)
{
    struct Case {
        QVector<int> numbers;   // in load order; "p<n>" or "z<k>" for the k-th zero
        QStringList held;
        QStringList pushed;
    };
    // In the first case p2, z1, p1 and z2 are added in that order. They are held as p1, p2, z1,
    // z2: positive numbers ascending, then the zeros in load order, and the zeros are not pushed.
    // In the second case number 3 goes to position 2, so the position is a running count and not
    // the parameter's number.
    const Case cases[] = {
        {{2, 0, 1, 0}, {"p1:1", "p2:2", "z1:0", "z2:0"}, {"R SetCurrentValue 1 v-p1", "R SetCurrentValue 2 v-p2"}},
        {{1, 3}, {"p1:1", "p3:3"}, {"R SetCurrentValue 1 v-p1", "R SetCurrentValue 2 v-p3"}},
    };
    for (const Case& c : cases) {
        auto factory = std::make_shared<TEzRDCReportFactory>(nullptr, Provider());
        int zeros = 0;
        for (const int number : c.numbers) {
            // The conditional evaluates one branch only, so zeros goes up just for zero numbers
            // and the names stay distinct.
            const QString name = number ? QStringLiteral("p%1").arg(number) : QStringLiteral("z%1").arg(++zeros);
            // The value repeats the name, so a log line shows which parameter landed on which
            // position.
            factory->AddParam(name, nullptr, number)->Value = QStringLiteral("v-") + name;
        }
        EXPECT_EQ(ParamsOf(*factory), c.held);
        factory->SetApplication(RecordingApplication(FRuntime, QStringLiteral("R")));
        factory->OpenReport();
        FRuntime->Log.clear();
        factory->PushParameters();
        EXPECT_EQ(FRuntime->Log, c.pushed);
    }
}

TEST_F(ReportsTest, ADefinitionLoadsItsCaptionParametersSourcesAndSortFields)
{
    auto factory = Factory(QStringLiteral("rows_report"));
    EXPECT_EQ(factory->Caption(), QStringLiteral("Rows"));
    EXPECT_EQ(factory->ReportName(), QStringLiteral("rows_report"));
    EXPECT_EQ(factory->FileName(), QStringLiteral("rows_report"));
    // Report items are numbered by class; "CompanyID" is in both lists and loaded once;
    // "Kind" only feeds the procedure.
    EXPECT_EQ(ParamsOf(*factory), (QStringList{"CompanyID:1", "DateFrom:2", "Kind:0"}));
    ASSERT_EQ(factory->GetSourceCount(), 2);
    EXPECT_EQ(factory->GetSource(0)->Name, QStringLiteral("rpt_test_rows"));
    EXPECT_EQ(factory->GetSource(1)->Name, QStringLiteral("rpt_test_none"));
    QStringList fields;
    for (const auto& field : factory->SortFields())
        fields << QStringLiteral("%1 %2 %3").arg(field->Name, field->Caption).arg(field->IsOrderUsed);
    // A field not used for ordering, such as ID, is still listed; its flag prints as 0.
    EXPECT_EQ(fields, (QStringList{"NAME Name 1", "AMOUNT Amount 1", "ID Id 0"}));
    // Nothing has set Descending on the field yet, so a freshly loaded field sorts ascending.
    EXPECT_EQ(factory->GetSortText(*factory->SortFields()[0]), QStringLiteral("NAME ASC"));
    EXPECT_EQ(FRuntime->Log, QStringList{"R OpenReport rows_report.rpt"});
}

TEST_F(ReportsTest, APreviewRunsTheSourcesAndRebuildsInTheRuntimesOrder)
{
    auto factory = Factory(QStringLiteral("rows_report"));
    factory->FindParamByName(QStringLiteral("CompanyID"))->Value = 1;
    factory->FindParamByName(QStringLiteral("Kind"))->Value = QStringLiteral("C");
    factory->FindParamByName(QStringLiteral("DateFrom"))->Value = 46023;
    FRuntime->Log.clear();
    Send(*factory, rmPreviewReport);
    // The -1 source's table gets no rows; the other is still bound and the parameters set.
    EXPECT_EQ(FRuntime->Log, (QStringList{"R SetPrivateData 1 rows", "R SetPrivateData 2 none", "R DiscardSavedData",
                                          "R SetCurrentValue 1 1", "R SetCurrentValue 2 46023", "R ReadRecords"}));
    // The source keeps its own parameter order, with Kind before DateFrom, unlike the number order
    // the factory holds. The procedure receives the same order with an @ before each name.
    EXPECT_EQ(factory->GetSourceParamNames(*factory->GetSource(0)), QStringLiteral("CompanyID;Kind;DateFrom;"));
    EXPECT_EQ(LastProcNames(QStringLiteral("rpt_test_rows")), (QStringList{"@CompanyID", "@Kind", "@DateFrom"}));
    // Index 1 is @Kind, as the name list checked above shows.
    EXPECT_EQ(LastProcValues(QStringLiteral("rpt_test_rows"))[1].ToString(), QStringLiteral("C"));
    EXPECT_EQ(LastProcNames(QStringLiteral("rpt_test_none")), QStringList{"@CompanyID"});
    // No rmDownloadFinished has been sent, so the preview still counts as running.
    EXPECT_TRUE(factory->Busy());
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(ReportsTest, AnUnknownReportLoadsNothingAndTheRuntimeSaysTheLayoutIsMissing)
{
    // The second pair uses a report name that exists under another package, so the lookup has to
    // respect the package too, and the apostrophe must not upset the query.
    for (const auto& [package, report] : {std::pair{"Test", "no_such_report"}, std::pair{"No'Package", "rows_report"}}) {
        auto factory = std::make_shared<TEzRDCReportFactory>(nullptr, Provider());
        factory->LoadDefinition(QString::fromLatin1(package), QString::fromLatin1(report));
        EXPECT_TRUE(factory->Caption().isEmpty());
        EXPECT_TRUE(factory->FileName().isEmpty());
        // Counts cannot be negative, so a sum of 0 means that each of the three is 0.
        EXPECT_EQ(factory->GetParamCount() + factory->GetSourceCount() + int(factory->SortFields().size()), 0);
        factory->SetApplication(lw::report::CreateApplication());
        factory->SetReportFolder(lw::report::ReportFolder());
        EXPECT_EQ(factory->OpenReport(), nullptr);
        EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Error"));
        EXPECT_EQ(Boxes().Last().Icon, mtError);
        EXPECT_TRUE(Boxes().Last().Text.contains(QStringLiteral("not found"))) << Boxes().Last().Text.toStdString();
    }
}

TEST_F(ReportsTest, RequestsWhileBusyAreIgnoredAndSortFieldsAreAnswered)
{
    auto factory = Factory(QStringLiteral("rows_report"));
    Send(*factory, rmPreviewReport);
    // Counted after the first preview, so that the comparison below sees only calls made by the
    // requests sent while busy.
    const int calls = ProcCalls(QStringLiteral("rpt_test_rows"));
    FRuntime->Log.clear();
    Send(*factory, rmRunReport, nullptr, factory->SortFields()[1]);
    Send(*factory, rmPreviewReport);
    EXPECT_TRUE(FRuntime->Log.isEmpty());
    EXPECT_EQ(ProcCalls(QStringLiteral("rpt_test_rows")), calls);

    // The answer comes back through the reply object carried in the message, and it is given even
    // while the factory is busy.
    auto reply = std::make_shared<TSortFieldsReply>();
    Send(*factory, rmGetSortFields, nullptr, reply);
    // The fields are held by pointer, so equality means the reply carries the factory's own field
    // objects.
    EXPECT_EQ(reply->Fields, factory->SortFields());

    // An export error is the runtime's to show: no box, no change.
    FRuntime->FailExport = true;
    Send(*factory, rmExport);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(factory->Busy());

    // The failed export left the factory busy; this message is what ends that state.
    Send(*factory, rmDownloadFinished);
    EXPECT_FALSE(factory->Busy());
}

TEST_F(ReportsTest, WithoutAnApplicationNothingOpensAndAPrintFails)
{
    // The definition is loaded but SetApplication is not called. Opening and previewing then do
    // nothing and stay silent, while printing returns false and tells the user.
    auto factory = std::make_shared<TEzRDCReportFactory>(nullptr, Provider());
    factory->LoadDefinition(QStringLiteral("Test"), QStringLiteral("rows_report"));
    EXPECT_EQ(factory->OpenReport(), nullptr);
    Send(*factory, rmPreviewReport);
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_FALSE(factory->Print());
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("No report is open."));
}

TEST_F(ReportsTest, AfterAFailingSourceARefreshBuildsAgain)
{
    auto factory = Factory(QStringLiteral("fail_report"));
    Listener listener;
    factory->Attach(listener.Self());
    // One failure is armed: the first preview runs into it and the second gets through.
    FailingCalls() = 1;
    Send(*factory, rmPreviewReport);
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Error"));
    EXPECT_TRUE(Boxes().Last().Text.contains(QStringLiteral("The rows are locked.")));
    // The build is announced before the source runs, so observers see rmBeforeBuild and then
    // rmError. Busy is released without rmDownloadFinished, which is what lets the second preview
    // start.
    EXPECT_EQ(listener.Codes, (QList<int>{rmBeforeBuild, rmError}));
    EXPECT_FALSE(factory->Busy());

    FRuntime->Log.clear();
    Send(*factory, rmPreviewReport);
    EXPECT_EQ(FRuntime->Log.last(), QStringLiteral("R ReadRecords"));
    EXPECT_EQ(FRuntime->Reads.last(), QStringLiteral("R t1: Birch,Alder,Cedar"));
    Send(*factory, rmDownloadFinished);
    EXPECT_FALSE(factory->Busy());
}

TEST_F(ReportsTest, ASortReReadsTheFetchedRowsWithoutRunningTheSourceAgain)
{
    auto factory = Factory(QStringLiteral("rows_report"));
    Send(*factory, rmPreviewReport);
    Send(*factory, rmDownloadFinished);
    const int calls = ProcCalls(QStringLiteral("rpt_test_rows"));

    // A field of another factory names no source of this one.
    auto foreign = std::make_shared<TReportField>();
    // Name and source match the factory's own NAME field, yet the rows are read in their old
    // order. A field is therefore recognised as an object, not by its name.
    foreign->Name = QStringLiteral("NAME");
    foreign->Source = factory->GetSource(0);
    Send(*factory, rmRunReport, nullptr, foreign);
    Send(*factory, rmDownloadFinished);

    const TReportFieldPtr name = factory->SortFields()[0];
    name->Descending = true;
    Send(*factory, rmRunReport, nullptr, name);
    Send(*factory, rmDownloadFinished);
    const TReportFieldPtr amount = factory->SortFields()[1];
    amount->Descending = true;
    Send(*factory, rmRunReport, nullptr, amount);

    // The four reads are the preview, the foreign field, NAME descending and AMOUNT descending.
    // The filter drops the reads of other tables.
    EXPECT_EQ(FRuntime->Reads.filter(QStringLiteral("t1")),
              (QStringList{"R t1: Birch,Alder,Cedar", "R t1: Birch,Alder,Cedar", "R t1: Cedar,Birch,Alder", "R t1: Alder,Birch,Cedar"}));
    EXPECT_EQ(ProcCalls(QStringLiteral("rpt_test_rows")), calls);
    // The second sort replaced the first; the two terms are not joined.
    EXPECT_EQ(static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset->Sort(), QStringLiteral("AMOUNT DESC"));
}

TEST_F(ReportsTest, AFactoryAnswersOrPassesOnEachMessage)
{
    struct Case {
        int32_t code;
        std::vector<int> sent;
    };
    // Two codes are translated: a destroyed viewer becomes rmDetach and a close query becomes
    // rmCloseViewer. The codes with an empty list stop at the factory, and the rest go on
    // unchanged.
    const Case cases[] = {
        {rmViewerDestroyed, {rmDetach}}, {rmCloseQuery, {rmCloseViewer}}, {rmZoom, {rmZoom}},
        {rmPageInfo, {rmPageInfo}},      {rmGoToPage, {rmGoToPage}},       {rmPrint, {rmPrint}},
        {rmSearch, {rmSearch}},          {rmFirstPage, {rmFirstPage}},     {rmLastPage, {rmLastPage}},
        {rmPrevPage, {rmPrevPage}},      {rmNextPage, {rmNextPage}},       {rmReportShown, {}},
        {rmSortFields, {}},              {rmError, {}},                    {rmCloseViewer, {}},
    };
    auto factory = Factory(QStringLiteral("rows_report"));
    Listener listener;
    factory->Attach(listener.Self());
    for (const Case& c : cases) {
        // Cleared for each case, so that a code is judged only by what it causes itself.
        listener.Codes.clear();
        Send(*factory, c.code, listener.Self());
        EXPECT_EQ(std::vector<int>(listener.Codes.begin(), listener.Codes.end()), c.sent) << c.code;
    }
    Send(*factory, rmDeferBuild);
    EXPECT_TRUE(factory->Deferred());
    // Detaching the listener passed along with the message leaves the first observer slot empty.
    Send(*factory, rmDetach, listener.Self());
    EXPECT_FALSE(factory->GetObserver(0));
    EXPECT_TRUE(Boxes().Shown().empty());
}
