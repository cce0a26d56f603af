#include "ShellFixture.h"   // the QString printer
#include "shell/main/frmMain.h"

#include "controls/localizer/LocalizerManager.h"
#include "controls/localizer/LocalizerSelector.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionManager.h"
#include "support/core/TempProgramDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

using lw::registry::HKEY_LOCAL_MACHINE;
using lw::registry::Registry;

const QString German = QStringLiteral("Deutsch");

// A window of the program opened after the main window.
class TfrmLanguageProbe : public QWidget {
    Q_OBJECT
public:
    TfrmLanguageProbe() { setWindowTitle(QStringLiteral("Customers")); }
};

// The about box is known by its class name.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout() { setWindowTitle(QStringLiteral("Customers")); }
};

// The demo dictionary in the program folder; the stored language removed afterwards.
class MainWindowLanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile dictionary(QStringLiteral(LW_DATA_DIR "/Languages/Deutsch.xml"));
        ASSERT_TRUE(dictionary.open(QIODevice::ReadOnly));
        FProgramDir.WriteFile(QStringLiteral("Languages/Deutsch.xml"), dictionary.readAll());
        FKeyExisted = Registry(HKEY_LOCAL_MACHINE).KeyExists(TManage::InstallKey);
    }
    void TearDown() override
    {
        Registry registry(HKEY_LOCAL_MACHINE);
        if (!FKeyExisted)
            registry.DeleteKey(TManage::InstallKey);
        else if (registry.OpenKey(TManage::InstallKey, false))
            registry.DeleteValue(QStringLiteral("Language"));
    }

    static void StoreLanguage(const QString& language)
    {
        Registry registry(HKEY_LOCAL_MACHINE);
        registry.OpenKey(TManage::InstallKey, true);
        registry.WriteString(QStringLiteral("Language"), language);
    }
    static QString StoredLanguage()
    {
        Registry registry(HKEY_LOCAL_MACHINE);
        return registry.OpenKey(TManage::InstallKey, false) ? registry.ReadString(QStringLiteral("Language"), QString())
                                                            : QStringLiteral("(no key)");
    }
    // The View menu's text as the menu bar shows it.
    static QString ViewMenuText(TfrmMain& main) { return main.TopMenu(QStringLiteral("mnuView"))->Control()->text(); }
    static lw::ui::ActionBarItem* LanguageItem(TfrmMain& main) { return main.EzLocalizerMenuActionSelector()->MenuItem(); }
    static lw::ui::Action* LanguageAction(TfrmMain& main, const QString& language)
    {
        for (const auto& item : LanguageItem(main)->Items())
            if (item->GetAction()->Caption() == language)
                return item->GetAction();
        return nullptr;
    }

    lw::test::TempProgramDir FProgramDir;
    bool FKeyExisted = false;
};

TEST_F(MainWindowLanguageTest, TheMainWindowOpensInTheStoredLanguage)
{
    StoreLanguage(German);
    TfrmMain main(nullptr);
    EXPECT_EQ(main.EzLocalizerManager()->CurrentLanguage(), German);
    EXPECT_EQ(ViewMenuText(main), QStringLiteral("&Ansicht"));
    ASSERT_TRUE(LanguageItem(main));
    EXPECT_EQ(LanguageItem(main)->DisplayCaption(), QStringLiteral("Sp&rache"));
    const int mark = main.EzLocalizerMenuActionSelector()->MarkImageIndex();
    EXPECT_GE(mark, 0);
    EXPECT_EQ(LanguageAction(main, German)->ImageIndex(), mark);
    EXPECT_EQ(LanguageAction(main, QStringLiteral("English"))->ImageIndex(), -1);
}

TEST_F(MainWindowLanguageTest, AChosenLanguageIsStoredWithTheKeyMadeWhenMissing)
{
    Registry(HKEY_LOCAL_MACHINE).DeleteKey(TManage::InstallKey);
    TfrmMain main(nullptr);
    EXPECT_EQ(main.EzLocalizerManager()->CurrentLanguage(), QStringLiteral("English"));
    EXPECT_EQ(StoredLanguage(), QStringLiteral("(no key)"));

    LanguageAction(main, German)->Execute();
    EXPECT_EQ(StoredLanguage(), German);
    EXPECT_EQ(ViewMenuText(main), QStringLiteral("&Ansicht"));
    LanguageAction(main, QStringLiteral("English"))->Execute();
    EXPECT_EQ(StoredLanguage(), QStringLiteral("English"));
    EXPECT_EQ(ViewMenuText(main), QStringLiteral("&View"));
}

TEST_F(MainWindowLanguageTest, AnActivatedWindowGetsItsOwnLocalizerButTheAboutBoxNone)
{
    StoreLanguage(German);
    TfrmMain main(nullptr);
    main.show();
    auto* probe = new TfrmLanguageProbe;
    QMdiSubWindow* child = main.MdiArea()->addSubWindow(probe);
    child->show();
    main.MdiArea()->setActiveSubWindow(child);
    QApplication::processEvents();
    ASSERT_EQ(probe->findChildren<TEzLocalizer*>().size(), 1);
    EXPECT_EQ(probe->windowTitle(), QStringLiteral("Kunden"));
    main.ActiveFormChange();
    EXPECT_EQ(probe->findChildren<TEzLocalizer*>().size(), 1) << "one localizer per window";

    TfrmAbout about;
    about.show();
    QApplication::setActiveWindow(&about);
    QApplication::processEvents();
    main.ActiveFormChange();
    EXPECT_TRUE(about.findChildren<TEzLocalizer*>().isEmpty());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Customers"));

    // A window that has its localizer follows every later change.
    LanguageAction(main, QStringLiteral("English"))->Execute();
    EXPECT_EQ(probe->windowTitle(), QStringLiteral("Customers"));
}

}  // namespace

#include "MainWindowLanguageTest.moc"
