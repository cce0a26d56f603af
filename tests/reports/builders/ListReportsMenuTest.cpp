// The list reports as the user reaches them: every item under the main window's Reports
// menu for "Lists" and "Items" opens its report with its first row on page 1, the
// navigator's report tree offers the same reports, and one is exported and printed.
#include "ReportMenuFixture.h"

#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/frmNavigator.h"

#include "platform/ui/actions/Action.h"
#include "reports/builders/ReportFactory.h"
#include "reports/windows/ReportForm.h"
#include "reports/builders/ReportSource.h"
#include "schema/reports/ReportDefinitions.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class ListReportsMenuTest : public ReportMenuTest {
protected:
    ListReportsMenuTest() : ReportMenuTest(QStringLiteral("listmenu")) {}
};

// The definition of a report of "Lists" by name.
const lw::schema::ReportDefinitionSpec* Definition(const QString& name)
{
    for (const auto& d : lw::schema::ReportDefinitions())
        if (d.Name == name)
            return &d;
    return nullptr;
}

// The reports under a package node of the report tree, as "<package>/<report>".
void TreeReports(TContentNode* node, QStringList& found)
{
    if (!node)
        return;
    const QString url = node->GetURL();
    const qsizetype rpt = url.indexOf(QLatin1String(".rpt?package="));
    if (rpt >= 0) {
        const QString report = url.left(rpt).section(QLatin1Char('/'), -1);
        const QString package = QUrl::fromPercentEncoding(url.mid(rpt + 13).toUtf8());
        found << package + QLatin1Char('/') + report;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        TreeReports(node->GetChild(i), found);
}

}  // namespace

TEST_F(ListReportsMenuTest, EveryListItemOpensItsReportAndTheTreeOffersTheSame)
{
    QStringList fromMenu;
    const auto check = [&](const QString& package, lw::ui::Action& action, TReportForm& form) {
        const auto factory = form.GetFactory();
        ASSERT_TRUE(factory);
        const lw::schema::ReportDefinitionSpec* definition = Definition(factory->ReportName());
        ASSERT_TRUE(definition);
        fromMenu << package + QLatin1Char('/') + definition->Name;
        EXPECT_EQ(action.Caption(), definition->Caption);
        EXPECT_EQ(form.windowTitle(), definition->Caption);
        // The first row's name or number (the first sort field) is on page 1.
        const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset;
        ASSERT_TRUE(rows);
        ASSERT_GT(rows->RecordCount(), 0);
        rows->First();
        const QString first = rows->FieldByName(definition->Sources.front().Fields.front().Name).AsString();
        EXPECT_TRUE(FirstPage(form).contains(first)) << first.toStdString();
        CloseLastWindow();
    };
    ASSERT_NO_FATAL_FAILURE(ForEachMenuReport({QStringLiteral("Lists"), QStringLiteral("Items")}, check));
    QStringList expected;
    for (const auto& d : lw::schema::ReportDefinitions())
        if (d.Package == QLatin1String("Lists"))
            expected << QStringLiteral("Lists/") + d.Name;
    expected << QStringLiteral("Items/de_inventory_list") << QStringLiteral("Items/de_item_catalog_list");
    QStringList sorted = fromMenu;
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected);

    // The navigator's report tree lists the same reports under the same packages.
    FManage->OpenPage(QStringLiteral("acc://ledgerwick/reports/"), true);
    Settle();
    auto* navigator = qobject_cast<TfrmNavigator*>(FMain->MdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(navigator);
    QStringList fromTree;
    TreeReports(navigator->Navigator()->ContentTree()->RootNode(), fromTree);
    QStringList lists;
    for (const QString& entry : fromTree)
        if (entry.startsWith(QLatin1String("Lists/")) || entry.startsWith(QLatin1String("Items/")))
            lists << entry;
    lists.sort();
    EXPECT_EQ(lists, expected);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// A list opened from the menu, exported and printed to PDF through the navigator's
// relay: page 1 of each file holds the caption, the company and the first row.
TEST_F(ListReportsMenuTest, AListFromTheMenuExportsAndPrints)
{
    lw::ui::Action* open = nullptr;
    for (int i = 0; i < FMain->ReportURLs().size(); ++i)
        if (FMain->ReportURLs().at(i).contains(QLatin1String("/Lists/de_vendors_list/")))
            open = FMain->FindAction(QStringLiteral("aReport%1").arg(i));
    ASSERT_TRUE(open);
    open->Execute();
    Settle();
    auto* form = FMain->MdiArea()->subWindowList().last()->findChild<TReportForm*>();
    ASSERT_TRUE(form);
    const auto factory = form->GetFactory();
    ASSERT_TRUE(factory);
    const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset;
    ASSERT_TRUE(rows);
    rows->First();
    const QString first = rows->FieldByName(QStringLiteral("NAME")).AsString();

    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("vendors-exported.pdf"));
    const QString printed = folder.filePath(QStringLiteral("vendors-printed.pdf"));
    ExportAndPrint(*form, exported, printed);
    for (const QString& file : {exported, printed}) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const QString page = PdfText(file, true);
        for (const QString& shown : {QStringLiteral("Vendor List"), QStringLiteral("Harbor Lane Consulting"), first})
            EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
    }
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
