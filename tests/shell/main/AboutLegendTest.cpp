// The about box and the colour legend, opened from the main window's commands.
#include "NavigatorFixture.h"
#include "ShellFixture.h"

#include "shell/main/frmAbout.h"
#include "shell/main/frmLegend.h"
#include "shell/main/frmMain.h"
#include "shell/navigator/ContentNode.h"

#include "controls/localizer/LocalizerManager.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/db/ProcContext.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/ShellOpen.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

using lw::test::Dialogs;

namespace {

// One square and its label as a single value, so that a whole group can be compared with a literal
// list. Bold defaults to false, so an expected row written with three values also demands a label
// that is not bold.
struct LegendRow {
    int Top = 0;
    QColor Color;
    QString Caption;
    bool Bold = false;
    bool operator==(const LegendRow&) const = default;
};

// Found by GoogleTest through the namespace of LegendRow, so a failed comparison prints readable
// rows. Bold is left out: two rows that print alike can still differ in it.
std::ostream& operator<<(std::ostream& out, const LegendRow& row)
{
    return out << row.Top << " " << row.Color.name().toStdString() << " " << row.Caption.toStdString();
}

// The rows placed directly on a page or group: each square at left 9 with the label at
// left 26 on its top, by top.
std::vector<LegendRow> Rows(QWidget* parent)
{
    // Direct children only, so the rows of a group box nested in a page are not mixed into the
    // rows of the page itself.
    auto squares = parent->findChildren<TLegendSquare*>(QString(), Qt::FindDirectChildrenOnly);
    auto labels = parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // A non-fatal check, because the ASSERT macros need a function that returns void. On a
    // mismatch the loop below stops at the shorter list and does not index past its end.
    EXPECT_EQ(squares.size(), labels.size());
    // findChildren answers in child order, which says nothing about position. Sorting both lists
    // by y is what makes square i and label i belong to the same row.
    const auto byTop = [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); };
    std::sort(squares.begin(), squares.end(), byTop);
    std::sort(labels.begin(), labels.end(), byTop);
    std::vector<LegendRow> rows;
    for (qsizetype i = 0; i < std::min(squares.size(), labels.size()); ++i) {
        // The square's own y goes into the expected rectangle, so this checks left and size alone.
        // The top is handed back in the row for the caller to judge.
        EXPECT_EQ(squares[i]->geometry(), QRect(9, squares[i]->y(), 12, 12));
        EXPECT_EQ(labels[i]->pos(), QPoint(26, squares[i]->y()));
        rows.push_back({squares[i]->y(), squares[i]->Color(), labels[i]->text(), labels[i]->font().bold()});
    }
    return rows;
}

QColor Rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

class AboutLegendTest : public LoggedInMainWindowTest {
protected:
    // Runs the command and then looks the window up among the main window's children. A second
    // call while a legend is open must still find exactly one. With none found it answers null,
    // which callers assert on before using it.
    TfrmLegend* Legend()
    {
        FMain->FindAction(QStringLiteral("aColorLegend"))->Execute();
        const auto legends = FMain->findChildren<TfrmLegend*>();
        EXPECT_EQ(legends.size(), 1);
        return legends.isEmpty() ? nullptr : legends.first();
    }
};

TEST_F(AboutLegendTest, TheAboutBoxShowsTheLogInAndItsLinkOpensTheConfiguredSite)
{
    QStringList opened;
    // The lambda writes to the local list by reference, so the previous opener has to be put back
    // before the test ends.
    const auto previous = lw::ui::ShellOpen::SetOpener([&opened](const QUrl& address) { opened << address.toString(); });
    QStringList values;
    // Both start as true so that the checks for false further down fail if the queued callback did
    // not run.
    bool sysInfo = true, localizer = true;
    // Queued before the command is executed, since it has to act while the box is open. It copies
    // the label texts out, so the later comparisons do not need the dialog.
    Dialogs().Queue([&](QDialog& dialog) {
        // A cast to a reference throws if some other dialog turns up, so nothing below works on
        // the wrong type.
        auto& about = dynamic_cast<TfrmAbout&>(dialog);
        QCoreApplication::processEvents();
        values = {about.lVersion->text(), about.lServerName->text(), about.lDBName->text(), about.lUserName->text()};
        sysInfo = about.findChild<QWidget*>(QStringLiteral("btnSysInfo")) != nullptr;
        localizer = about.findChild<TEzLocalizer*>() != nullptr;
        emit about.Label3->linkActivated(QStringLiteral("site"));   // no site set yet
        // The site is written while the box is already open, so the link has to look it up at the
        // moment of the click and not when the box is built.
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(TManage::InstallKey, true);
        machine.WriteString(QStringLiteral("Web Site"), QStringLiteral("https://www.example.com/ledgerwick"));
        emit about.Label3->linkActivated(QStringLiteral("site"));
        EXPECT_TRUE(about.btnOk->isDefault());
        // QDialog rejects on Escape by default. The Result checked below expects this box to close
        // as accepted.
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    FMain->FindAction(QStringLiteral("aAbout"))->Execute();
    lw::ui::ShellOpen::SetOpener(previous);

    ASSERT_FALSE(Dialogs().Shown().empty());
    EXPECT_EQ(Dialogs().Shown().back().ClassName, QStringLiteral("TfrmAbout"));
    EXPECT_EQ(Dialogs().Shown().back().Title, QStringLiteral("About Accounting"));
    EXPECT_EQ(Dialogs().Shown().back().Result, QDialog::Accepted);
    EXPECT_FALSE(Manage().VersionText().isEmpty());
    EXPECT_EQ(values, (QStringList{Manage().VersionText(), Db().ServerName(), Db().DatabaseName(), Login}));
    EXPECT_FALSE(sysInfo);
    EXPECT_FALSE(localizer);
    // Two clicks but one address: the click made before the site was set must open nothing.
    EXPECT_EQ(opened, QStringList{"https://www.example.com/ledgerwick"});
}

// One row per account type at tops 9, 26, 43, ... in the type's colour (white without
// one), the person kinds in table order, and the adjustment groups counting from 18.
TEST_F(AboutLegendTest, TheLegendShowsEveryAccountTypeAndTheFixedGroups)
{
    // Two types without a colour of their own, inserted before the legend is opened because it is
    // filled while it is built. Both are expected in white below.
    Exec(QStringLiteral("INSERT INTO ACCOUNT_TYPE (TYPE, DESCRIPTION, CATEGORY, PLUS_SIDE) VALUES ('W', 'Test type', 1, 'D')"));
    Exec(QStringLiteral("INSERT INTO ACCOUNT_TYPE (TYPE, DESCRIPTION, CATEGORY, PLUS_SIDE) VALUES ('', 'No code', 1, 'D')"));
    TfrmLegend* legend = Legend();
    ASSERT_TRUE(legend);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_EQ(legend->windowTitle(), QStringLiteral("Color Legend"));
    EXPECT_EQ(legend->objectName(), QStringLiteral("frmLegend"));
    EXPECT_TRUE(legend->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(legend->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(legend->pcLegend->tabText(0), QStringLiteral("&Account Types"));
    EXPECT_EQ(legend->pcLegend->tabText(1), QStringLiteral("&Misc."));

    const std::vector<LegendRow> types = Rows(legend->tsAccountTypes);
    // Fatal, because the checks below index into the rows and would read past the end of a list
    // that is too short.
    ASSERT_EQ(types.size(), size_t(Count(QStringLiteral("ACCOUNT_TYPE"))));
    for (size_t n = 0; n < types.size(); ++n) {
        EXPECT_EQ(types[n].Top, 9 + 17 * int(n));
        // OFFSET n picks the description at place n in TYPE order, so this checks the sorting as
        // well as the text.
        EXPECT_EQ(types[n].Caption,
                  Scalar(QStringLiteral("SELECT DESCRIPTION FROM ACCOUNT_TYPE ORDER BY TYPE LIMIT 1 OFFSET :N"), {int(n)}).ToString());
    }
    EXPECT_EQ(types.front(), (LegendRow{9, Qt::white, "No code"}));
    EXPECT_EQ(types[1], (LegendRow{26, Rgb(63, 18, 255), "Other current asset"})) << types[1];
    const auto w = std::find_if(types.begin(), types.end(), [](const LegendRow& r) { return r.Caption == "Test type"; });
    ASSERT_NE(w, types.end());
    EXPECT_EQ(w->Color, QColor(Qt::white));

    EXPECT_EQ(Rows(legend->gbPersonTypes), (std::vector<LegendRow>{{18, Rgb(128, 0, 0), "Customer"},
                                                                   {35, Rgb(0, 128, 0), "Vendor"},
                                                                   {52, Rgb(128, 0, 128), "Payee"},
                                                                   {69, Rgb(0, 0, 255), "Employee"}}));
    // First and Last are inclusive indexes into AdjustmentCaptions. The five ranges follow one
    // another without a gap from 0 to 12.
    const struct {
        QGroupBox* Group;
        int First, Last;
    } groups[] = {{legend->gbVPCHPayments, 0, 2}, {legend->gbVPCHCharges, 3, 4}, {legend->gbCPCHPayments, 5, 6},
                  {legend->gbCPCHCharges, 7, 8}, {legend->gbCPCHConsolidated, 9, 12}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.Group->objectName().toStdString());
        std::vector<LegendRow> expected;
        for (int row = g.First; row <= g.Last; ++row) {
            const TAccColor& entry = uConsts::AdjustmentCaptions.at(size_t(row));
            // The top restarts in each group because First is subtracted: entry 10 in the group 9
            // to 12 is expected at 18 + 17 * 1 = 35.
            expected.push_back({18 + 17 * (row - g.First), lw::ui::TemplateColor(entry.Color), entry.Caption});
        }
        EXPECT_EQ(Rows(g.Group), expected);
    }
    // The loop takes its expected values from the same table the captions are kept in. These
    // literals pin the first and the last entry, so a changed table is noticed too.
    EXPECT_EQ(Rows(legend->gbVPCHPayments).front(), (LegendRow{18, Rgb(128, 0, 0), "Fully adjusted"}));
    EXPECT_EQ(Rows(legend->gbCPCHConsolidated).back(), (LegendRow{69, Rgb(0, 0, 0), "Not adjusted and partially adjusted charges"}));
}

TEST_F(AboutLegendTest, OneLegendAtATimeAndANewOneReturnsToItsPlace)
{
    // A QPointer turns null when its object is destroyed, which is how the test sees that closing
    // really frees the window.
    QPointer<TfrmLegend> first = Legend();
    ASSERT_TRUE(first);
    EXPECT_EQ(Legend(), first.data());
    first->move(123, 145);
    first->close();
    // A deferred delete waits for an event loop, and none runs here, so the event is delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    TfrmLegend* second = Legend();
    ASSERT_TRUE(second);
    // The first window is gone by now, so its position must have been kept outside it.
    EXPECT_EQ(second->pos(), QPoint(123, 145));
}

// The rows stop at the error; the window opens all the same.
TEST_F(AboutLegendTest, AnErrorWhileBuildingReachesTheHandlerOnceAndTheLegendOpensEmpty)
{
    // Makes the reading of the account types fail. It is registered before the legend opens,
    // because the failure has to happen during building.
    Db().Catalog()->Register(QStringLiteral("ae_account_type_getall"), {},
                             [](lw::db::ProcContext& ctx) { ctx.Raise(QStringLiteral("no account types today")); });
    QStringList errors;
    lw::ui::Application::SetExceptionHandler([&errors](const std::exception& e) { errors << lw::ExceptionMessage(e); });
    TfrmLegend* legend = Legend();
    ASSERT_TRUE(legend);
    EXPECT_TRUE(legend->isVisible());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("no account types today"))) << errors.first().toStdString();
    // The groups are checked along with the account type page, as the error must keep them from
    // being filled too.
    for (QWidget* part : std::initializer_list<QWidget*>{legend->tsAccountTypes, legend->gbPersonTypes, legend->gbVPCHPayments,
                                                         legend->gbCPCHConsolidated})
        EXPECT_TRUE(Rows(part).empty()) << part->objectName().toStdString();
}

}  // namespace
