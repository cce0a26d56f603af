// A fatal signal leaves a record; the next start offers it as a report with its stack.
#include "../ReporterFixture.h"

#include "errorreport/crash/CrashRecord.h"
#include "errorreport/dialogs/fEZERStackInformation.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

using namespace lw::test;

namespace {

// Runs the probe program, which crashes, and answers the folder it wrote into.
void Crash(const QString& folder)
{
    // A failed ASSERT returns only from this helper, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well when the probe did not finish.
    QProcess probe;
    probe.start(QStringLiteral(CRASH_PROBE_PATH), {folder, QStringLiteral("9.8.7")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    // CrashExit means the process died on a signal. A probe that returned from main, with whatever
    // code, would count as NormalExit and fail here.
    EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit);
}

}  // namespace

TEST_F(ReporterTest, ASegmentationFaultLeavesARecordWithItsSignalVersionAndStack)
{
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(Crash(folder.path()));

    // 9.8.7 is what Crash passed to the probe as its second argument, so the version expected
    // below must change together with that literal.
    const QList<lw::errorreport::CrashRecord> records = lw::errorreport::ReadCrashRecords(folder.path());
    ASSERT_EQ(records.size(), 1);
    const auto& record = records.front();
    EXPECT_EQ(record.Signal, SIGSEGV);
    EXPECT_EQ(record.SignalName, "SIGSEGV");
    EXPECT_EQ(record.Version, "9.8.7");
    // One address alone would not pass. The loop below then checks that the frames are written as
    // hexadecimal addresses.
    ASSERT_GE(record.Stack.size(), 2);
    for (const QString& frame : record.Stack)
        EXPECT_TRUE(frame.startsWith("0x")) << frame.toStdString();
}

TEST_F(ReporterTest, TheNextStartOffersTheCrashOnceWithItsStackAndSendsIt)
{
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(Crash(folder.path()));
    TEZOstrelErrorReporter& reporter = MakeReporter({{"Mode", "file"}});
    QString shownStack;
    // Queued before OfferCrashRecords, because the handler has to be waiting when the dialog
    // opens.
    Dialogs().Queue([&shownStack](QDialog& dialog) {
        auto& view = dynamic_cast<TFEZERReportUserView&>(dialog);
        EXPECT_EQ(view.edtCategory->text(), "SIGSEGV");
        EXPECT_TRUE(view.edtMessage->text().startsWith(QStringLiteral("The program ended on signal %1 (SIGSEGV)").arg(SIGSEGV)))
            << view.edtMessage->text().toStdString();
        // Nested so that it is queued just before the click that opens the stack window.
        // shownStack lives in the test body and is captured by reference, so its text outlasts
        // both dialogs.
        Dialogs().Queue([&shownStack](QDialog& stack) {
            shownStack = dynamic_cast<TfEZERStackInformation&>(stack).mStack->toPlainText();
            stack.accept();
        });
        view.btnShowStackInfo->click();
        view.btnOk->click();
    });

    reporter.OfferCrashRecords(folder.path());

    // shownStack stays empty if the stack window never opened, so this also proves that the button
    // showed it.
    EXPECT_TRUE(shownStack.startsWith("0x")) << shownStack.toStdString();
    EXPECT_EQ(BoxTexts(), QStringList{"The report has been sent successfully"});
    const QStringList sent = QDir(FBugDir.path()).entryList(QDir::Files);
    ASSERT_EQ(sent.size(), 1);
    QFile report(FBugDir.filePath(sent.front()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("<STACK>0x"));
    // Sent: the record is gone, and the next start offers nothing.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    // Counted after the first offer, so the equal size below means that the second call opened no
    // further dialog.
    const size_t dialogs = Dialogs().Shown().size();
    reporter.OfferCrashRecords(folder.path());
    EXPECT_EQ(Dialogs().Shown().size(), dialogs);
}
