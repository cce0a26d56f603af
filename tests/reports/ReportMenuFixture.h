#pragma once

// The reports as the user reaches them: a copy of the demo database, the real manager
// logged in as the demo user and the main window with its Reports menu.

#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"

#include "support/shell/DemoSession.h"

#include <QStringList>
#include <functional>

class TReportForm;

class ReportMenuTest : public lw::test::DemoSessionTest {
protected:
    // `server` names the fixture's own embedded server, so parallel runs never share a template.
    explicit ReportMenuTest(QString server) : DemoSessionTest(std::move(server), QStringLiteral("report-menu-pw")) {}

    // The items under the Reports menu's package item; empty when there is none.
    std::vector<lw::ui::Action*> PackageActions(const QString& package) const;
    // Runs a menu action and answers the report form of the child window it opened (or null).
    TReportForm* OpenFromMenu(lw::ui::Action& action);
    void CloseLastWindow();
    // Opens every item of the packages from the menu in turn and hands its report to `check`.
    // A package without items, an item without a report window or a fatal failure in `check`
    // is a fatal failure that ends the run.
    void ForEachMenuReport(const QStringList& packages,
                           const std::function<void(const QString& package, lw::ui::Action& action, TReportForm& form)>& check);
    // Opens every item of the packages from the menu: each report is titled by its item and
    // shows some text of its first row on page 1. Answers how many were opened.
    int OpenEveryItemWithItsFirstRowOnPageOne(const QStringList& packages);
    // Exports the report through its file dialog and prints it on the print dialog's PDF
    // printer, driven as the navigator's toolbar drives it: through a relay.
    void ExportAndPrint(TReportForm& form, const QString& exported, const QString& printed);
};

// The texts of the report's first page.
QStringList FirstPage(TReportForm& form);
// The text of a PDF, ligatures back to their letters.
QString PdfText(const QString& file, bool firstPageOnly = false);
