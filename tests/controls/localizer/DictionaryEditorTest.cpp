/*
 * Tests the dictionary editor through its own controls: popup items, buttons, grid titles and the
 * dataset behind the grid. Each test writes a dictionary file, loads it through the harness and
 * lets the form fill its working records from the translator. Edits go into those working records,
 * and the translator sees them once OK is clicked. Answers to dialogs and message boxes are queued
 * before the action that opens them.
 */
#include "LocalizerHarness.h"

#include "controls/localizer/LocalizerDictionaryForm.h"
#include "controls/localizer/LocalizerLanguageForm.h"
#include "objmodel/collections/EzArrayDataset.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using lw::test::Boxes;
using lw::test::Dialogs;

const QString German = QStringLiteral("Deutsch");

class DictionaryEditorTest : public ::testing::Test {
protected:
    // The editor over a dictionary, filled from the translator, "Deutsch" selected.
    TEzLocalizerDictionaryForm& Open(const DictionaryRecords& records)
    {
        // The file must be written before Load, and the form filled after it. The form stays with
        // the harness, so tests use the reference and do not delete it.
        FHarness.WriteDictionary(QStringLiteral("a.xml"), German, records);
        TEzLocalizerDictionaryForm& form = *FHarness.Load().DictionaryForm();
        form.LoadFromTranslator();
        return form;
    }
    TEzLocalizerTranslator& Translator() { return *FHarness.Manager().Translator(); }

    static void Popup(TEzLocalizerDictionaryForm& form, const char* item)
    {
        // Finds the item by object name and triggers it. A dialog it opens is answered during this
        // call, so the answer has to be queued beforehand.
        form.PopupMenuLang()->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    }
    // The language dialog answered with a name typed and Enter.
    static void QueueLanguageName(const QString& name)
    {
        // The name is captured by value because the lambda runs later, when the dialog opens and
        // this function has long returned. The cast expects the language dialog, so queue this
        // just for items that open it.
        Dialogs().Queue([name](QDialog& dialog) {
            QLineEdit* edit = static_cast<TEzLocalizerLanguageForm&>(dialog).Edit1();
            edit->setText(name);
            emit edit->returnPressed();
        });
    }
    static QStringList Column(const TEzLocalizerDictionaryForm& form, int element)
    {
        QStringList texts;
        // Element 0 is the key and element n the text in the nth language. A record too short for
        // the element gives an empty string, so a missing text and an empty one look alike here.
        for (const auto& record : form.WorkingRecords())
            texts << record->value(element);
        return texts;
    }
    static QStringList Titles(const TEzLocalizerDictionaryForm& form)
    {
        QStringList titles;
        for (const auto& column : form.DBGrid()->GridModel()->Columns())
            titles << column.Title;
        return titles;
    }

    // A new fixture is built for each test, so no dictionary or edit carries over from one to the
    // next.
    LocalizerHarness FHarness;
};

const DictionaryRecords TwoRecords{{QStringLiteral("&Open"), QStringLiteral("Ö&ffnen")},
                                   {QStringLiteral("Close"), QStringLiteral("Schließen")}};

TEST_F(DictionaryEditorTest, AnAddedLanguageGivesEveryRecordAnEmptyTextAndItsOwnColumn)
{
    TEzLocalizerDictionaryForm& form = Open(TwoRecords);
    EXPECT_EQ(Titles(form), QStringList({QStringLiteral("English (default)"), German}));
    EXPECT_EQ(form.DBGrid()->model()->index(0, 1).data().toString(), QStringLiteral("Ö&ffnen"));

    QueueLanguageName(QStringLiteral("Français"));
    Popup(form, "pmiAdd");
    EXPECT_EQ(Dialogs().Shown().back().Title, QStringLiteral("Add language"));
    EXPECT_EQ(form.LanguageList(), QStringList({German, QStringLiteral("Français")}));
    EXPECT_EQ(Column(form, 2), QStringList({QString(), QString()}));
    // The grid shows the key and the selected language. The added language becomes the selected
    // one, so its column takes the place of the German one.
    EXPECT_EQ(Titles(form), QStringList({QStringLiteral("English (default)"), QStringLiteral("Français")}));
    EXPECT_EQ(form.DBGrid()->model()->index(1, 0).data().toString(), QStringLiteral("Close"));

    // An existing name (in any case) or an empty one changes nothing.
    QueueLanguageName(QStringLiteral("deutsch"));
    Popup(form, "pmiAdd");
    QueueLanguageName(QString());
    Popup(form, "pmiEdit");
    // This is the edited language's own name in capitals: a rename that changes nothing but the
    // case is refused too.
    QueueLanguageName(QStringLiteral("FRANÇAIS"));
    Popup(form, "pmiEdit");
    EXPECT_EQ(form.LanguageList(), QStringList({German, QStringLiteral("Français")}));
    QueueLanguageName(QStringLiteral("Italiano"));
    Popup(form, "pmiEdit");
    EXPECT_EQ(Dialogs().Shown().back().Title, QStringLiteral("Edit language"));
    EXPECT_EQ(form.LanguageList(), QStringList({German, QStringLiteral("Italiano")}));
    EXPECT_EQ(Titles(form).back(), QStringLiteral("Italiano"));
}

TEST_F(DictionaryEditorTest, RowsArePostedIntoTheLanguageTheEditBeganIn)
{
    TEzLocalizerDictionaryForm& form = Open(TwoRecords);
    TEzArrayDataset& data = *form.Dataset();
    // Record numbers start at 1, so this is "Close".
    data.SetRecNo(2);
    form.findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
    data.FieldByName(QStringLiteral("VALUE")).SetValue(QStringLiteral("Zumachen"));
    form.PostPending();
    EXPECT_EQ(Column(form, 1), QStringList({QStringLiteral("Ö&ffnen"), QStringLiteral("Zumachen")}));

    form.findChild<QPushButton*>(QStringLiteral("btnInsert"))->click();
    data.FieldByName(QStringLiteral("KEY_VALUE")).SetValue(QStringLiteral("Save"));
    data.FieldByName(QStringLiteral("VALUE")).SetValue(QStringLiteral("Speichern"));
    data.Post();
    // The new record is inserted before the current one, "Close", and therefore lands in the
    // middle.
    EXPECT_EQ(Column(form, 0), QStringList({QStringLiteral("&Open"), QStringLiteral("Save"), QStringLiteral("Close")}));
    // The size is checked as well, since Column would not reveal a record without its language
    // element: the key and one text make 2.
    EXPECT_EQ(form.WorkingRecords()[1]->size(), 2);

    // With no language selected a post stores nothing.
    form.ListBoxLang()->clearSelection();
    form.findChild<QPushButton*>(QStringLiteral("btnInsert"))->click();
    data.FieldByName(QStringLiteral("KEY_VALUE")).SetValue(QStringLiteral("Print"));
    data.Post();
    EXPECT_EQ(form.WorkingRecords().size(), 3u);
}

TEST_F(DictionaryEditorTest, SortingIgnoresAmpersandsAndKeepsTheCurrentRecord)
{
    TEzLocalizerDictionaryForm& form = Open({{QStringLiteral("Zoom"), QStringLiteral("Zoom")},
                                             {QStringLiteral("Beta"), QStringLiteral("Beta")},
                                             {QStringLiteral("&Beta"), QStringLiteral("&Beta")}});
    form.Dataset()->SetRecNo(1);
    // Without their ampersands "Beta" and "&Beta" are equal and keep the order they had. Compared
    // by character code, "&Beta" would come first.
    emit form.DBGrid()->TitleClicked(1);
    EXPECT_EQ(TEzLocalizerDictionaryForm::SortColumn(), 1);
    EXPECT_EQ(Column(form, 1), QStringList({QStringLiteral("Beta"), QStringLiteral("&Beta"), QStringLiteral("Zoom")}));
    // CurrentIndex counts from 0 and SetRecNo from 1: Zoom was record 1 and is now at index 2,
    // still the current record.
    EXPECT_EQ(form.Dataset()->CurrentIndex(), 2);
    EXPECT_EQ(form.Dataset()->FieldByName(QStringLiteral("KEY_VALUE")).AsString(), QStringLiteral("Zoom"));

    emit form.DBGrid()->TitleClicked(0);
    EXPECT_EQ(TEzLocalizerDictionaryForm::SortColumn(), 0);
    EXPECT_EQ(Column(form, 0), QStringList({QStringLiteral("Beta"), QStringLiteral("&Beta"), QStringLiteral("Zoom")}));
}

TEST_F(DictionaryEditorTest, TextsAnotherRecordHasAreMarked)
{
    TEzLocalizerDictionaryForm& form = Open({{QStringLiteral("Open"), QStringLiteral("Öffnen")},
                                             {QStringLiteral("Close"), QStringLiteral("Öffnen")},
                                             {QStringLiteral("Save"), QStringLiteral("Speichern")}});
    // One key twice only comes from an edit: the files' keys are unique.
    (*form.WorkingRecords()[1])[0] = QStringLiteral("Open");
    // The arguments are the record's index and the element, 0 for the key and 1 for German.
    // Records 0 and 1 share both texts, while record 2 shares neither.
    EXPECT_TRUE(form.RecordTextExists(0, 0));
    EXPECT_TRUE(form.RecordTextExists(1, 0));
    EXPECT_FALSE(form.RecordTextExists(2, 0));
    EXPECT_TRUE(form.RecordTextExists(1, 1));
    EXPECT_FALSE(form.RecordTextExists(2, 1));
}

TEST_F(DictionaryEditorTest, DeletingALanguageAsksFirstAndTheLastTakesTheRecords)
{
    TEzLocalizerDictionaryForm& form = Open(TwoRecords);
    Boxes().QueueAnswer(mrCancel);
    Popup(form, "pmiDelete");
    EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Attention"));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Delete language?"));
    EXPECT_EQ(form.LanguageList(), QStringList({German}));
    EXPECT_EQ(form.WorkingRecords().size(), 2u);

    // Once the only language is gone, no record, field or grid column remains.
    Boxes().QueueAnswer(mrOk);
    Popup(form, "pmiDelete");
    EXPECT_TRUE(form.LanguageList().isEmpty());
    EXPECT_TRUE(form.WorkingRecords().empty());
    EXPECT_EQ(form.Dataset()->FieldCount(), 0);
    EXPECT_TRUE(form.DBGrid()->GridModel()->Columns().isEmpty());
}

TEST_F(DictionaryEditorTest, OkReplacesTheTranslatorsDictionaryAndCancelLeavesIt)
{
    TEzLocalizerDictionaryForm& form = Open(TwoRecords);
    QueueLanguageName(QStringLiteral("Français"));
    Popup(form, "pmiAdd");
    form.Dataset()->SetRecNo(1);
    // The edit is left open without a Post. "Ouvrir" still has to be in the saved record further
    // down.
    form.Dataset()->Edit();
    form.Dataset()->FieldByName(QStringLiteral("VALUE")).SetValue(QStringLiteral("Ouvrir"));

    // Cancel sets the result but keeps the working records, so the same form can go on to be
    // accepted below.
    form.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Translator().Languages(), QStringList({German}));
    EXPECT_EQ(FHarness.Manager().Translate(QStringLiteral("&Open"), QStringLiteral("English"), German), QStringLiteral("Ö&ffnen"));

    form.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Translator().Languages(), QStringList({German, QStringLiteral("Français")}));
    // The manager lists English as well, although it is not among the translator's languages: it
    // is the language of the keys.
    EXPECT_EQ(FHarness.Manager().Languages(), QStringList({German, QStringLiteral("English"), QStringLiteral("Français")}));
    ASSERT_EQ(Translator().Records().size(), 2u);
    EXPECT_EQ(*Translator().Records()[0], QStringList({QStringLiteral("&Open"), QStringLiteral("Ö&ffnen"), QStringLiteral("Ouvrir")}));
    // Looks up a text from the new language and translates it to German, so accepted texts work as
    // a source and not just as a target.
    EXPECT_EQ(FHarness.Manager().Translate(QStringLiteral("Ouvrir"), QStringLiteral("Français"), German), QStringLiteral("Ö&ffnen"));
}

}  // namespace
