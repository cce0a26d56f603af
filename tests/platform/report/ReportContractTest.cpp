/*
 * Pins down what callers of a report may rely on: binding sets and parameters by number, reading
 * the records, and printing or exporting through a replaceable service. Each test opens a layout
 * written to a temporary program folder, binds data with Rebuild and compares the texts of the
 * first page. Pages reflect the state of the sets at the last ReadRecords, not their present
 * state. The service is one shared pointer for the whole process, so the test that sets it also
 * clears it.
 */
#include "ReportFixture.h"

#include "platform/report/Application.h"
#include "platform/report/PrintExportService.h"
#include "platform/report/ReportError.h"
#include "support/core/TempProgramDir.h"

#include <gtest/gtest.h>

using namespace lw::report;
using namespace lw::report::test;

namespace {

// The report header joins three values with single spaces, so blank values leave their spaces in
// the expected texts. The detail band follows table 1, while table 2 is read only in the header.
const QByteArray ContractLayout = LayoutXml(QStringLiteral(R"(
  <tables>
    <table number="1" name="Customers"><column name="ID"/><column name="NAME"/></table>
    <table number="2" name="Company"><column name="COMPANYNAME"/></table>
  </tables>
  <parameters><parameter number="1" name="DateFrom"/><parameter number="2" name="ShowPosted"/></parameters>
  <reportHeader height="10"><text x="0" y="0" width="200" height="10">{T2.COMPANYNAME} {Param.DateFrom} {Param.ShowPosted}</text></reportHeader>
  <detail table="1" height="10"><text x="0" y="0" width="200" height="10">{ID} {NAME}</text></detail>)")).toUtf8();

class RecordingService : public PrintExportService {
public:
    void Print(const Document& document) override
    {
        // Recorded before the throw, so a cancelled print still shows up in Calls.
        Calls << QStringLiteral("Print %1").arg(document.PageCount());
        if (Cancel)
            throw EAbort();
    }
    void Export(const Document& document) override { Calls << QStringLiteral("Export %1").arg(document.PageCount()); }

    QStringList Calls;
    bool Cancel = false;
};

class ReportContract : public ::testing::Test {
protected:
    void SetUp() override { FDir.WriteFile(QStringLiteral("Reports/Contract.rpt"), ContractLayout); }

    // The application is released on return, so each test using this also shows that a report
    // outlives the application that opened it.
    ReportPtr Open()
    {
        ApplicationPtr app = CreateApplication();
        return app->OpenReport(ReportFolder() + QStringLiteral("Contract.rpt"));
    }

    // Returns the message of the lw::Exception the call raises, or an empty string when it returns
    // normally. Exceptions of other types pass through and fail the test.
    static QString ErrorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const lw::Exception& e) {
            return e.Message();
        }
        return {};
    }

    lw::test::TempProgramDir FDir;
};

// A rebuild in the order the reports core makes it: every table, DiscardSavedData,
// every parameter, ReadRecords.
void Rebuild(Report& report, const std::vector<lw::db::RecordSetPtr>& sets, const QVector<Variant>& params)
{
    // Tables and parameter fields are numbered from 1, the vectors from 0. A shorter parameter
    // list leaves the remaining fields unset.
    for (size_t i = 0; i < sets.size(); ++i)
        report.Table(int(i) + 1).SetPrivateData(ReportTable::RecordSetData, sets[i]);
    report.DiscardSavedData();
    for (int i = 0; i < params.size(); ++i)
        report.ParameterField(i + 1).SetCurrentValue(params[i]);
    report.ReadRecords();
}

}  // namespace

TEST_F(ReportContract, RebuildSequenceFollowsTheSetsOrderAsOfReadRecords)
{
    ReportPtr report = Open();   // the application is gone already
    // The layout's title is "Test", so the name comes from the file, without its extension.
    EXPECT_EQ(report->Name(), QStringLiteral("Contract"));
    // EXTRA is not a column of the layout; surplus columns in a set are accepted.
    auto customers = MakeSet({"ID", "NAME", "EXTRA"}, {{1, "Cole", 0}, {2, "Adams", 0}, {3, "Berg", 0}, {4, "Adams", 0}},
                             {lw::db::FieldType::Integer});
    auto company = MakeSet({"COMPANYNAME"}, {{"Acme"}});
    Rebuild(*report, {customers, company}, {Variant("01/01/2026"), Variant(1)});
    const QStringList first{"Acme 01/01/2026 1", "1 Cole", "2 Adams", "3 Berg", "4 Adams"};
    EXPECT_EQ(Texts(*report->Pages(), 0), first);

    // A client sort changes nothing until the next ReadRecords...
    customers->SetSort(QStringLiteral("NAME DESC,ID ASC"));
    EXPECT_EQ(Texts(*report->Pages(), 0), first);
    // ...which reads the rows in the new order (a re-sort reuses the same sets).
    Rebuild(*report, {customers, company}, {Variant("01/01/2026"), Variant()});
    // Names run downwards and equal names by rising ID, which puts 2 Adams before 4 Adams. The
    // unset second parameter prints as nothing after the trailing space.
    const QStringList sorted{"Acme 01/01/2026 ", "1 Cole", "3 Berg", "2 Adams", "4 Adams"};
    EXPECT_EQ(Texts(*report->Pages(), 0), sorted);
    // Releasing the sets changes nothing either.
    customers.reset();
    company.reset();
    EXPECT_EQ(Texts(*report->Pages(), 0), sorted);
}

TEST_F(ReportContract, ReadRecordsKeepsTheSetsCursor)
{
    ReportPtr report = Open();
    auto customers = MakeSet({"ID", "NAME"}, {{1, "A"}, {2, "B"}, {3, "C"}});
    customers->SetRecNo(2);
    Rebuild(*report, {customers, nullptr}, {});
    // ReadRecords goes through all three rows, yet the caller's position must still be row 2
    // afterwards.
    EXPECT_EQ(customers->RecNo(), 2);
}

TEST_F(ReportContract, ASourceWithoutRowsIsEmptyAndNotChecked)
{
    ReportPtr report = Open();
    Rebuild(*report, {nullptr, nullptr}, {Variant::Null(), Variant()});
    // Three blank values joined by two spaces; no detail row is printed. With no set bound, the
    // missing columns raise no error.
    EXPECT_EQ(Texts(*report->Pages(), 0), QStringList{"  "});
}

TEST_F(ReportContract, BindingErrors)
{
    ReportPtr report = Open();
    EXPECT_EQ(ErrorOf([&] { report->Table(3); }), QStringLiteral("Report \"Contract\" has no table 3."));
    EXPECT_EQ(ErrorOf([&] { report->Table(0); }), QStringLiteral("Report \"Contract\" has no table 0."));
    EXPECT_EQ(ErrorOf([&] { report->ParameterField(3); }), QStringLiteral("Report \"Contract\" has no parameter field 3."));
    // Binding accepts a set with the wrong columns; the mismatch is reported only by ReadRecords.
    report->Table(2).SetPrivateData(ReportTable::RecordSetData, MakeSet({"NAME"}, {{"x"}}));
    EXPECT_EQ(ErrorOf([&] { report->ReadRecords(); }), QStringLiteral("Report \"Contract\": table 2 has no column \"COMPANYNAME\"."));
}

TEST_F(ReportContract, PrintAndExportGoThroughTheService)
{
    ReportPtr report = Open();
    Rebuild(*report, {nullptr, nullptr}, {});
    ASSERT_EQ(CurrentPrintExportService(), nullptr);
    EXPECT_EQ(ErrorOf([&] { report->PrintOut(); }), QStringLiteral("Printing is not available."));
    // Without a service, Export returns quietly where PrintOut raises an error.
    EXPECT_EQ(ErrorOf([&] { report->Export(true); }), QString());

    RecordingService service;
    SetPrintExportService(&service);
    report->PrintOut();
    report->Export(true);
    service.Cancel = true;
    EXPECT_THROW(report->PrintOut(), EAbort);
    // The service is a local object registered by address, so it must be unregistered before the
    // test ends.
    SetPrintExportService(nullptr);
    EXPECT_EQ(service.Calls, (QStringList{"Print 1", "Export 1", "Print 1"}));
}
