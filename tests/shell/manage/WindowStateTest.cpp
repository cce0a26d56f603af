/*
 * Checks what the manager stores about a window and gives back when it opens again: placement,
 * grid columns, combo fields and the stay-open flag. A typical test saves one window with
 * SaveFormState and restores a new one with the same object name, because that name is part of the
 * registry key. FakeGrid and FakeCombo are children of the window and talk to the manager through
 * IStateGrid and IStateComboFields. Several tests also read the registry directly, which fixes the
 * stored format as well as the round trip.
 */
#include "ShellFixture.h"

#include "shell/main/frmMain.h"

#include "controls/combos/CBUniversal.h"
#include "controls/manager/IStateControls.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/ui/app/MainWindowRegistry.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

using lw::test::Boxes;

namespace {

// A grid as the manager sees it.
class FakeGrid : public QObject, public IStateGrid {
public:
    // The current columns start out equal to the designed ones; a test then assigns FColumns to
    // play the user's changes.
    FakeGrid(QObject* parent, QStringList designed, bool checkNew)
        : QObject(parent), FDesigned(std::move(designed)), FColumns(FDesigned), FCheckNew(checkNew)
    {
    }
    QString GridName() const override { return QStringLiteral("grdItems"); }
    QStringList DesignedColumns() const override { return FDesigned; }
    QStringList Columns() const override { return FColumns; }
    void ApplyColumns(const QStringList& columns) override { FColumns = columns; }
    bool CheckForNewFields() const override { return FCheckNew; }
    bool UsesFieldObjects() const override { return false; }
    void SetTabMovesCells(bool on) override { FTabs = on; }

    // Must stay declared before FColumns: the constructor moves its argument into this member and
    // then copies FColumns from it.
    QStringList FDesigned;
    QStringList FColumns;
    bool FCheckNew;
    // Starts as true, so a false after restoring shows that the manager switched it off.
    bool FTabs = true;
};

// Fields go out through DisplayFields and come back one at a time through AddRegistryField. They
// land in a separate list, so restored fields cannot be mistaken for the combo's own.
class FakeCombo : public QObject, public IStateComboFields {
public:
    using QObject::QObject;
    QString ComboName() const override { return QStringLiteral("cbPrinted"); }
    QStringList DisplayFields() const override { return FFields; }
    bool DisplayFieldsChanged() const override { return FChanged; }
    void AddRegistryField(const QString& field) override { FFromRegistry << field; }

    QStringList FFields;
    bool FChanged = false;
    QStringList FFromRegistry;
};

}  // namespace

class WindowStateTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LogInWithArguments();
    }
};

// The form is saved twice, first at 600 by 400 and then maximised. The second save must set State
// to 2 but leave Width at 600, or the reopened window would have no normal size to go back to.
TEST_F(WindowStateTest, AMaximisedWindowKeepsItsLastNormalPlacement)
{
    {
        QWidget form;
        form.setObjectName(QStringLiteral("frmRegister"));
        form.setGeometry(40, 50, 600, 400);
        Manage().SaveFormState(&form);
        form.setWindowState(Qt::WindowMaximized);
        Manage().SaveFormState(&form);
    }
    const QString key = TManage::WindowsKey + QStringLiteral("frmRegister");
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("Width")).ToInt(), 600);
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("State")).ToInt(), 2);
    QWidget reopened;
    reopened.setObjectName(QStringLiteral("frmRegister"));
    Manage().RestoreFormState(&reopened);
    EXPECT_EQ(reopened.geometry().size(), QSize(600, 400));
    EXPECT_TRUE(reopened.windowState() & Qt::WindowMaximized);
}

// Three windows share one stored maximised state. The first takes it; the second, opened while the
// first has its normal size, does not; the third, opened after the first was minimised, does
// again.
TEST_F(WindowStateTest, ADocumentWindowTakesTheStoredStateOnlyWhenAlone)
{
    TfrmMain main(&Manage());
    lw::ui::MainWindowRegistry::SetMainWindow(&main);
    main.show();
    main.MdiArea()->closeAllSubWindows();   // the start page's window
    // The start page's window must really be gone, or the first document window would not be
    // alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        QWidget form;
        form.setObjectName(QStringLiteral("frmDoc"));
        form.setWindowState(Qt::WindowMaximized);
        Manage().SaveFormState(&form);
    }
    auto open = [&] {
        auto* form = new QWidget;
        form->setObjectName(QStringLiteral("frmDoc"));
        QMdiSubWindow* sub = main.MdiArea()->addSubWindow(form);
        sub->show();
        // Called after the form has been put in its subwindow and shown, so it is the subwindow
        // that ends up maximised.
        Manage().RestoreFormState(form);
        return sub;
    };
    QMdiSubWindow* first = open();
    EXPECT_TRUE(first->isMaximized());
    first->showNormal();
    QMdiSubWindow* second = open();
    EXPECT_FALSE(second->isMaximized());
    first->showMinimized();
    QMdiSubWindow* third = open();
    EXPECT_TRUE(third->isMaximized());
    // main is a local object, so its registration has to end before it is destroyed.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

// A column is a tab-separated line of field, width, title and an optional fourth part. It is
// stored under its two-digit position and field name, with the other parts joined by ";;": AMOUNT
// in first place becomes 00AMOUNT with 90;;Sum;;T. The position in the name is what keeps the
// order.
TEST_F(WindowStateTest, GridLayoutsComeBackInSavedOrder)
{
    const QStringList designed = {QStringLiteral("NAME\t120\tName"), QStringLiteral("AMOUNT\t80\tAmount\tT")};
    {
        QWidget form;
        form.setObjectName(QStringLiteral("frmList"));
        auto* grid = new FakeGrid(&form, designed, false);
        grid->FColumns = {QStringLiteral("AMOUNT\t90\tSum\tT"), QStringLiteral("NAME\t150\tName")};
        Manage().SaveFormState(&form);
    }
    const QString key = TManage::WindowsKey + QStringLiteral("frmList\\grdItems");
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("00AMOUNT")).ToString(), QStringLiteral("90;;Sum;;T"));
    // NAME had no fourth part and is stored with F, so it comes back with an F it did not have
    // before.
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("01NAME")).ToString(), QStringLiteral("150;;Name;;F"));

    struct Case {
        const char* Name;
        QStringList Designed;
        bool CheckNew;
        QStringList Expected;
    };
    // MEMO is designed but was not in the saved layout. It is added at the end, as designed, if
    // the grid asks for new fields, and left out otherwise.
    const QStringList withNew = designed + QStringList{QStringLiteral("MEMO\t60\tMemo")};
    const Case cases[] = {
        {"saved order", designed, false, {QStringLiteral("AMOUNT\t90\tSum\tT"), QStringLiteral("NAME\t150\tName\tF")}},
        {"new field ignored", withNew, false, {QStringLiteral("AMOUNT\t90\tSum\tT"), QStringLiteral("NAME\t150\tName\tF")}},
        {"new field appended", withNew, true,
         {QStringLiteral("AMOUNT\t90\tSum\tT"), QStringLiteral("NAME\t150\tName\tF"), QStringLiteral("MEMO\t60\tMemo")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget form;
        form.setObjectName(QStringLiteral("frmList"));
        auto* grid = new FakeGrid(&form, c.Designed, c.CheckNew);
        Manage().RestoreFormState(&form);
        EXPECT_EQ(grid->FColumns, c.Expected);
        EXPECT_FALSE(grid->FTabs);
    }
}

// The value holds a single semicolon where the delimiter is two, so it cannot be split. The
// manager shows one message and falls back to the designed columns.
TEST_F(WindowStateTest, AValueWithoutDelimiterKeepsTheDesignedColumns)
{
    {
        TEzRegistry registry(Manage().DataProvider());
        // No root key is set, so this relies on the registry's default root being the one
        // RestoreFormState reads.
        registry.OpenKey(TManage::WindowsKey + QStringLiteral("frmList\\grdItems"), true);
        registry.WriteValue(QStringLiteral("00NAME"), QStringLiteral("150;Name"));
    }
    QWidget form;
    form.setObjectName(QStringLiteral("frmList"));
    const QStringList designed = {QStringLiteral("NAME\t120\tName")};
    auto* grid = new FakeGrid(&form, designed, false);
    // Emptied first, so the designed columns can be there afterwards only if the manager applied
    // them.
    grid->FColumns.clear();
    Manage().RestoreFormState(&form);
    EXPECT_EQ(grid->FColumns, designed);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Key Delimiter Not Found"));
}

TEST_F(WindowStateTest, ComboDisplayFieldsAreKeptWhenChanged)
{
    {
        QWidget form;
        form.setObjectName(QStringLiteral("frmPrintedChecks"));
        form.setWindowTitle(QStringLiteral("Printed Checks"));
        auto* combo = new FakeCombo(&form);
        combo->FFields = {QStringLiteral("CHECK_NUMBER"), QStringLiteral("PAYEE")};
        // Needed for the save to have an effect: a combo whose fields are unchanged gets nothing
        // written.
        combo->FChanged = true;
        Manage().SaveFormState(&form);
    }
    QWidget form;
    form.setObjectName(QStringLiteral("frmPrintedChecks"));
    // The title is part of the key that combo fields are stored under, so it must be the same as
    // on the saved form.
    form.setWindowTitle(QStringLiteral("Printed Checks"));
    auto* combo = new FakeCombo(&form);
    Manage().RestoreFormState(&form);
    EXPECT_EQ(combo->FFromRegistry, (QStringList{QStringLiteral("CHECK_NUMBER"), QStringLiteral("PAYEE")}));
}

// Runs the real combo and its lookup dialog through the whole round: save unchanged, reorder, save
// again, reopen.
TEST_F(WindowStateTest, AReorderedDataSetComboComesBackInANewWindow)
{
    lw::db::RecordSet checks({{QStringLiteral("ID"), lw::db::FieldType::Integer},
                              {QStringLiteral("CHECK_NUMBER"), lw::db::FieldType::Integer},
                              {QStringLiteral("NAME"), lw::db::FieldType::String, 40}});
    checks.AppendRow({1, 101, QStringLiteral("Birch Supply")});
    // The order of calls matters: the state is restored before the combo has its data or display
    // fields, so it must hold on to the saved order until Loaded and then let it win over the
    // designed one.
    const auto window = [&](QWidget& form) {
        form.setObjectName(QStringLiteral("frmPrintedChecks"));
        form.setWindowTitle(QStringLiteral("Printed Checks"));
        auto* combo = new TCBUniversal(&form);
        combo->setObjectName(QStringLiteral("cbPrintedChecks"));
        Manage().RestoreFormState(&form);
        combo->SetDataSource(&checks);
        combo->SetSearchField(QStringLiteral("ID"));
        combo->SetDisplayFields({QStringLiteral("CHECK_NUMBER"), QStringLiteral("NAME")});
        combo->RefreshItems();
        combo->Loaded();
        return combo;
    };
    const QString key = Manage().WindowsKey + QStringLiteral("frmPrintedChecks\\Printed Checks\\cbPrintedChecks");
    {
        QWidget form;
        TCBUniversal* combo = window(form);
        Manage().SaveFormState(&form);   // unchanged: nothing written
        EXPECT_TRUE(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("1")).IsEmptyOrNull());
        // Queued before ShowLookup opens the dialog. It selects the second field, moves it up and
        // presses OK, which turns CHECK_NUMBER, NAME into NAME, CHECK_NUMBER.
        lw::test::Dialogs().Queue([](QDialog& dialog) {
            auto* fields = dialog.findChild<QListWidget*>(QStringLiteral("lbTabOrder"));
            fields->setCurrentRow(1);
            dialog.findChild<QToolButton*>(QStringLiteral("sbtnUp"))->click();
            dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        combo->ShowLookup();
        Manage().SaveFormState(&form);
    }
    // Fields are stored under their position, counted from 1, unlike the grid columns, which count
    // from 00.
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("1")).ToString(), QStringLiteral("NAME"));
    EXPECT_EQ(RegistryValue(QStringLiteral("HKEY_CURRENT_USER"), key, QStringLiteral("2")).ToString(), QStringLiteral("CHECK_NUMBER"));
    QWidget form;
    // The designed order is set again in here, so NAME can come first only by way of the registry.
    TCBUniversal* combo = window(form);
    EXPECT_EQ(combo->DisplayFields(), (QStringList{"NAME", "CHECK_NUMBER"}));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Birch Supply\t101"));
}

// SetStayOpen answers the flag it has just set and not whether it succeeded, so the false for
// switching off is no failure. A window with nothing stored counts as not staying open.
TEST_F(WindowStateTest, StayOpenIsStoredPerWindow)
{
    EXPECT_FALSE(Manage().GetStayOpen(QStringLiteral("frmWriteCheck")));
    EXPECT_TRUE(Manage().SetStayOpen(QStringLiteral("frmWriteCheck"), true));
    EXPECT_TRUE(Manage().GetStayOpen(QStringLiteral("frmWriteCheck")));
    EXPECT_FALSE(Manage().GetStayOpen(QStringLiteral("frmOther")));
    EXPECT_FALSE(Manage().SetStayOpen(QStringLiteral("frmWriteCheck"), false));
    EXPECT_FALSE(Manage().GetStayOpen(QStringLiteral("frmWriteCheck")));
}
