/*
 * Checks that the main window starts in the language stored in the registry, stores a newly chosen
 * one and translates its menus, bars, status panels and open windows. The first fixture puts the
 * demo dictionary into a temporary program folder and builds bare main windows; the second makes
 * the same switch in a logged-in demo session. Both remove the stored language afterwards, because
 * it would otherwise outlive the test. The full translation test takes the shown texts in English,
 * in German and in English again and compares them by position, so each snapshot has to list the
 * same items in the same order.
 */
#include "ShellFixture.h"   // the QString printer
#include "shell/main/frmMain.h"

#include "controls/localizer/LocalizerManager.h"
#include "controls/localizer/LocalizerSelector.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionManager.h"
#include "support/core/TempProgramDir.h"
#include "support/shell/DemoSession.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTreeView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QXmlStreamReader>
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
    // The title is a key of the demo dictionary, so a translated window shows Kunden; a word
    // without a record would leave nothing to observe.
    TfrmLanguageProbe() { setWindowTitle(QStringLiteral("Customers")); }
};

// The about box is known by its class name.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // Has the same title as the probe window, so an unchanged title here means that the window was
    // left alone, not that its word lacks a record. Q_OBJECT is needed for the meta object to
    // report this class name instead of QDialog.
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
        // Noted before a test writes to the key, so that TearDown can tell a key made by the test
        // from one that was there before.
        FKeyExisted = Registry(HKEY_LOCAL_MACHINE).KeyExists(TManage::InstallKey);
    }
    void TearDown() override
    {
        Registry registry(HKEY_LOCAL_MACHINE);
        // A key that the test made goes as a whole; one that existed before keeps its other values
        // and loses just Language.
        if (!FKeyExisted)
            registry.DeleteKey(TManage::InstallKey);
        else if (registry.OpenKey(TManage::InstallKey, false))
            registry.DeleteValue(QStringLiteral("Language"));
    }

    // Makes the key when it is not there. Call it before the main window is built, as the tests
    // expect the language to be in force right after construction.
    static void StoreLanguage(const QString& language)
    {
        Registry registry(HKEY_LOCAL_MACHINE);
        registry.OpenKey(TManage::InstallKey, true);
        registry.WriteString(QStringLiteral("Language"), language);
    }
    // Opens the key without creating it, so that looking does not change the answer. A key that is
    // not there gives "(no key)", a key without the value gives an empty string.
    static QString StoredLanguage()
    {
        Registry registry(HKEY_LOCAL_MACHINE);
        return registry.OpenKey(TManage::InstallKey, false) ? registry.ReadString(QStringLiteral("Language"), QString())
                                                            : QStringLiteral("(no key)");
    }
    // The View menu's text as the menu bar shows it.
    static QString ViewMenuText(TfrmMain& main) { return main.TopMenu(QStringLiteral("mnuView"))->Control()->text(); }
    static lw::ui::ActionBarItem* LanguageItem(TfrmMain& main) { return main.EzLocalizerMenuActionSelector()->MenuItem(); }
    // Finds a language by its exact caption. This works after a switch too, because the languages'
    // own names stay untranslated. Returns null when no item matches.
    static lw::ui::Action* LanguageAction(TfrmMain& main, const QString& language)
    {
        for (const auto& item : LanguageItem(main)->Items())
            if (item->GetAction()->Caption() == language)
                return item->GetAction();
        return nullptr;
    }

    // A member rather than a local of SetUp, so the folder with the dictionary outlasts the
    // windows that the tests build as locals.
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
    // The selector marks the current language by an image: its menu entry carries this index while
    // the other entry has -1, no image.
    const int mark = main.EzLocalizerMenuActionSelector()->MarkImageIndex();
    EXPECT_GE(mark, 0);
    EXPECT_EQ(LanguageAction(main, German)->ImageIndex(), mark);
    EXPECT_EQ(LanguageAction(main, QStringLiteral("English"))->ImageIndex(), -1);
}

TEST_F(MainWindowLanguageTest, AChosenLanguageIsStoredWithTheKeyMadeWhenMissing)
{
    // Starts from no key at all, whatever ran before, so the window has to fall back to English.
    Registry(HKEY_LOCAL_MACHINE).DeleteKey(TManage::InstallKey);
    TfrmMain main(nullptr);
    EXPECT_EQ(main.EzLocalizerManager()->CurrentLanguage(), QStringLiteral("English"));
    // Building the window in the default language writes nothing; the key first appears when a
    // language is chosen.
    EXPECT_EQ(StoredLanguage(), QStringLiteral("(no key)"));

    LanguageAction(main, German)->Execute();
    EXPECT_EQ(StoredLanguage(), German);
    EXPECT_EQ(ViewMenuText(main), QStringLiteral("&Ansicht"));
    // Going back to the default language is stored like any other choice: the value is written,
    // not removed.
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
    // Lets the activation take effect before the localizers are counted.
    QApplication::processEvents();
    ASSERT_EQ(probe->findChildren<TEzLocalizer*>().size(), 1);
    EXPECT_EQ(probe->windowTitle(), QStringLiteral("Kunden"));
    // Repeats the notification for a window that already has its localizer; a second one must not
    // be added.
    main.ActiveFormChange();
    EXPECT_EQ(probe->findChildren<TEzLocalizer*>().size(), 1) << "one localizer per window";

    TfrmAbout about;
    about.show();
    // The about box is a top-level dialog and not a child of the MDI area, so it is activated
    // through the application. The direct call of ActiveFormChange below makes the check
    // independent of whether the platform delivers the activation.
    QApplication::setActiveWindow(&about);
    QApplication::processEvents();
    main.ActiveFormChange();
    EXPECT_TRUE(about.findChildren<TEzLocalizer*>().isEmpty());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Customers"));

    // A window that has its localizer follows every later change.
    LanguageAction(main, QStringLiteral("English"))->Execute();
    EXPECT_EQ(probe->windowTitle(), QStringLiteral("Customers"));
}

// The demo dictionary as key -> German text.
QHash<QString, QString> GermanDictionary()
{
    QFile file(QStringLiteral(LW_DATA_DIR "/Languages/Deutsch.xml"));
    QHash<QString, QString> records;
    // An unreadable file gives an empty hash, which the calling test rejects before it compares
    // anything.
    if (!file.open(QIODevice::ReadOnly))
        return records;
    QXmlStreamReader xml(&file);
    // An element other than Record is entered, since nothing skips it, so its children come next.
    // The loop ends at the first end tag it meets, so the records have to be siblings inside one
    // container.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Record")) {
            records.insert(xml.attributes().value(QStringLiteral("KeyValue")).toString(),
                           xml.attributes().value(QStringLiteral("Value")).toString());
            // Consumes the record's end tag. Otherwise the next readNextStartElement would meet
            // that tag, return false and end the loop after the first record.
            xml.skipCurrentElement();
        }
    }
    return records;
}

// Every text of the main window's bars, menus, status panels and open windows, each
// with where it is shown. Of a status panel only its label counts, of a window entry
// not its number; the books' own names (the reports, a list's rows) are left out.
QList<QPair<QString, QString>> ShownTexts(TfrmMain& main)
{
    QList<QPair<QString, QString>> texts;
    // Turns a window entry such as "&3 Other" into "Other", the part that can be looked up in the
    // dictionary.
    static const QRegularExpression windowNumber(QStringLiteral("^&\\d+ "));
    // Held in a std::function so that the lambda can call itself for submenus. An item comes
    // before its children, which keeps the order the same in each snapshot.
    const std::function<void(const QString&, const std::vector<std::unique_ptr<lw::ui::ActionBarItem>>&)> items =
        [&](const QString& where, const std::vector<std::unique_ptr<lw::ui::ActionBarItem>>& list) {
            for (const auto& item : list) {
                if (item->Separator())
                    continue;
                texts.append({where, item->DisplayCaption().remove(windowNumber)});
                // The Reports menu lists the reports by the names the database stores.
                if (item.get() != main.TopMenu(QStringLiteral("mnuReports")))
                    items(where + QLatin1Char('>') + item->DisplayCaption(), item->Items());
            }
        };
    for (lw::ui::ActionManager* manager : {main.ActionManager(), main.ActionManagerSys(), main.ActiveWindows()})
        for (const auto& bar : manager->ActionBars())
            items(manager->objectName(), bar->Items());
    for (int panel : {1, 2, 4}) {
        const QString text = main.StatusBar()->PanelText(panel);
        // Keeps the label up to the blank after the colon: in "Company: Harbor Lane Consulting"
        // the colon is at index 7, so 9 characters remain, "Company: ". The dictionary key has to
        // include that blank, and the panel text has to contain a colon.
        if (!text.isEmpty())
            texts.append({QStringLiteral("status"), text.left(text.indexOf(QLatin1Char(':')) + 2)});
    }
    // The list comes in creation order by default, so positions do not shift between snapshots
    // when another window becomes active.
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList()) {
        QWidget* window = sub->widget();
        texts.append({QStringLiteral("title"), window->windowTitle()});
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                texts.append({label->objectName(), label->text()});
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model())
                continue;
            // Walks column 0 depth first, each row before its children, and recurses through the
            // std::function as the menu walk does.
            const std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
                for (int row = 0; row < view->model()->rowCount(parent); ++row) {
                    const QModelIndex index = view->model()->index(row, 0, parent);
                    texts.append({view->objectName(), index.data().toString()});
                    rows(index);
                }
            };
            // The content tree's pages; of a list its column titles (its rows are the books' names).
            if (view->objectName() == QLatin1String("TreeView"))
                rows({});
            else if (auto* tree = qobject_cast<QTreeView*>(view); tree && !tree->isHeaderHidden())
                for (int column = 0; column < view->model()->columnCount(); ++column)
                    texts.append({view->objectName(), view->model()->headerData(column, Qt::Horizontal).toString()});
        }
    }
    return texts;
}

// The program logged in on the demo with its company page open; the program folder
// holds the demo dictionary.
class MainWindowGermanTest : public lw::test::DemoSessionTest {
protected:
    MainWindowGermanTest() : DemoSessionTest(QStringLiteral("german"), QStringLiteral("german-pw")) {}
    void TearDown() override
    {
        DemoSessionTest::TearDown();
        Registry registry(HKEY_LOCAL_MACHINE);
        if (registry.OpenKey(TManage::InstallKey, false))
            registry.DeleteValue(QStringLiteral("Language"));
    }
    void Choose(const QString& language)
    {
        for (const auto& item : FMain->EzLocalizerMenuActionSelector()->MenuItem()->Items())
            if (item->GetAction()->Caption() == language)
                item->GetAction()->Execute();
        // Lets the work that follows the switch finish before a snapshot is taken.
        Settle();
    }
};

TEST_F(MainWindowGermanTest, EveryTextOfTheBarsMenusAndOpenWindowsIsTranslatedAndSwitchingBackRestoresIt)
{
    // Texts that are the same in every language: the languages' own names.
    const QStringList stay{QStringLiteral("Deutsch"), QStringLiteral("English")};
    // A list's record count joins the number and its word: the word is translated.
    static const QRegularExpression recordCount(QStringLiteral("^(\\d+) Records$"));
    const QHash<QString, QString> german = GermanDictionary();
    ASSERT_FALSE(german.isEmpty());
    FMain->FindAction(QStringLiteral("aCustomersList"))->Execute();
    Settle();
    const QList<QPair<QString, QString>> english = ShownTexts(*FMain);
    ASSERT_FALSE(FMain->MdiArea()->subWindowList().isEmpty()) << "the list is open";
    // Guards against a nearly empty snapshot, with which the comparisons below would pass without
    // proving much.
    ASSERT_GT(english.size(), 100);

    Choose(German);
    const QList<QPair<QString, QString>> shown = ShownTexts(*FMain);
    // The texts are matched by index, so a different count would pair unrelated texts.
    ASSERT_EQ(shown.size(), english.size());
    for (int i = 0; i < english.size(); ++i) {
        const QString& text = english[i].second;
        const QString where = english[i].first + QStringLiteral(": ") + text;
        if (stay.contains(text)) {
            EXPECT_EQ(shown[i].second, text) << where.toStdString();
            continue;
        }
        // "12 Records" is no dictionary key as a whole; the number is kept and just the word is
        // looked up.
        if (const auto count = recordCount.match(text); count.hasMatch()) {
            EXPECT_EQ(shown[i].second, count.captured(1) + QLatin1Char(' ') + german.value(QStringLiteral("Records"))) << where.toStdString();
            continue;
        }
        EXPECT_TRUE(german.contains(text)) << "not in the dictionary: " << where.toStdString();
        // A text without a record falls back to itself, so an untranslated word fails at the check
        // above and not a second time here.
        EXPECT_EQ(shown[i].second, german.value(text, text)) << where.toStdString();
    }

    Choose(QStringLiteral("English"));
    const QList<QPair<QString, QString>> back = ShownTexts(*FMain);
    ASSERT_EQ(back.size(), english.size());
    for (int i = 0; i < english.size(); ++i)
        EXPECT_EQ(back[i].second, english[i].second) << english[i].first.toStdString();
}

}  // namespace

#include "MainWindowLanguageTest.moc"
