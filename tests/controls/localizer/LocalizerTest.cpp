/*
 * Drives translation from XML dictionaries on disk through to the captions shown in live windows.
 * Tests write dictionary files through the harness, load them into a manager, and either ask the
 * manager for single texts or attach a TEzLocalizer to a window and read its controls back. The
 * manager holds the current language, so a window attached while German is current is translated
 * at once, while one attached under English waits for SetLanguage. The menu selector works on the
 * same manager and changes its language when a menu command is executed. Files must be on disk
 * before the harness loads the folder; one written later has to be loaded by its path.
 */
#include "LocalizerHarness.h"

#include "controls/localizer/ComponentLocalizerSet.h"
#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/combos/EZButtonEdit.h"
#include "controls/combos/frmEZCollectionLookup.h"
#include "controls/localizer/LocalizerSelector.h"
#include "platform/core/Exception.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/FlatComboBox.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// These are the names the manager matches and reports, so the event texts below read
// "English>Deutsch". German goes by its own word for itself, as its dictionary file does.
const QString English = QStringLiteral("English");
const QString German = QStringLiteral("Deutsch");

// A control that breaks every translation of its window.
class TFaultyLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Throws for whatever object it is given. Registered for TFaultyLabel, it lets a test show that an
// exception from one control neither stops a language change nor reaches the caller of
// SetLanguage.
class FaultyLocalizer : public TEzComponentLocalizer {
public:
    void Localize(QObject*, const QString&, const QString&) override { throw lw::Exception(QStringLiteral("broken")); }
};

// The navigator window as the folder lists' localizer knows it: by its class name.
class TfrmNavigator : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Takes the direct sub-items only and keeps their order, so a whole menu can be compared with one
// list, order and count included. It reads the displayed caption of each sub-item, not the text of
// its action.
QStringList SubItemCaptions(const lw::ui::ActionBarItem* item)
{
    QStringList captions;
    for (const auto& sub : item->Items())
        captions << sub->DisplayCaption();
    return captions;
}

// GoogleTest builds a new fixture, and with it a new harness, for each test. Other dictionaries
// that a test wants loaded together with the German one must be written before LoadGerman is
// called, because that method writes a.xml and loads right after.
class LocalizerTest : public ::testing::Test {
protected:
    // The German dictionary in "a.xml", loaded.
    TEzLocalizerManager& LoadGerman()
    {
        FHarness.WriteDictionary(QStringLiteral("a.xml"), German, GermanRecords);
        return FHarness.Load();
    }
    // A member of the fixture, so it outlives the windows, localizers and selectors, which are
    // locals of the test bodies and go away first.
    LocalizerHarness FHarness;
};

// The files are written with b before a to show that loading goes by file name. Both name the same
// language in different case, and a.xml comes first: its spelling "Deutsch" is the one listed, and
// its "&Aktualisieren" wins over "Second" from b.xml.
TEST_F(LocalizerTest, DictionariesLoadInNameOrderAndOnlyWellFormedLanguagesCount)
{
    FHarness.WriteDictionary(QStringLiteral("b.xml"), QStringLiteral("deutsch"), {{QStringLiteral("&Refresh"), QStringLiteral("Second")}});
    FHarness.WriteDictionary(QStringLiteral("a.xml"), German, GermanRecords);
    FHarness.WriteDictionary(QStringLiteral("c.xml"), QStringLiteral("Français"), {{QStringLiteral("Customers"), QStringLiteral("Clients")}});
    // Four files that must add no language: d.xml has another root element, e.xml gives its
    // language no name, f.xml never closes its root, and g.txt is well formed but has another
    // extension. None of them may keep the remaining files from loading.
    FHarness.WriteFile(QStringLiteral("d.xml"), R"(<?xml version="1.0"?><Dictionary Value="Root"><Record KeyValue="Customers" Value="X"/></Dictionary>)");
    FHarness.WriteFile(QStringLiteral("e.xml"), R"(<?xml version="1.0"?><Language><Record KeyValue="Customers" Value="X"/></Language>)");
    FHarness.WriteFile(QStringLiteral("f.xml"), R"(<?xml version="1.0"?><Language Value="Broken"><Record KeyValue="Customers" Value="X"/>)");
    FHarness.WriteFile(QStringLiteral("g.txt"), R"(<?xml version="1.0"?><Language Value="Text"/>)");
    TEzLocalizerManager& manager = FHarness.Load();

    // The manager lists English although no file defines it, while the translator lists only the
    // languages that came from files.
    EXPECT_EQ(manager.Languages(), QStringList({German, English, QStringLiteral("Français")}));
    EXPECT_EQ(manager.Translator()->Languages(), QStringList({German, QStringLiteral("Français")}));
    EXPECT_EQ(manager.CurrentLanguage(), English);
    // Asked for as "DEUTSCH", a case that neither file uses, the language is still found, so
    // language names are compared without regard to case.
    EXPECT_EQ(manager.Translate(QStringLiteral("&Refresh"), English, QStringLiteral("DEUTSCH")), QStringLiteral("&Aktualisieren"));
    EXPECT_EQ(manager.Translate(QStringLiteral("Customers"), English, QStringLiteral("Français")), QStringLiteral("Clients"));
    // A record only one language has is an empty text in the others: its key.
    EXPECT_EQ(manager.Translate(QStringLiteral("Customers"), QStringLiteral("Français"), German), QStringLiteral("Kunden"));
}

// A dictionary that itself names English takes the place of the default language: DefaultLanguage
// turns empty and the list holds the file's spelling "english" instead of a second entry.
// CurrentLanguage still reads "English".
TEST_F(LocalizerTest, AnEnglishDictionaryEmptiesTheDefaultLanguageAndTheMenuOffersDefault)
{
    FHarness.WriteDictionary(QStringLiteral("a.xml"), German, GermanRecords);
    FHarness.WriteDictionary(QStringLiteral("e.xml"), QStringLiteral("english"), {{QStringLiteral("Customers"), QStringLiteral("Clients")}});
    TEzLocalizerManager& manager = FHarness.Load();
    EXPECT_EQ(manager.DefaultLanguage(), QString());
    EXPECT_EQ(manager.Languages(), QStringList({German, QStringLiteral("english")}));

    TfrmLocalizerHost host;
    TEzLocalizerMenuActionSelector selector(&host);
    selector.SetLocalizerManager(&manager);
    selector.SetActionManager(host.Actions());
    // The caption tells the selector which item of the action bar to fill. Here it is the host's
    // own language item, whose sub-items are read next. The emptied default language has no name
    // to show, so its entry reads "Default".
    selector.SetManuActionItemCaption(QStringLiteral("Lan&guage"));
    EXPECT_EQ(SubItemCaptions(host.LanguageItem()), QStringList({QStringLiteral("Default"), German, QStringLiteral("english")}));

    // "Default" names the emptied default language: it changes nothing.
    host.LanguageItem()->Items().front()->GetAction()->Execute();
    EXPECT_EQ(manager.CurrentLanguage(), English);
}

// Each case is one call of Translate, with its name printed when it fails. The languages are
// passed in explicitly, so the manager's current language plays no part.
TEST_F(LocalizerTest, TranslationFollowsTheDictionaryRules)
{
    TEzLocalizerManager& manager = LoadGerman();
    struct Case {
        const char* name;
        QString text, from, to, expected;
    };
    // Two kinds of result must be told apart. "Close" has no German value and comes back as its
    // key, "Close", while "Vendors" is in no record and gives an empty string. Window texts that
    // are not found stay as they were, as the "Vendors" header shows in a later test. The & counts
    // in the lookup: "Öffnen" leads to "Open", and "&Datei" to "&File".
    const Case cases[] = {
        {"to the language", QStringLiteral("&Refresh"), English, German, QStringLiteral("&Aktualisieren")},
        {"and back", QStringLiteral("&Aktualisieren"), German, English, QStringLiteral("&Refresh")},
        {"an empty value gives the key", QStringLiteral("Close"), English, German, QStringLiteral("Close")},
        {"without & the neighbour without &", QStringLiteral("Öffnen"), German, English, QStringLiteral("Open")},
        {"with & the entry found", QStringLiteral("&Datei"), German, English, QStringLiteral("&File")},
        {"a key when the source has none", QStringLiteral("Customers"), German, English, QStringLiteral("Customers")},
        {"unknown text", QStringLiteral("Vendors"), English, German, QString()},
        {"a line break", QStringLiteral("Line one\nLine two"), English, German, QStringLiteral("Zeile eins\nZeile zwei")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.Translate(c.text, c.from, c.to), c.expected) << c.name;
}

// Looking a text up needs an index over the texts of its source language. The loop makes six
// lookups from two sources, English and German, so exactly two builds may be added; six would mean
// an index is made for each call. The count is a difference, which leaves out builds made before
// the loop.
TEST_F(LocalizerTest, EachSourceIndexIsBuiltOnce)
{
    TEzLocalizerManager& manager = LoadGerman();
    const int before = manager.Translator()->SourceIndexBuilds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(manager.Translate(QStringLiteral("Customers"), English, German), QStringLiteral("Kunden"));
        EXPECT_EQ(manager.Translate(QStringLiteral("Kunden"), German, English), QStringLiteral("Customers"));
    }
    EXPECT_EQ(manager.Translator()->SourceIndexBuilds() - before, 2);
}

TEST_F(LocalizerTest, ChangingTheLanguageTranslatesEveryWindowWithEventsInOrder)
{
    TEzLocalizerManager& manager = LoadGerman();
    // This window is attached first and holds the control whose localizer throws. The second
    // window must still be translated, so the failure has to stay inside the window it comes from.
    TfrmLocalizerHost faulty;
    new TFaultyLabel(QStringLiteral("Company"), &faulty);
    // Localizers are registered by class name. TFaultyLabel declares Q_OBJECT so that its
    // meta-object carries a name of its own; without the macro Qt would report it as a QLabel.
    manager.RegisterComponentLocalizer(QStringLiteral("TFaultyLabel"), std::make_unique<FaultyLocalizer>(), false);
    TfrmLocalizerHost host;
    auto* label = new QLabel(QStringLiteral("Line one\nLine two"), &host);
    QStringList events;
    // Makes a handler that logs under the given name. The name is copied because the handler
    // outlives this call, while the list is shared, so that entries from all handlers stand in the
    // order in which they fired.
    const auto record = [&](const QString& who) {
        return [&events, who](QObject*, const QString& from, const QString& to) { events << who + ' ' + from + '>' + to; };
    };
    manager.SetOnBeforeLanguageChange(record(QStringLiteral("before")));
    manager.SetOnAfterLanguageChange(record(QStringLiteral("after")));
    (new TEzLocalizer(&faulty))->SetLocalizerManager(&manager);
    auto* localizer = new TEzLocalizer(&host);
    localizer->SetOnBeforeLanguageChange(record(QStringLiteral("window before")));
    localizer->SetOnAfterLanguageChange(record(QStringLiteral("window after")));
    localizer->SetLocalizerManager(&manager);

    // English is already current and no dictionary has Klingon, so both calls must return without
    // firing a handler and without changing the language.
    manager.SetLanguage(English);
    manager.SetLanguage(QStringLiteral("Klingon"));
    EXPECT_TRUE(events.isEmpty());

    // The manager's pair of events encloses the window's pair. Only one window pair appears,
    // because the localizer of the faulty window was given no handlers.
    manager.SetLanguage(German);
    EXPECT_EQ(events, QStringList({QStringLiteral("before English>Deutsch"), QStringLiteral("window before English>Deutsch"),
                                   QStringLiteral("window after English>Deutsch"), QStringLiteral("after English>Deutsch")}));
    EXPECT_EQ(manager.CurrentLanguage(), German);
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Kunden"));
    EXPECT_EQ(label->text(), QStringLiteral("Zeile eins\nZeile zwei"));
    EXPECT_EQ(faulty.windowTitle(), QStringLiteral("Kunden"));   // translated before the faulty control

    // The way back must restore the original texts exactly, including the line break in the label.
    manager.SetLanguage(English);
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Customers"));
    EXPECT_EQ(label->text(), QStringLiteral("Line one\nLine two"));
}

// German is current before the window is filled with English texts, so attaching the localizer is
// enough to translate it. The checks then go through the controls one kind at a time, including
// those whose texts must stay.
TEST_F(LocalizerTest, EachKindOfControlHasItsOwnTextsTranslated)
{
    TEzLocalizerManager& manager = LoadGerman();
    manager.SetLanguage(German);
    TfrmLocalizerHost host;
    // The cast is not checked at run time, so the host's layout has to be a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(host.layout());
    // Taking the widget as auto returns it with its own type, so a caller can go on with the
    // methods of QComboBox or DataGrid without a cast.
    const auto add = [&](auto* widget) {
        layout->addWidget(widget);
        return widget;
    };
    auto* group = add(new QGroupBox(QStringLiteral("General"), &host));
    // The button and the label are children of the group box, not of the window, which shows that
    // the localizer descends into nested controls.
    auto* button = new QPushButton(QStringLiteral("Close"), group);
    auto* inGroup = new QLabel(QStringLiteral("Company"), group);
    auto* edit = add(new QLineEdit(QStringLiteral("Customers"), &host));
    auto* combo = add(new QComboBox(&host));
    // The items carry the data 7 and 8. The data of the second item is read after translation, to
    // show that only its text changed.
    combo->addItem(QStringLiteral("Cash"), 7);
    combo->addItem(QStringLiteral("Check"), 8);
    auto* flatCombo = add(new lw::ui::FlatComboBox(&host));
    flatCombo->addItem(QStringLiteral("Check"));
    auto* objectCombo = add(new TEZButtonEdit(&host));
    objectCombo->addItem(QStringLiteral("Cash"));
    auto* tabs = add(new QTabWidget(&host));
    // Created without a parent; addTab makes it a child inside the tab widget, and so it is
    // reached from the window like other nested controls.
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("General"));
    auto* onPage = new QLabel(QStringLiteral("Customers"), page);
    auto* list = add(new lw::ui::OwnerDataView(&host));
    // A Qt view does not own its model, so the model is a local here and the translated headers
    // are read from it directly. "Vendors" is in no dictionary and must stay.
    QStandardItemModel listModel(0, 2);
    listModel.setHorizontalHeaderLabels({QStringLiteral("Company"), QStringLiteral("Vendors")});
    list->setModel(&listModel);
    auto* grid = add(new lw::ui::DataGrid(&host));
    lw::ui::DataGridColumn column;
    // Field name, width and read-only flag are set to values that can be recognised later, to show
    // that translating a column replaces its title and leaves the rest alone.
    column.FieldName = QStringLiteral("NAME");
    column.Title = QStringLiteral("Company");
    column.Width = 123;
    column.ReadOnly = true;
    grid->SetColumns({column});
    auto* checkGrid = add(new TDBCheckBoxedGrid(&host));
    // The check field name and the column title are the same text. Translating the title would
    // break that match, so this grid must keep it.
    checkGrid->SetCheckFieldname(QStringLiteral("Pay"));
    lw::ui::DataGridColumn check;
    check.Title = QStringLiteral("Pay");
    checkGrid->SetColumns({check});
    // The tool button only shows this action, which belongs to the window, so the translated text
    // is read from the action.
    auto* menuAction = new QAction(QStringLiteral("&File"), &host);
    auto* toolButton = add(new QToolButton(&host));
    toolButton->setDefaultAction(menuAction);

    (new TEzLocalizer(&host))->SetLocalizerManager(&manager);

    EXPECT_EQ(host.windowTitle(), QStringLiteral("Kunden")) << "a window of the program is a TForm";
    EXPECT_EQ(group->title(), QStringLiteral("Allgemein"));
    EXPECT_EQ(button->text(), QStringLiteral("Close"));
    EXPECT_EQ(inGroup->text(), QStringLiteral("Firma"));
    EXPECT_EQ(edit->text(), QStringLiteral("Customers")) << "no localizer for an edit";
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Bar"));
    EXPECT_EQ(combo->itemData(1).toInt(), 8);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Scheck"));
    EXPECT_EQ(flatCombo->itemText(0), QStringLiteral("Scheck"));
    EXPECT_EQ(objectCombo->itemText(0), QStringLiteral("Cash")) << "the object combo is no flat combo box";
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Allgemein"));
    EXPECT_EQ(onPage->text(), QStringLiteral("Kunden"));
    EXPECT_EQ(listModel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Firma"));
    EXPECT_EQ(listModel.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vendors"));
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(grid->GridModel()->Columns().size(), 1);
    const lw::ui::DataGridColumn translated = grid->GridModel()->Columns().front();
    EXPECT_EQ(translated.Title, QStringLiteral("Firma"));
    EXPECT_EQ(translated.FieldName, QStringLiteral("NAME"));
    EXPECT_EQ(translated.Width, 123);
    EXPECT_TRUE(translated.ReadOnly);
    EXPECT_EQ(checkGrid->GridModel()->Columns().front().Title, QStringLiteral("Pay")) << "its click test reads the title";
    EXPECT_EQ(menuAction->text(), QStringLiteral("&Datei"));

    // An action has two texts to translate, caption and hint. For the view item, both the item and
    // the control that shows it must carry the new caption.
    lw::ui::Action* refresh = host.Actions()->FindAction(QStringLiteral("aRefresh"));
    EXPECT_EQ(refresh->Caption(), QStringLiteral("&Aktualisieren"));
    EXPECT_EQ(refresh->Hint(), QStringLiteral("Liste neu laden"));
    EXPECT_EQ(host.ViewItem()->Caption(), QStringLiteral("&Ansicht"));
    EXPECT_EQ(host.ViewItem()->Control()->text(), QStringLiteral("&Ansicht"));
    EXPECT_EQ(host.LanguageItem()->Caption(), QStringLiteral("Sp&rache"));

    manager.SetLanguage(English);
    EXPECT_EQ(refresh->Caption(), QStringLiteral("&Refresh"));
    EXPECT_EQ(menuAction->text(), QStringLiteral("&File"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
}

// Both windows get the same list in the same place, so the window's class is the only thing that
// can make the results differ.
TEST_F(LocalizerTest, FolderListItemsAreTranslatedOnlyInTheNavigatorWindow)
{
    TEzLocalizerManager& manager = LoadGerman();
    manager.SetLanguage(German);
    TfrmNavigator navigator;
    TfrmLocalizerHost other;
    for (QWidget* window : {static_cast<QWidget*>(&navigator), static_cast<QWidget*>(&other)}) {
        auto* pane = new QWidget(window);
        // The list sits in a pane, one level below the window, so a search that stopped at direct
        // children would miss it. The later findChild searches all levels by default.
        auto* folder = new QListWidget(pane);
        folder->addItem(QStringLiteral("Customers"));
        (new TEzLocalizer(window))->SetLocalizerManager(&manager);
    }
    EXPECT_EQ(navigator.findChild<QListWidget*>()->item(0)->text(), QStringLiteral("Kunden"));
    EXPECT_EQ(other.findChild<QListWidget*>()->item(0)->text(), QStringLiteral("Customers"));
}

TEST_F(LocalizerTest, APageEmbeddedLaterIsTranslatedByTheWindowsLocalizers)
{
    TEzLocalizerManager& manager = LoadGerman();
    manager.SetLanguage(German);
    TfrmLocalizerHost window;
    (new TEzLocalizer(&window))->SetLocalizerManager(&manager);
    auto* page = new QWidget(&window);
    auto* label = new QLabel(QStringLiteral("Customers"), page);
    // The page came after the localizer was attached, and no language change follows that would
    // reach it. Code that embeds a page later therefore has to make this call, passing the window
    // that has the localizer.
    TEzLocalizer::LocalizeOwned(&window);
    EXPECT_EQ(label->text(), QStringLiteral("Kunden"));
}

TEST_F(LocalizerTest, TheLanguageMenuListsTheLanguagesAndMarksTheCurrentOne)
{
    // Written before LoadGerman so that both files are loaded together. It has no records, yet its
    // language is still offered in the menu.
    FHarness.WriteDictionary(QStringLiteral("b.xml"), QStringLiteral("Français"), {});
    TEzLocalizerManager& manager = LoadGerman();
    TfrmLocalizerHost host;
    (new TEzLocalizer(&host))->SetLocalizerManager(&manager);
    auto* selector = new TEzLocalizerMenuActionSelector(&host);
    selector->SetLocalizerManager(&manager);
    selector->SetActionManager(host.Actions());
    selector->SetManuActionItemCaption(QStringLiteral("Lan&guage"));

    // Asserted first, since the rest of the test reads the selector's result through the host's
    // item. The captions come from the action bar's own items, and the count of three from the
    // QMenu that shows them.
    ASSERT_EQ(selector->MenuItem(), host.LanguageItem());
    EXPECT_EQ(SubItemCaptions(host.LanguageItem()), QStringList({German, English, QStringLiteral("Français")}));
    EXPECT_EQ(host.LanguageItem()->Menu()->actions().size(), 3);
    // The mark picture is added behind the host's own images, so its index is the last one. Of its
    // 16 by 16 pixels, the middle must be black and the corner at 1, 1 fully transparent.
    const int mark = selector->MarkImageIndex();
    ASSERT_EQ(mark, host.Actions()->Images().size() - 1);
    const QImage dot = host.Actions()->Image(mark).pixmap(16, 16).toImage();
    EXPECT_EQ(dot.pixelColor(8, 8), QColor(Qt::black));
    EXPECT_EQ(dot.pixelColor(1, 1).alpha(), 0);
    const auto marks = [&] {
        QList<int> images;
        for (const auto& item : host.LanguageItem()->Items())
            images << item->GetAction()->ImageIndex();
        return images;
    };
    // An image index of -1 means no mark. English is the second of the three languages and is
    // current, so the mark stands in the middle; after the German command runs, it moves to the
    // front.
    EXPECT_EQ(marks(), QList<int>({-1, mark, -1}));

    host.LanguageItem()->Items().front()->GetAction()->Execute();
    EXPECT_EQ(manager.CurrentLanguage(), German);
    EXPECT_EQ(marks(), QList<int>({mark, -1, -1}));
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Kunden"));

    // Built again, the menu keeps one mark picture and one command per language.
    const int images = host.Actions()->Images().size();
    selector->SetManuActionItemCaption(QStringLiteral("Lan&guage"));
    selector->SetActionManager(host.Actions());
    EXPECT_EQ(host.Actions()->Images().size(), images);
    EXPECT_EQ(host.LanguageItem()->Items().size(), 3u);
    // Counts over all actions of the manager, not just those in the menu, so commands left behind
    // by an earlier build would show up. Each comparison adds 0 or 1.
    int languageActions = 0;
    for (lw::ui::Action* action : host.Actions()->Actions())
        languageActions += action->Category() == TEzLocalizerMenuActionSelector::LanguageCategory;
    EXPECT_EQ(languageActions, 3);
}

TEST_F(LocalizerTest, SavedDictionariesLoadBackToTheSameRecords)
{
    TEzLocalizerManager& manager = LoadGerman();
    FHarness.WriteDictionary(QStringLiteral("b.xml"), QStringLiteral("Français"), {{QStringLiteral("Customers"), QStringLiteral("Clients")}});
    // This file was written after the folder had been loaded, so it is loaded alone by its path
    // and adds French to the German records.
    manager.LoadLanguageFile(FHarness.LanguagesPath() + QStringLiteral("/b.xml"));
    // With the folder gone, the files found later can only come from SaveDictionary, which also
    // has to create the folder again.
    QDir(FHarness.LanguagesPath()).removeRecursively();

    // A name that would leave the folder is not written; the others are.
    QStringList languages = manager.Translator()->Languages();
    languages << QStringLiteral("../x") << QStringLiteral("..");
    manager.Translator()->SetLanguages(languages);
    manager.GetLanguages();
    manager.SaveDictionary();
    const QDir folder(FHarness.LanguagesPath());
    // Saved files are named after their languages, not after the a.xml and b.xml they were loaded
    // from.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), QStringList({QStringLiteral("Deutsch.xml"), QStringLiteral("Français.xml")}));
    EXPECT_FALSE(QFile::exists(FHarness.LanguagesPath() + QStringLiteral("/../x.xml")));
    QFile saved(folder.filePath(QStringLiteral("Deutsch.xml")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readLine().startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));

    // A record holds its key and then one text per language, so three entries cover the key,
    // German and French. The two names that cannot be saved lie beyond that and are cut off. The
    // records are copied before the harness loads again, so the comparison does not depend on what
    // loading does to the old ones.
    std::vector<TEzValueRecord> before;
    for (const auto& record : manager.Translator()->Records())
        before.push_back(record->mid(0, 3));
    TEzLocalizerManager& reloaded = FHarness.Load();
    std::vector<TEzValueRecord> after;
    for (const auto& record : reloaded.Translator()->Records())
        after.push_back(*record);
    EXPECT_EQ(reloaded.Translator()->Languages(), QStringList({German, QStringLiteral("Français")}));
    EXPECT_EQ(after, before);
}

}  // namespace

#include "LocalizerTest.moc"
