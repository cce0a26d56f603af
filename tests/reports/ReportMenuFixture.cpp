/*
 * Opens reports through the main window's Reports menu and checks, exports or prints what they
 * show. A package caption is turned into its menu actions, each action is run and yields the form
 * in the new window, and the texts of page 1 are compared with the report's rows. The two loops
 * over packages share these steps but differ in how they treat failures. All of it works on the
 * fixture's main window, which must be up first, and lets pending events settle after each opening
 * or closing.
 */
#include "ReportMenuFixture.h"

#include "controls/manager/Pseudobserver.h"
#include "platform/ui/actions/Action.h"
#include "platform/report/viewer/DialogPrintExportService.h"
#include "reports/builders/ReportFactory.h"
#include "reports/windows/ReportForm.h"
#include "reports/builders/ReportSource.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

std::vector<lw::ui::Action*> ReportMenuTest::PackageActions(const QString& package) const
{
    // An unknown package or a missing menu gives an empty list, which the callers report as a
    // failure.
    std::vector<lw::ui::Action*> actions;
    if (lw::ui::ActionBarItem* reports = FMain->TopMenu(QStringLiteral("mnuReports")))
        for (const auto& menu : reports->Items())
            if (menu->DisplayCaption() == package)
                for (const auto& item : menu->Items())
                    actions.push_back(item->GetAction());
    return actions;
}

TReportForm* ReportMenuTest::OpenFromMenu(lw::ui::Action& action)
{
    const int windows = int(FMain->MdiArea()->subWindowList().size());
    action.Execute();
    Settle();
    // Null means that no window or more than one was added; it is also the result when the new
    // window holds no report form.
    if (FMain->MdiArea()->subWindowList().size() != windows + 1)
        return nullptr;
    return FMain->MdiArea()->subWindowList().last()->findChild<TReportForm*>();
}

void ReportMenuTest::CloseLastWindow()
{
    if (!FMain->MdiArea()->subWindowList().isEmpty())
        FMain->MdiArea()->subWindowList().last()->close();
    Settle();
}

// Leaves the windows open, so a check that wants them closed must do that itself. Errors are fatal
// here: the first one ends the whole run.
void ReportMenuTest::ForEachMenuReport(const QStringList& packages,
                                       const std::function<void(const QString&, lw::ui::Action&, TReportForm&)>& check)
{
    for (const QString& package : packages) {
        SCOPED_TRACE(package.toStdString());
        const std::vector<lw::ui::Action*> actions = PackageActions(package);
        ASSERT_FALSE(actions.empty());
        for (lw::ui::Action* action : actions) {
            SCOPED_TRACE(action->Caption().toStdString());
            TReportForm* form = OpenFromMenu(*action);
            ASSERT_TRUE(form);
            check(package, *action, *form);
            // A failed ASSERT inside the check returns only from the check, so the failure has to
            // be asked for here to stop the loop.
            if (HasFatalFailure())
                return;
        }
    }
}

// Returns how many items got as far as the page check, for the caller to compare with the expected
// number. ASSERT can't be used in a function that returns a value, so failures are recorded and
// the loop goes on with the next item.
int ReportMenuTest::OpenEveryItemWithItsFirstRowOnPageOne(const QStringList& packages)
{
    int opened = 0;
    for (const QString& package : packages) {
        SCOPED_TRACE(package.toStdString());
        const std::vector<lw::ui::Action*> actions = PackageActions(package);
        EXPECT_FALSE(actions.empty());
        for (lw::ui::Action* action : actions) {
            SCOPED_TRACE(action->Caption().toStdString());
            TReportForm* form = OpenFromMenu(*action);
            if (!form) {
                ADD_FAILURE() << "no report window";
                continue;
            }
            EXPECT_EQ(form->windowTitle(), action->Caption());
            const auto factory = form->GetFactory();
            const auto rows = factory ? static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset : nullptr;
            if (!rows) {
                ADD_FAILURE() << "no rows";
                CloseLastWindow();
                continue;
            }
            EXPECT_GT(rows->RecordCount(), 0);
            QStringList values;
            rows->First();
            // One non-empty text field of the first row is enough, since a layout needn't show
            // every column. A row without any text value fails, as nothing could be found on the
            // page.
            for (int c = 0; c < rows->FieldCount(); ++c)
                if (rows->Fields(c).Type() == lw::db::FieldType::String && !rows->Fields(c).AsString().isEmpty())
                    values << rows->Fields(c).AsString();
            const QStringList page = FirstPage(*form);
            bool shown = false;
            for (const QString& value : values)
                shown = shown || page.contains(value);
            EXPECT_TRUE(shown) << values.join(QLatin1Char('|')).toStdString();
            CloseLastWindow();
            ++opened;
        }
    }
    return opened;
}

// Writes the form's report to two files, once by export and once by print. An ASSERT here ends
// only this method, so the caller goes on unless it checks for a fatal failure.
void ReportMenuTest::ExportAndPrint(TReportForm& form, const QString& exported, const QString& printed)
{
    const auto factory = form.GetFactory();
    ASSERT_TRUE(factory);
    auto relay = std::make_unique<TPseudobserver>();
    relay->Attach(factory->Self());
    factory->Attach(relay->Self());
    lw::report::PrintExportService* previous = lw::report::InstallDialogPrintExportService();
    // Queued before the message, because the dialog opens while Notify runs.
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(exported);
        dialog.accept();
    });
    relay->Notify(MakeReportMessage(rmExport), nullptr);
    lw::test::Dialogs().Queue([&](QDialog& dialog) {
        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
        printer->setCurrentIndex(printer->count() - 1);
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(printed);
        dialog.accept();
    });
    relay->Notify(MakeReportMessage(rmPrint), nullptr);
    // Restored before the relay is detached, so the dialog service is in place only for the export
    // and the print.
    lw::report::SetPrintExportService(previous);
    relay->Notify(MakeReportMessage(rmDetach), nullptr);
    relay.reset();
    Settle();
}

// Starting or timing problems aren't reported; they show as missing text in the caller's checks.
QString PdfText(const QString& file, bool firstPageOnly)
{
    QStringList arguments{QStringLiteral("-layout"), file, QStringLiteral("-")};
    if (firstPageOnly)
        arguments = QStringList{QStringLiteral("-l"), QStringLiteral("1")} + arguments;
    QProcess text;
    text.start(QStringLiteral("pdftotext"), arguments);
    text.waitForFinished(30000);
    // Compatibility forms: the PDF writes "ffi" and the like as ligatures.
    return QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

QStringList FirstPage(TReportForm& form)
{
    QStringList texts;
    const auto factory = form.GetFactory();
    if (!factory || !factory->GetReport() || !factory->GetReport()->Pages() || factory->GetReport()->Pages()->Pages.empty())
        return texts;
    for (const auto& element : factory->GetReport()->Pages()->Pages.front().Elements)
        texts << element.Text;
    return texts;
}
