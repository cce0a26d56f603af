// Object-list pages over the demo database, opened through the navigator: filtering,
// inactive rows, trees, rights, the commands and their keys, row colours.
#include "NavigatorFixture.h"

#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"
#include "shell/lists/ObjectListActionHandler.h"
#include "shell/lists/ObjectListContentHandler.h"
#include "shell/lists/ObjectListRowDelegate.h"
#include "shell/lists/frmObjectListsContent.h"

#include "controls/manager/ManagedWindows.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/lists/ObjectListColumn.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/core/Currency.h"
#include "platform/core/MonotonicClock.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/ScopedLocale.h"
#include "support/ui/ScopedWindowFactory.h"

#include <QStyle>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <functional>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <pugixml.hpp>

namespace {

// The document's name without ".lst" picks the list definition, here CDECustomer; the query after
// it sets options such as the tree display and the inactive switch.
const QString Customers = QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst");
const QString Accounts = QStringLiteral("acc://ledgerwick/company/chart_of_accounts/CAEAccount.lst?tree=true");
const QString Employees = QStringLiteral("acc://ledgerwick/company/contacts/employees/CDEEmployee.lst");
const QString Invoices = QStringLiteral("acc://ledgerwick/customers/invoices/CDEInvoice.lst?needinactive=false");

// Lists whose "Status" comes with the person editors.
const QStringList kWaitingForPersonsAndItems = {QStringLiteral("CDEVendor"), QStringLiteral("CDEPayee"),
                                                QStringLiteral("CDEPerson")};

// Counted up at each Start, so a test that restarts gets a second database under a new name, such
// as Lists2 after Lists1.
int gDatabase = 0;

// The list pages the demo's navigator sections open.
QStringList SectionListUrls()
{
    QStringList urls;
    const QDir sections(QStringLiteral(LW_DATA_DIR "/NavigatorFiles"));
    for (const QString& name : sections.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(sections.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // Captures a Resource value that holds ".lst" up to the closing quote or a "#":
        // "contacts/CDECustomer.lst?tree=true#top" gives "contacts/CDECustomer.lst?tree=true". The
        // query stays because it changes how the list opens.
        static const QRegularExpression resource(QStringLiteral("Name=\"Resource\" Value=\"([^\"]*\\.lst[^\"#]*)"));
        for (auto m = resource.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();)
            urls << QStringLiteral("acc://ledgerwick/company/") + m.next().captured(1);
    }
    return urls;
}

// The demo database with its list definitions and section files, logged in as the
// demo's administrator (or bookkeeper), the real list handler for "lst" pages and
// recording ones for the others, a shown main window and a clock the test moves.
class ObjectListTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override { Start(QString::fromLatin1(lw::schema::DemoLogin)); }
    void Start(const QString& login)
    {
        // Order matters from here to the end: the database must exist before the hook changes it,
        // the installation key and the handlers come before the log-in, and the main window comes
        // last, on a logged-in manager.
        const QString server = QStringLiteral("objlisttest");
        OpenDatabase({.Demo = true, .InMemory = false, .Server = server,
                      .Database = QStringLiteral("Lists%1").arg(++gDatabase)});
        if (FBeforeLogIn)
            FBeforeLogIn();
        lw::test::RegisterInstallation(TManage::InstallKey, Db().ServerName(), Db().DatabaseName(), login);

        FProgramDir = std::make_unique<lw::test::TempProgramDir>();
        CopyNavigatorFiles(*FProgramDir);
        QFile definitions(QStringLiteral(LW_DATA_DIR "/ListDefinition.xml"));
        ASSERT_TRUE(definitions.open(QIODevice::ReadOnly));
        FProgramDir->WriteFile(QStringLiteral("ListDefinition.xml"), definitions.readAll());

        HandlerLog() = {};
        ClearContentHandlers();
        RegisterContentHandler<TObjectListContentHandler>(QStringLiteral("TObjectListContentHandler"), QStringLiteral("acc"),
                                                          QStringLiteral("lst"));
        for (const char* extension : {"fp", "frm", ""})
            RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"),
                                                   QLatin1String(extension));
        RegisterContentHandler<TTransientPage>(QStringLiteral("TTransientPage"), QStringLiteral("acc"), QStringLiteral("acn"));
        RegisterContentNodeClasses();
        // The clock reads FNow through this fixture, so time stands still until Ticks moves it.
        // TearDown must put the earlier source back before the fixture is gone.
        FPreviousClock = lw::SetMonotonicSource([this] { return FNow; });

        FManage = std::make_unique<TManage>();
        FManage->SetDriverFactory([catalog = Db().Catalog()] { return lw::test::ProgramDriver(catalog); });
        FManage->SetArguments({login, QString::fromLatin1(lw::test::TestPassword)});
        ASSERT_TRUE(FManage->LogIn());
        // After the log-in, which installs the error reporter.
        FPreviousHandler =
            lw::ui::Application::SetExceptionHandler([this](const std::exception& e) { FErrors << lw::ExceptionMessage(e); });
        FMain = std::make_unique<TfrmMain>(nullptr);
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
        FMain->resize(1000, 700);
        FMain->show();
    }
    void TearDown() override
    {
        // The registry lets go of the window before it is destroyed. Deferred deletions run next,
        // while the manager still exists. The clock and the exception handler, which both point
        // into this fixture, are restored at the end.
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        FMain.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FManage.reset();
        ClearContentHandlers();
        FProgramDir.reset();
        lw::SetMonotonicSource(FPreviousClock);
        lw::ui::Application::SetExceptionHandler(FPreviousHandler);
    }
    void Restart(const QString& login)
    {
        // Runs the full tear-down first, so the window, manager and handlers of the first log-in
        // are gone before the second. FNow, FErrors and FBeforeLogIn keep their values.
        TearDown();
        Start(login);
    }

    TfrmNavigator* Navigator() const
    {
        return qobject_cast<TfrmNavigator*>(FMain->FindMDIChild(QStringLiteral("frmNavigator")));
    }
    TObjectListContentHandler* Handler() const
    {
        // Looked up anew at each call, so it follows the page now shown. Null stands for no
        // navigator window as well as for a current page that is not a list.
        TfrmNavigator* window = Navigator();
        return window ? dynamic_cast<TObjectListContentHandler*>(window->Navigator()->ContentPane()->CurrentHandler())
                      : nullptr;
    }
    TfrmObjectListsContent* Open(const QString& url)
    {
        // A navigation error is thrown out of OpenPage and past this helper; a refusal comes back
        // as null, because the navigator then does not show a list page.
        FManage->OpenPage(url, false);
        return Handler() ? Handler()->Window() : nullptr;
    }
    lw::ui::Action* MainAction(const char* name) const { return FMain->FindAction(QLatin1String(name)); }
    static QString Cell(TfrmObjectListsContent& list, int row, int column = 0)
    {
        return list.Provider()->index(row, column).data().toString();
    }
    static QStringList Column(TfrmObjectListsContent& list, int column = 0)
    {
        QStringList cells;
        for (int r = 0; r < list.Provider()->ItemCount(); ++r)
            cells << Cell(list, r, column);
        return cells;
    }
    static int RowOf(TfrmObjectListsContent& list, const QString& text, int column = 0)
    {
        return int(Column(list, column).indexOf(text));
    }
    static void Key(TfrmObjectListsContent& list, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        list.lvList->setFocus();
        QTest::keyClick(list.lvList, Qt::Key(key), modifiers);
    }
    // Ticks of the search timer, the clock moved on by step each time.
    void Ticks(TfrmObjectListsContent& list, int count, qint64 step)
    {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the tick, so the first tick already sees the added time.
            // Ticks(list, 3, 200) adds 600 in all, in three looks at the clock.
            FNow += step;
            list.cbSerchRefreshTimer();
        }
    }

    std::unique_ptr<lw::test::TempProgramDir> FProgramDir;
    std::unique_ptr<TManage> FManage;
    std::function<void()> FBeforeLogIn;   // runs on the open database, before the log-in
    std::unique_ptr<TfrmMain> FMain;
    QStringList FErrors;
    qint64 FNow = 1000;

private:
    lw::ExceptionHandler FPreviousHandler;
    lw::MonotonicSource FPreviousClock;
};

}  // namespace

TEST_F(ObjectListTest, ACustomerListOpensFilteredToActiveCustomersAndShowAllBringsTheInactiveOneBackStruckOut)
{
    TfrmObjectListsContent* list = Open(Customers);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Handler()->ListName(), QStringLiteral("CDECustomer"));
    EXPECT_EQ(list->objectName(), QStringLiteral("frmObjectListsContentCDECustomer"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Customers"));
    QStringList captions;
    for (int i = 0; i < list->cbSearchFields->count(); ++i)
        captions << list->cbSearchFields->itemText(i);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Name"), QStringLiteral("Code")}));
    // The filter for active customers is in place from the start. Five of the demo's customers
    // pass it, and the one left out is looked for by name below.
    EXPECT_EQ(list->Provider()->Filter(), QStringLiteral("Status=1"));
    EXPECT_EQ(list->StatusPanel0->text(), QStringLiteral("5 Records"));
    EXPECT_EQ(list->lvList->SelectedRow(), 0);
    EXPECT_FALSE(Column(*list).contains(QStringLiteral("Elm Row Florist")));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
    // The "New" tool button makes a customer while the list is current.
    int newItems = 0;
    for (const auto& bar : FMain->ActionManager()->ActionBars())
        for (const auto& item : bar->Items())
            if (item->Tag() == TClientActionManager::NewItemTag) {
                ++newItems;
                ASSERT_NE(item->GetAction(), nullptr);
                EXPECT_EQ(item->GetAction()->Name(), QStringLiteral("aNew_CDECustomer"));
            }
    // Without this count the loop would pass even if no bar held an item with the tag.
    EXPECT_GT(newItems, 0);

    list->miShowAll->trigger();
    EXPECT_EQ(list->Provider()->Filter(), QString());
    EXPECT_EQ(list->miShowAll->text(), QStringLiteral("Hide &Inactive"));
    const int inactive = RowOf(*list, QStringLiteral("Elm Row Florist"));
    ASSERT_GE(inactive, 0);
    // The delegate is asked for the style directly, so nothing has to be painted. A second, active
    // row is checked too, or a delegate that struck out everything would pass.
    const QStyleOptionViewItem struck =
        list->RowDelegate()->StyleOption(QStyleOptionViewItem(), list->Provider()->index(inactive, 0));
    EXPECT_TRUE(struck.font.strikeOut());
    // Picks a row other than the inactive one: row 1 if that is row 0, otherwise row 0.
    const QStyleOptionViewItem plain =
        list->RowDelegate()->StyleOption(QStyleOptionViewItem(), list->Provider()->index(inactive == 0 ? 1 : 0, 0));
    EXPECT_FALSE(plain.font.strikeOut());

    // The main window's switch: unchecked hides the inactive customer again.
    lw::ui::Action* showInactive = MainAction("aShowInactive");
    // Set to checked first, so that Execute has a known state to flip and ends unchecked.
    showInactive->SetChecked(true);
    showInactive->Execute();
    EXPECT_EQ(list->Provider()->Filter(), QStringLiteral("Status=1"));
    EXPECT_EQ(list->miShowAll->text(), QStringLiteral("Show A&ll"));
}

// A list opens on its first row, in any locale and at the smallest screen; a later "Show
// All" with no row chosen goes to the last row, as it always did.
TEST_F(ObjectListTest, AListOpensOnItsFirstRowAndShowAllWithNoRowChosenGoesToTheLast)
{
    const lw::test::ScopedLocale german("de_DE.UTF-8");
    FMain->resize(1024, 768);
    TfrmObjectListsContent* list = Open(Customers);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lvList->SelectedRow(), 0);

    // A Ctrl+click on the selected row takes the selection off without choosing another, which a
    // plain click cannot do. The centre of the row's rectangle makes the hit independent of font
    // and row height.
    const QRect first = list->lvList->visualRect(list->Provider()->index(0, 0));
    QTest::mouseClick(list->lvList->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
    ASSERT_EQ(list->lvList->SelectedRow(), -1);
    list->miShowAll->trigger();
    EXPECT_EQ(list->miShowAll->text(), QStringLiteral("Hide &Inactive"));
    EXPECT_EQ(list->lvList->SelectedRow(), list->Provider()->ItemCount() - 1);
}

TEST_F(ObjectListTest, TheUrlChoosesTheDefinitionTheTreeAndTheInactiveSwitch)
{
    TfrmObjectListsContent* bills = Open(QStringLiteral("acc://ledgerwick/vendors/bills_list/CDEBill.lst"));
    ASSERT_NE(bills, nullptr);
    EXPECT_EQ(bills->ListDef()->Name(), QStringLiteral("CDEBill"));
    EXPECT_GT(bills->Provider()->ItemCount(), 0);

    // Goes through the action records of the page now current, since Handler() is called inside
    // the lambda; the same lambda serves each page opened below.
    const auto bound = [&](const char* name) {
        for (const TClentActionRecord& record : Handler()->ActionHandler()->Records())
            if (record.ActionName() == QLatin1String(name))
                return true;
        return false;
    };
    // needinactive=false: the customers' item stays (MayBeInactives) but is disabled;
    // the invoices' (no MayBeInactives) is hidden. Neither binds the main switch.
    struct Case { QString url; bool visible; };
    for (const Case& c : {Case{Customers + QStringLiteral("?needinactive=false"), true}, Case{Invoices, false}}) {
        TfrmObjectListsContent* list = Open(c.url);
        ASSERT_NE(list, nullptr) << c.url.toStdString();
        // Prepares the menu items for the current row as opening the menu does; their visible and
        // enabled states are only worth reading after it.
        list->pmEditPopup();
        EXPECT_EQ(list->miShowAll->isVisible(), c.visible) << c.url.toStdString();
        EXPECT_FALSE(list->miShowAll->isEnabled()) << c.url.toStdString();
        EXPECT_FALSE(bound("aShowInactive")) << c.url.toStdString();
        EXPECT_EQ(list->Provider()->Filter(), QStringLiteral("Status=1")) << c.url.toStdString();
    }
    // The counter-case: without needinactive=false the same list does bind the switch, so the
    // false results above are not down to a wrong name.
    Open(Customers);
    EXPECT_TRUE(bound("aShowInactive"));

    // A value that is not a boolean fails the navigation instead of counting as false, and the
    // message carries both the address and the inner exception's text.
    EXPECT_EQ(RaisedText([&] { FManage->OpenPage(Customers + QStringLiteral("?tree=yes"), false); }),
              QStringLiteral("Error navigating to url:%1 exception 'yes' is not a valid boolean value")
                  .arg(Customers + QStringLiteral("?tree=yes")));
    // A flat list asked for as a tree opens flat: a tree needs a self link.
    TfrmObjectListsContent* flat = Open(Customers + QStringLiteral("?tree=true"));
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->TreeDisplay());
    EXPECT_EQ(flat->Provider()->DataHandler(), TObjectListProvider::TDataHandler::List);
    EXPECT_EQ(Cell(*flat, 0).isEmpty(), false);
}

TEST_F(ObjectListTest, TypingFiltersOnceThePausePassedAndQuotesTheTextLiterally)
{
    TfrmObjectListsContent* list = Open(Customers);
    ASSERT_NE(list, nullptr);
    list->cbSearchFields->setCurrentIndex(0);
    list->edtSearch->setText(QStringLiteral("ab"));
    // The text was set at clock 1000. At 1200 the pause is not over yet and the filter is
    // unchanged; one unit later, at 1201, it is applied. So the wait must exceed 200.
    Ticks(*list, 1, 200);
    EXPECT_EQ(list->AppliedFilter(), QStringLiteral("Status=1"));
    Ticks(*list, 1, 1);
    EXPECT_EQ(list->AppliedFilter(), QStringLiteral("Status=1 AND Name LIKE '%ab%'"));
    EXPECT_EQ(list->Provider()->Filter(), list->AppliedFilter());
    Ticks(*list, 3, 200);
    EXPECT_EQ(list->Provider()->Filter(), QStringLiteral("Status=1 AND Name LIKE '%ab%'"));

    list->edtSearch->setText(QStringLiteral("o'b"));
    Ticks(*list, 1, 201);
    // The quote in the text is doubled, so o'b stays inside its literal as o''b and does not end
    // it early.
    EXPECT_EQ(list->Provider()->Filter(), QStringLiteral("Status=1 AND Name LIKE '%o''b%'"));
    EXPECT_EQ(list->Provider()->ItemCount(), 0);

    // An empty list: Edit and Delete only beep.
    const int beeps = lw::test::Beeps();
    list->miEdit->trigger();
    // The slot is called directly, so it runs whether or not the menu item is enabled; it has to
    // see for itself that there is no row.
    list->miDeleteClick();
    EXPECT_EQ(lw::test::Beeps(), beeps + 2);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());   // no deletion was asked

    list->aClear->Execute();
    EXPECT_EQ(list->Provider()->Filter(), QStringLiteral("Status=1"));
    EXPECT_EQ(list->Provider()->ItemCount(), 5);

    // Typing in the list selects from the first row.
    list->lvList->keyboardSearch(QStringLiteral("Cedar"));
    EXPECT_EQ(Cell(*list, list->lvList->SelectedRow()), QStringLiteral("Cedar & Sons Hardware"));

    // Column clicks sort ascending, then descending.
    list->lvList->ColumnClicked(1);
    // Header image 0 marks the ascending column and 1 the descending one. Reversing the second
    // reading must give the first, which checks the order without naming the codes.
    EXPECT_EQ(list->lvList->HeaderImage(1), 0);
    const QStringList ascending = Column(*list, 1);
    list->lvList->ColumnClicked(1);
    EXPECT_EQ(list->lvList->HeaderImage(1), 1);
    QStringList descending = Column(*list, 1);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(ascending, descending);
}

// A database whose persons keep no "Status": the lists' "Status=1" cannot be applied.
class UnfilterableListTest : public ObjectListTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, because Start calls the hook while it runs. With the field
        // renamed for both classes, "Status" no longer resolves for a vendor.
        FBeforeLogIn = [this] {
            Exec(QStringLiteral("UPDATE AE_BS_FIELDS SET NAME = 'Retired' WHERE NAME = 'Status'"
                                " AND CLASS_ID IN (SELECT ID FROM AE_BS_CLASSES WHERE NAME IN ('CDEPerson', 'CDEVendor'))"));
        };
        ObjectListTest::SetUp();
    }
};

TEST_F(UnfilterableListTest, AListThatCannotFilterItsRowsReportsOnceStaysEmptyAndCloses)
{
    const QString url = QStringLiteral("acc://ledgerwick/company/contacts/vendors/CDEVendor.lst");
    EXPECT_EQ(lw::test::RaisedText([&] { FManage->OpenPage(url, false); }),
              QStringLiteral("Error navigating to url:%1 exception Invalid Object Property \"Status\", Class \"CDEVendor\"").arg(url));
    // Read through Handler() and not Open(), which would navigate again and throw again. The page
    // stays current although its filter failed.
    TfrmObjectListsContent* list = Handler() ? Handler()->Window() : nullptr;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Provider()->ItemCount(), 0);
    EXPECT_TRUE(FErrors.isEmpty());
    // The search timer does not apply the same failing filter again.
    list->aFilter->SetChecked(true);
    list->btnUseFilterClick();
    // Steps of 500 are well over the 200 the search waits, so each of the ten ticks could try the
    // filter again.
    Ticks(*list, 10, 500);
    for (int i = 0; i < 3; ++i)
        list->lvList->viewport()->repaint();
    QCoreApplication::processEvents();
    // One report is allowed for the filter turned on by hand. The count is then frozen, and
    // neither ten more ticks nor closing the window may add to it.
    EXPECT_LE(FErrors.size(), 1);
    const qsizetype errors = FErrors.size();
    Ticks(*list, 10, 500);
    EXPECT_EQ(FErrors.size(), errors);
    EXPECT_EQ(list->Provider()->ItemCount(), 0);

    // Closed windows are deleted later through posted events, so these are delivered before the
    // MDI area is checked for leftovers.
    FMain->CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FMain->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(FErrors.size(), errors);
}

TEST_F(ObjectListTest, TheAccountTreeLocatesRowsInsteadOfFilteringAndSwitchesToFlat)
{
    TfrmObjectListsContent* list = Open(Accounts);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->TreeDisplay());
    // The nodes' pictures are the style's, read when the tree first draws them.
    const QList<QIcon>& images = list->lvList->Images();
    ASSERT_GE(images.size(), 4);
    // QIcon has no comparison, so both icons are rendered at 12 by 12 and their pixels compared.
    for (const auto& [index, picture] : {std::pair{2, QStyle::SP_ArrowRight}, std::pair{3, QStyle::SP_ArrowDown}})
        EXPECT_EQ(images[index].pixmap(12, 12).toImage(), list->style()->standardIcon(picture).pixmap(12, 12).toImage()) << index;
    EXPECT_EQ(list->Provider()->DataHandler(), TObjectListProvider::TDataHandler::Tree);
    // With filter mode off, search text selects a matching row and leaves the rows alone.
    EXPECT_FALSE(list->FilterMode());
    EXPECT_TRUE(list->aTreeLook->Enabled());

    list->cbSearchFields->setCurrentIndex(1);   // Description
    // The match is selected as soon as the text is set, with no tick of the timer; aSearch then
    // goes on to the next match further down.
    list->edtSearch->setText(QStringLiteral("Accounts"));
    const int first = list->lvList->SelectedRow();
    EXPECT_TRUE(Cell(*list, first, 1).contains(QStringLiteral("Accounts")));
    list->aSearch->Execute();
    const int second = list->lvList->SelectedRow();
    EXPECT_GT(second, first);
    EXPECT_TRUE(Cell(*list, second, 1).contains(QStringLiteral("Accounts")));

    const int rows = list->Provider()->ItemCount();
    list->miShowAllClick();
    // The number of rows stays the same for the accounts, so the ticked box is what shows that the
    // click was taken.
    EXPECT_EQ(list->Provider()->ItemCount(), rows);
    EXPECT_TRUE(list->cbxShowAll->isChecked());

    list->pmEditPopup();
    EXPECT_TRUE(list->miAccountInformation->isVisible());
    // Taken before the command opens another page; the recorded address must end in this id.
    const QString account = list->SelectedObject()->GetObjectID().ToString();
    list->miAccountInformation->trigger();
    EXPECT_TRUE(HandlerLog().Lines.contains(
        QStringLiteral("open acc://ledgerwick/company/chart_of_accounts/AccountInformation.frm?AccountNo=") + account));

    // Execute turns the tree look off, and the provider changes its data handler with it.
    list->aTreeLook->Execute();
    EXPECT_FALSE(list->TreeDisplay());
    EXPECT_EQ(list->Provider()->DataHandler(), TObjectListProvider::TDataHandler::List);
}

TEST_F(ObjectListTest, AListPageLeavesSearchAndTheViewStylesGrey)
{
    // A report page finds and a folder page changes its view; a list page does neither,
    // so it offers neither rather than a click that does nothing.
    ASSERT_NE(Open(Customers), nullptr);
    for (const char* name : {"aSearch", "aLargeIcons", "aSmallIcons", "aList"})
        EXPECT_FALSE(MainAction(name)->Enabled()) << name;
}

TEST_F(ObjectListTest, TheBookkeeperIsRefusedTheEmployeeAndCompanyListsAndLandsOnTheCompanyPage)
{
    // The tree still lists both entries for the bookkeeper; opening either is refused.
    Restart(QString::fromLatin1(lw::schema::DemoBookkeeperLogin));
    const std::pair<QString, QString> cases[] = {
        {Employees, QStringLiteral("You have not rights to manage employees.")},
        {QStringLiteral("acc://ledgerwick/company/companies_list/CDECompany.lst"),
         QStringLiteral("You have not rights to manage Companies List.")},
    };
    for (const auto& [url, refusal] : cases) {
        SCOPED_TRACE(url.toStdString());
        // Boxes add up over the loop, so each case compares with the count before its own
        // navigation.
        const size_t boxes = lw::test::Boxes().Shown().size();
        EXPECT_EQ(Open(url), nullptr);
        ASSERT_EQ(lw::test::Boxes().Shown().size(), boxes + 1);
        EXPECT_EQ(lw::test::Boxes().Last().Text, refusal);
        // The move to the start page is posted, not made within OpenPage, so the events must run
        // before the address is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(Navigator()->Navigator()->ContentPane()->CurrentURL(), TObjectListContentHandler::RefusedStartURL);
    }
}

TEST_F(ObjectListTest, DeleteIsOfferedOnlyWhereTheRulesAllowAndAskedAgainAtTheKey)
{
    // Employee 1 is the logged-in administrator; employee 2 may go.
    TfrmObjectListsContent* employees = Open(Employees);
    ASSERT_NE(employees, nullptr);
    struct Case { const char* name; bool deletable; };
    for (const Case& c : {Case{"Dana Whitfield", false}, Case{"Marcus Oyelaran", true}}) {
        employees->lvList->SelectRow(RowOf(*employees, QLatin1String(c.name)));
        employees->pmEditPopup();
        // The popup prepared the list's own menu item; this call does the same for the main
        // window's command. Both must give the same answer for the row.
        Handler()->ActionHandler()->UpdateActions();
        EXPECT_EQ(employees->miDelete->isEnabled(), c.deletable) << c.name;
        EXPECT_EQ(MainAction("aDelete")->Enabled(), c.deletable) << c.name;
    }

    // A stale preparation: prepared on a deletable row, the key pressed on the administrator.
    employees->lvList->SelectRow(RowOf(*employees, QStringLiteral("Marcus Oyelaran")));
    employees->pmEditPopup();
    employees->lvList->SelectRow(RowOf(*employees, QStringLiteral("Dana Whitfield")));
    const int beeps = lw::test::Beeps();
    // The item was last prepared on a row that may go, so the key's command has to ask the rules
    // again: it beeps and shows no box.
    Key(*employees, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());   // no deletion was asked
    EXPECT_EQ(lw::test::Beeps(), beeps + 1);

    TfrmObjectListsContent* invoices = Open(Invoices);
    ASSERT_NE(invoices, nullptr);
    invoices->lvList->SelectRow(RowOf(*invoices, QStringLiteral("IN-1002")));
    invoices->pmEditPopup();
    EXPECT_FALSE(invoices->miDelete->isEnabled());
    EXPECT_TRUE(invoices->IsDocumentSelected());

    // A deletable row, confirmed: gone after the refresh and the count is one less. A new
    // customer, as the demo's have documents and entries that refer to them.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) VALUES (1, 'C-FIRLN', 'Fir Lane Books',"
                        " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'))"));
    TfrmObjectListsContent* customers = Open(Customers);
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->StatusPanel0->text(), QStringLiteral("6 Records"));
    customers->lvList->SelectRow(RowOf(*customers, QStringLiteral("Fir Lane Books")));
    // The deletion machinery of its own issue: here one that deletes the customer's rows.
    class TRowsDestroyer : public IObjectDestroyer {
    public:
        // Holds the test by reference and the object's id by value, so it must not outlive the
        // test, while the object itself may go.
        TRowsDestroyer(ObjectListTest& test, const Variant& id) : FTest(test), FId(id) {}
        bool CanDelete() override { return true; }
        bool Delete() override
        {
            FTest.Exec(QStringLiteral("DELETE FROM AE_CUSTOMERS WHERE ID = :Id"), {FId});
            FTest.Exec(QStringLiteral("DELETE FROM AE_PERSONS WHERE ID = :Id"), {FId});
            return true;
        }

    private:
        ObjectListTest& FTest;
        Variant FId;
    };
    // In force until the end of the test. The factory takes the id from the object at the time of
    // the call, so the destroyer acts on the row that was selected.
    lw::test::ScopedDestroyerFactory destroyers(QStringLiteral("TObjectDestroyer"),
                                                [this](TEzAggregableObject* object, bool, const QString&) {
                                                    return std::make_unique<TRowsDestroyer>(*this, object->GetObjectID());
                                                });
    // The answer must be queued before the key: the question is asked and answered within the key
    // press.
    lw::test::Boxes().QueueAnswer(mrYes);
    Key(*customers, Qt::Key_D, Qt::ControlModifier);
    // Exactly one box for the whole test, which also confirms that the refused key press above
    // showed none.
    ASSERT_EQ(lw::test::Boxes().Shown().size(), 1u);
    EXPECT_EQ(lw::test::Boxes().Last().Text,
              QStringLiteral("Selected Customer will be deleted.\nDo you really want to delete selected Customer?"));
    EXPECT_FALSE(Column(*customers).contains(QStringLiteral("Fir Lane Books")));
    EXPECT_EQ(customers->StatusPanel0->text(), QStringLiteral("5 Records"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE CODE = 'C-FIRLN'")).ToInt(), 0);
}

TEST_F(ObjectListTest, TheMainEditCommandsAskTheCurrentRowNotTheLastPreparation)
{
    TfrmObjectListsContent* employees = Open(Employees);
    ASSERT_NE(employees, nullptr);
    // Edited and cancelled on the administrator: the items were prepared for a row
    // that may not go, then another row is selected.
    employees->lvList->SelectRow(RowOf(*employees, QStringLiteral("Dana Whitfield")));
    employees->pmEditPopup();
    ASSERT_FALSE(employees->miDelete->isEnabled());
    employees->lvList->SelectRow(RowOf(*employees, QStringLiteral("Marcus Oyelaran")));
    // Nothing has prepared the menu since the other row was selected, so miDelete's state is out
    // of date. The main command must be enabled from the current row alone.
    ASSERT_TRUE(MainAction("aDelete")->Enabled());

    lw::test::Boxes().QueueAnswer(mrNo);
    EXPECT_TRUE(MainAction("aDelete")->Execute());
    ASSERT_EQ(lw::test::Boxes().Shown().size(), 1u);   // the deletion is asked, declined
    EXPECT_TRUE(lw::test::Boxes().Last().Text.startsWith(QStringLiteral("Selected Employee will be deleted.")));
    EXPECT_TRUE(MainAction("aDelete")->Enabled());

    // A command whose item cannot run for the current row runs nothing and is disabled.
    MainAction("aEdit")->SetEnabled(true);
    employees->lvList->clearSelection();
    // A status that no employee has empties the list without touching the data, so the enabled
    // state forced above no longer fits.
    employees->Provider()->SetFilter(QStringLiteral("Status=7"));
    employees->Provider()->Bind();
    ASSERT_EQ(employees->Provider()->ItemCount(), 0);
    // Execute finds that its item cannot run, does nothing and corrects its own enabled state. The
    // box count stays at the one from the declined deletion.
    MainAction("aEdit")->Execute();
    EXPECT_FALSE(MainAction("aEdit")->Enabled());
    EXPECT_EQ(lw::test::Boxes().Shown().size(), 1u);
}

TEST_F(ObjectListTest, AddAndEditGoThroughTheEditorAndKeepTheSelectionSensible)
{
    TfrmObjectListsContent* list = Open(Customers);
    ASSERT_NE(list, nullptr);
    Variant answer = Variant::Null();
    int opened = 0;
    // The lambda holds answer by reference, so the test changes what the next editor returns: Null
    // for a cancelled edit, an id for a saved object.
    lw::test::ScopedModalFactory editor(QStringLiteral("TfrmCustomer"), [&](QWidget*, TEzAggregableObject*, int) {
        ++opened;
        return answer;
    });

    list->lvList->SelectRow(2);
    Key(*list, Qt::Key_N, Qt::ControlModifier);   // the list's Add, not a new navigator window
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(list->lvList->SelectedRow(), 2);
    EXPECT_EQ(FMain->findChildren<TfrmNavigator*>().size(), 1);

    // Plays the editor's saving: the row is written by SQL and its id handed back as the editor's
    // answer. The list then refreshes and selects the row with that id, wherever the sort puts it.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, STATUS) VALUES (1, 'C-AAA', 'Aardvark Books', 1)"));
    answer = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'C-AAA'"));
    list->miAdd->trigger();
    EXPECT_EQ(Cell(*list, list->lvList->SelectedRow()), QStringLiteral("Aardvark Books"));
    EXPECT_EQ(list->StatusPanel0->text(), QStringLiteral("6 Records"));

    Key(*list, Qt::Key_Return);
    list->lvList->RowActivated(0);
    // Two Adds, the Return key and the activated row make four openings.
    EXPECT_EQ(opened, 4);

    // Refresh with the last row selected and a row fewer selects the new last row.
    list->lvList->SelectRow(list->Provider()->ItemCount() - 1);
    Exec(QStringLiteral("UPDATE AE_PERSONS SET ACTIVE = 0 WHERE ID = :Id"), {answer});
    Key(*list, Qt::Key_F5);
    EXPECT_EQ(list->Provider()->ItemCount(), 5);
    EXPECT_EQ(list->lvList->SelectedRow(), 4);
}

TEST_F(ObjectListTest, RowsAlternateTheirColoursAndAUserColourWins)
{
    TfrmObjectListsContent* list = Open(Customers);
    ASSERT_NE(list, nullptr);
    const auto background = [&](int row) {
        return list->RowDelegate()->StyleOption(QStyleOptionViewItem(), list->Provider()->index(row, 0)).backgroundBrush.color();
    };
    EXPECT_EQ(background(0), QColor(221, 238, 255));
    EXPECT_EQ(background(1), QColor(255, 253, 221));

    TSettingKey* user = FManage->UserSettings();
    TSettingKey* shared = FManage->SharedSettings();
    ASSERT_TRUE(user && shared);
    // Color 1 goes into the user's key and Color 2 into the shared one, so both keys are read. The
    // numbers hold red in the lowest byte: 255 becomes (255, 0, 0) and 65280, which is 255 * 256,
    // becomes (0, 255, 0).
    shared->GetKey(QStringLiteral("Colors"))->GetValue(QStringLiteral("Color 2"))->SetAsVariant(QStringLiteral("255"));
    user->GetKey(QStringLiteral("Colors"))->GetValue(QStringLiteral("Color 1"))->SetAsVariant(QStringLiteral("65280"));
    list->RowDelegate()->LoadColors(user, shared);
    EXPECT_EQ(background(0), QColor(0, 255, 0));
    EXPECT_EQ(background(1), QColor(255, 0, 0));

    pugi::xml_document info;
    EXPECT_TRUE(info.load_string(list->GetDBInfo().toUtf8().constData()));
}

TEST_F(ObjectListTest, EveryListOfTheDemoOpensWithRows)
{
    QStringList urls = SectionListUrls();
    urls << Customers << Accounts << Employees << QStringLiteral("acc://ledgerwick/company/companies_list/CDECompany.lst");
    // The added addresses may already be among those of the section files, so duplicates go, to
    // open and count each page once.
    urls.removeDuplicates();
    const QStringList& waiting = kWaitingForPersonsAndItems;
    int opened = 0;
    for (const QString& url : urls) {
        // The last path part up to its first dot:
        // "customers/invoices/CDEInvoice.lst?needinactive=false" gives "CDEInvoice".
        const QString name = url.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        if (waiting.contains(name))
            continue;
        FErrors.clear();
        TfrmObjectListsContent* list = Open(url);
        ASSERT_NE(list, nullptr) << url.toStdString();
        EXPECT_TRUE(FErrors.isEmpty()) << url.toStdString() << ": " << FErrors.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(list->Provider()->ItemCount(), 0) << url.toStdString();
        ++opened;
    }
    // Guards against a run that opens next to nothing, for instance when the section files yield
    // no addresses.
    EXPECT_GE(opened, 15);
}

TEST_F(ObjectListTest, APageOfAHundredThousandCustomersAsksOnlyForTheRowsItPaints)
{
    // The set-up's rows, each through the view's trigger: on a shared server longer than a
    // command's default wait.
    Connection().SetCommandTimeout(0);
    // x runs from 1 to 100000, giving ids 200001 to 300000 and codes B1 to B100000. The rows all
    // have status 1, so the list's filter keeps them.
    Exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000)"
                        " INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME, STATUS)"
                        " SELECT 200000 + x, 1, 'B' || x, 'Bench customer ' || x, 1 FROM n"));
    TfrmObjectListsContent* list = Open(Customers);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Provider()->ItemCount(), 100005);
    list->lvList->viewport()->repaint();
    int visible = 0;
    while (visible < list->Provider()->ItemCount()
           && list->lvList->visualRect(list->Provider()->index(visible, 0)).intersects(list->lvList->viewport()->rect()))
        ++visible;
    ASSERT_GT(visible, 0);
    // One request for each cell in view is the most allowed: with 20 rows and 2 columns that is
    // 40, against 200010 for the whole list.
    EXPECT_LE(list->Provider()->DataRequests(), visible * list->Provider()->columnCount());
    // Painting reads the rows' records: objects are made for the rows shown at most.
    EXPECT_LE(list->Provider()->Collection()->MadeCount(), visible);
}

TEST_F(ObjectListTest, EveryDemoListPaintsFromRecordsWhatItsObjectsSay)
{
    // Each flat list is read twice after a column click: as painted from the loaded records, then
    // again from objects with filter and sort done over them. Both readings must agree cell by
    // cell and row by row.
    QStringList urls = SectionListUrls();
    // And every list definition as a flat list.
    pugi::xml_document definitions;
    // Kept apart from the sections' addresses, because only these are allowed to fail to open.
    QStringList definitionUrls;
    QStringList unopened;
    ASSERT_TRUE(definitions.load_file(LW_DATA_DIR "/ListDefinition.xml"));
    for (const pugi::xpath_node& node : definitions.select_nodes("//ENTITY[@ClassName='COLProviderData']")) {
        const QString name = QString::fromUtf8(node.node().attribute("Name").value());
        // A document's lines are listed in its window, never as a page; a list the
        // sections open is compared as they open it.
        const bool opened = std::any_of(urls.begin(), urls.end(), [&](const QString& url) {
            return url.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0) == name;
        });
        // urls holds only the sections' addresses while this loop runs; the new ones are added
        // after it, so they do not affect the test above.
        if (!name.endsWith(QLatin1String("Detail")) && !opened)
            definitionUrls << QStringLiteral("acc://ledgerwick/company/%1.lst?needinactive=false").arg(name);
    }
    urls << definitionUrls;
    urls.removeDuplicates();
    int compared = 0;
    QStringList lists;
    for (const QString& url : urls) {
        const QString name = url.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        TfrmObjectListsContent* list = nullptr;
        try {
            list = Open(url);
        } catch (const std::exception&) {
            // An address from the sections must open, so its exception goes on and fails the test.
            if (!definitionUrls.contains(url))
                throw;
            unopened << name;   // no section opens it: it need not open as a page
            continue;
        }
        // Trees and empty lists have no flat rows to compare; the counts at the end make sure
        // enough lists remain.
        if (!list || list->Provider()->ItemCount() == 0 || list->Provider()->DataHandler() != TObjectListProvider::TDataHandler::List)
            continue;
        TObjectListProvider* provider = list->Provider();
        for (int c = 0; c < provider->columnCount(); ++c) {
            const QString label = name + QLatin1Char('/') + QString::number(c);
            // Bound afresh for each column, since the round before made every object and sorted
            // the collection over them.
            provider->Bind();
            // The sort the list had before the click: ties keep its order.
            const TObjectListColumn* before = nullptr;
            for (int k = 0; k < provider->columnCount(); ++k)
                if (provider->ListDef()->GetColumn(k)->Sorted())
                    before = provider->ListDef()->GetColumn(k);
            // Copied before the click, which changes the sorted column and its direction in the
            // same definition.
            const QString beforePath = before ? before->ObjectProperty() : QString();
            const bool beforeDescending = before && before->Descending();
            provider->ColumnClick(c);
            const int rows = std::min(provider->ItemCount(), 20);
            QList<QStringList> painted;
            for (int r = 0; r < rows; ++r) {
                QStringList cells;
                for (int k = 0; k < provider->columnCount(); ++k)
                    cells << Cell(*list, r, k);
                painted << cells;
            }
            // The old path: every object made, the filter and the sort over objects (an
            // order the objects disagree with would change), texts through the objects.
            TEzAggregableObjectCollection* collection = provider->Collection();
            const int count = collection->GetCount();
            for (int i = 0; i < collection->ItemCount(); ++i)
                collection->Item(i);
            if (collection->FilterActive()) {
                collection->ApplyFilter();   // from the loaded order, as when the list was bound
                // The earlier sort is laid first and the clicked column's sort on top. Rows equal
                // in the clicked column then keep the order of the earlier one, as they do in the
                // painted list.
                if (before)
                    collection->Sort(beforePath, beforeDescending);
            }
            ASSERT_EQ(collection->GetCount(), count) << label.toStdString();
            const TObjectListColumn* sorted = provider->ListDef()->GetColumn(c);
            collection->Sort(sorted->ObjectProperty(), sorted->Descending());
            provider->Repaint();
            for (int r = 0; r < rows; ++r) {
                QStringList cells;
                for (int k = 0; k < provider->columnCount(); ++k) {
                    const TObjectListColumn* column = provider->ListDef()->GetColumn(k);
                    QString text;
                    // An expression has no property path to read from the object, so its text is
                    // taken from the cell again, now with the objects made.
                    if (column->IsExpression())
                        text = Cell(*list, r, k);
                    else
                        GetPropertyTextByPath(provider->RowObject(r), column->ObjectProperty(), text);
                    cells << text;
                }
                // value(r) gives an empty list for a row that is missing, so a short reading fails
                // the comparison instead of running past the end.
                EXPECT_EQ(painted.value(r), cells) << label.toStdString() << " row " << r;
            }
            ++compared;
        }
        lists << name;
    }
    lists.removeDuplicates();
    // Exactly one definition may fail to open as a page; another name here means a list that
    // stopped opening.
    EXPECT_EQ(unopened, QStringList{QStringLiteral("CDEDocument")});   // the documents' common base
    EXPECT_GE(lists.size(), 25) << lists.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(compared, 50);
}

TEST_F(ObjectListTest, AnEditedRowSavedAndSortedShowsTheSavedValuesInTheListAndItsObject)
{
    // Gives every customer the same known limit, so the later 1234 can only come from the save.
    Exec(QStringLiteral("UPDATE AE_CUSTOMERS SET CREDIT_LIMIT = :L"), {Variant(Currency::FromInt(500))});
    TfrmObjectListsContent* list = Open(Customers);
    ASSERT_NE(list, nullptr);
    TObjectListProvider* provider = list->Provider();
    // The page reads what it shows, filters and colours by, and the key; not every field.
    const QStringList read = provider->ReadFields();
    for (const char* name : {"Name", "Code", "Status"})
        EXPECT_TRUE(read.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(read.contains(QStringLiteral("CreditLimit")));

    // The role hands the object over as a plain pointer, so the cast must name the type the
    // provider put in.
    auto* object = static_cast<TEzAggregableObject*>(
        provider->index(1, 0).data(TObjectListProvider::ObjectRole).value<void*>());
    ASSERT_NE(object, nullptr);
    // The id stays good through the refresh and the sorting, after which row 1 may be another
    // customer and the pointer should not be relied on.
    const Variant id = object->GetObjectID();
    const QString limitOf = QStringLiteral("SELECT CREDIT_LIMIT FROM V_CUSTOMERS WHERE ID = :Id");
    EXPECT_TRUE(object->Value(QStringLiteral("CreditLimit")).Equals(Variant(Currency::FromInt(500))));   // read when asked
    object->GetPropertyByName(QStringLiteral("CreditLimit"))->SetValue(Currency::FromInt(1234));
    object->GetPropertyByName(QStringLiteral("Name"))->SetValue(QStringLiteral("Zephyr Tea Rooms"));
    object->Save(0);
    // Asks the database itself, so the save is proved apart from what the object holds in memory.
    EXPECT_TRUE(Scalar(limitOf, {id}).Equals(Variant(Currency::FromInt(1234))));

    Key(*list, Qt::Key_F5);
    // The first click sorts by name ascending and the second descending. "Zephyr Tea Rooms" is the
    // last name of the list, so it is found at the bottom and then at row 0.
    for (bool descending : {false, true}) {
        provider->ColumnClick(0);
        EXPECT_EQ(provider->ListDef()->GetColumn(0)->Descending(), descending);
        const int row = RowOf(*list, QStringLiteral("Zephyr Tea Rooms"));
        ASSERT_EQ(row, descending ? 0 : provider->ItemCount() - 1);
        // Peeking looks at the row's record, RowObject at the object; both must hold the saved
        // limit, though CreditLimit was not among the fields read at first.
        const Variant* listed = provider->PeekRowValue(row, QStringLiteral("CreditLimit"));
        ASSERT_NE(listed, nullptr);
        EXPECT_TRUE(listed->Equals(Variant(Currency::FromInt(1234))));
        TEzAggregableObject* shown = provider->RowObject(row);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->GetObjectID().Equals(id));
        EXPECT_TRUE(shown->Value(QStringLiteral("CreditLimit")).Equals(Variant(Currency::FromInt(1234))));
    }
}
