// The custom-fields panel on a bare dialog with a demo customer, on the demo database.
#include "MasterDataFixture.h"

#include "masterdata/company/CustFields.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "platform/ui/widgets/DateEdit.h"
#include "shell/manage/Manage.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using lw::test::Boxes;

// Runs the custom-fields panel against a demo customer and checks both what it shows and what it
// stores. Field definitions change in design mode: ToggleDesign starts it, fields are added,
// edited or removed, and a second ToggleDesign asks whether to keep the changes. Field values take
// another path, being written when the customer itself is saved. Answers to dialogs and message
// boxes have to be queued before the call that raises them. LoadCustomer builds a new customer and
// panel, so a check made after it sees stored data and not what the old editors held.
class CustomFieldsTest : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        FCustomerID = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'C-ALDER' AND PERSON_TYPE = 'C'"));
        FDialog = std::make_unique<QDialog>();
        FDialog->resize(500, 260);
        LoadCustomer();
    }
    // The dialog goes first because it owns the panel, and the panel works on the customer. The
    // base fixture is taken down last, after the objects that use its data.
    void TearDown() override
    {
        FDialog.reset();
        FCustomer.reset();
        MasterDataTest::TearDown();
    }
    void LoadCustomer()
    {
        // The old panel has to go before the customer it was given is replaced. On the first call
        // the pointer is null and delete does nothing. References to fields from the old panel
        // must not be used after this.
        delete FPanel;
        FCustomer = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDECustomer"));
        FCustomer->SetObjectID(FCustomerID);
        FPanel = new TCustomFields(FDialog.get());
        FPanel->setGeometry(0, 0, 480, 240);
        FPanel->SetObject(FCustomer.get());
    }
    // Gives each field as name and type letter, such as "Referred by/S", in panel order, so one
    // comparison covers names, types and order.
    QStringList Names()
    {
        QStringList names;
        for (TCustField& field : FPanel->Fields().Items())
            names << field.Name() + QLatin1Char('/') + field.Control->Type();
        return names;
    }
    // Returns -1 for an unknown name. Callers that turn the result into size_t need a field that
    // exists.
    int Index(const char* name)
    {
        const auto& items = FPanel->Fields().Items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Name() == QLatin1String(name))
                return int(i);
        return -1;
    }
    int Values(const char* field)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_CUSTOM_FIELD_VALUES v JOIN DE_CUSTOM_FIELDS f ON f.ID = v.CUSTOM_FIELD_ID"
                                     " WHERE f.FIELD_NAME = :N"),
                      {QString::fromLatin1(field)})
            .ToInt();
    }
    // The field dialog's answer: name and type, then OK.
    static void Answer(const char* name, const char* type)
    {
        // The script runs later and keeps bare pointers, so the arguments must outlive this call,
        // as string literals do.
        lw::test::Dialogs().Queue([name, type](QDialog& dialog) {
            Type(dialog, "edtName", QString::fromLatin1(name));
            Control<QComboBox>(dialog, "cbType")->setCurrentText(QString::fromLatin1(type));
            dialog.accept();
        });
    }
    // Ends design mode with the answer to "Save changes made with Custom Fields?".
    void EndDesign(int answer)
    {
        // The question comes up inside ToggleDesign, so its answer must already be waiting.
        Boxes().QueueAnswer(answer);
        FPanel->ToggleDesign();
    }
    // The cast is unchecked: use it for fields edited in a line edit, not for date fields.
    static QLineEdit* TextEditor(TCustField& field) { return static_cast<QLineEdit*>(field.Control->Editor()); }

    Variant FCustomerID;
    std::unique_ptr<QDialog> FDialog;
    std::unique_ptr<TEzAggregableObject> FCustomer;
    // Owned by the dialog as its child, so no smart pointer holds it.
    TCustomFields* FPanel = nullptr;
};

TEST_F(CustomFieldsTest, DesignChangesAreStoredOnYesAndDiscardedOnNo)
{
    EXPECT_EQ(Names(), (QStringList{"Customer since/D", "Referred by/S"}));
    EXPECT_EQ(TextEditor(FPanel->Fields().Items()[1])->text(), "Dana Whitcomb");
    const QString before = Digest();

    // No: the added field is gone and nothing was stored.
    FPanel->ToggleDesign();
    FPanel->SetClickPosition({300, 100});
    Answer("Loyalty tier", "String");
    FPanel->AddField();
    // The new field shows in the panel at once, before anything is stored.
    EXPECT_EQ(Names().size(), 3);
    EndDesign(mrNo);
    EXPECT_EQ(Names().size(), 2);
    EXPECT_EQ(Digest(), before);

    // Yes: added, renamed, retyped (every object's values go) and removed (its values go).
    FPanel->ToggleDesign();
    FPanel->SetClickPosition({300, 100});
    Answer("Loyalty tier", "String");
    FPanel->AddField();
    FPanel->Select(Index("Referred by"));
    // Two answers are needed: this one for the field dialog, the next for the question raised
    // because the type changes from text to number.
    Answer("Referral", "Number");
    Boxes().QueueAnswer(mrYes);   // the type change is confirmed
    FPanel->EditField();
    FPanel->Select(Index("Customer since"));
    Boxes().QueueAnswer(mrYes);
    FPanel->RemoveField();
    EXPECT_EQ(Boxes().Last().Text, "Are you sure want delete custom field 'Customer since' ?\r\nThis will affect any other forms where field is used!");
    EndDesign(mrYes);
    EXPECT_FALSE(FPanel->DesignMode());
    EXPECT_EQ(Names(), (QStringList{"Referral/N", "Loyalty tier/S"}));
    EXPECT_EQ(Joined(QStringLiteral("SELECT FIELD_NAME || '/' || FIELD_TYPE || '/' || TAB_ORDER FROM DE_CUSTOM_FIELDS"
                                    " WHERE CLASS_NAME = 'CDECustomer' ORDER BY ID"),
                     {}, QStringLiteral(";")),
              "Referral/N/0;Loyalty tier/S/1");
    EXPECT_EQ(Values("Referral"), 0);
    EXPECT_EQ(Values("Customer since"), 0);
    // Covers the whole table, so values left behind by the removed field would be counted too.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_CUSTOM_FIELD_VALUES")).ToInt(), 0);
}

TEST_F(CustomFieldsTest, AFailedDesignSaveStoresNothingAndStaysInDesignMode)
{
    // Set before the digest, so what is compared is the state the failed save started from.
    FailWrites("DE_CUSTOM_FIELDS");
    const QString before = Digest();
    FPanel->ToggleDesign();
    FPanel->SetClickPosition({40, 120});
    Answer("Loyalty tier", "Money");
    FPanel->AddField();
    EndDesign(mrYes);
    EXPECT_EQ(Boxes().Last().Text, "The test refuses the write.");
    // Staying in design mode keeps the unsaved changes on screen, so the user can try again.
    EXPECT_TRUE(FPanel->DesignMode());
    EXPECT_EQ(Digest(), before);
}

TEST_F(CustomFieldsTest, AValueIsSavedWithItsObjectAndAClearedValueRemovesItsRecord)
{
    TCustField& referral = FPanel->Fields().Items()[size_t(Index("Referred by"))];
    QLineEdit* edit = TextEditor(referral);
    edit->setText(QStringLiteral("Marcus"));
    // Qt sends textEdited for typing but not for setText, so the test sends it to make the change
    // count as the user's.
    emit edit->textEdited(edit->text());
    FCustomer->Save(0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FIELD_VALUE FROM DE_CUSTOM_FIELD_VALUES v JOIN DE_CUSTOM_FIELDS f ON f.ID = v.CUSTOM_FIELD_ID"
                                    " WHERE f.FIELD_NAME = 'Referred by'"))
                  .ToString(),
              "Marcus");
    // Still one record: the new text replaced the old value and was not added beside it.
    EXPECT_EQ(Values("Referred by"), 1);

    LoadCustomer();
    TCustField& again = FPanel->Fields().Items()[size_t(Index("Referred by"))];
    EXPECT_EQ(TextEditor(again)->text(), "Marcus");
    TextEditor(again)->clear();
    emit TextEditor(again)->textEdited(QString());
    FCustomer->Save(0);
    // Clearing a text removes the record; an empty value left in the table would still be counted
    // here.
    EXPECT_EQ(Values("Referred by"), 0);
    EXPECT_EQ(Values("Customer since"), 1);   // the other field's value stays
    LoadCustomer();
    EXPECT_TRUE(TextEditor(FPanel->Fields().Items()[size_t(Index("Referred by"))])->text().isEmpty());
}

TEST_F(CustomFieldsTest, AnEmptyDateFieldShowsTodayAndStoresNothingUntilADateIsChosen)
{
    // Removes the demo value first, so the field is loaded with nothing stored.
    Exec(QStringLiteral("DELETE FROM DE_CUSTOM_FIELD_VALUES WHERE CUSTOM_FIELD_ID IN"
                        " (SELECT ID FROM DE_CUSTOM_FIELDS WHERE FIELD_NAME = 'Customer since')"));
    LoadCustomer();
    auto* since = qobject_cast<lw::ui::DateEdit*>(FPanel->Fields().Items()[size_t(Index("Customer since"))].Control->Editor());
    ASSERT_NE(since, nullptr);
    EXPECT_EQ(since->date(), QDate::currentDate());
    EXPECT_FALSE(since->text().trimmed().isEmpty());
    // Counts values that are not null, so a record without a date would still pass as nothing
    // stored.
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM DE_CUSTOM_FIELD_VALUES v JOIN DE_CUSTOM_FIELDS f ON f.ID = v.CUSTOM_FIELD_ID"
                                          " WHERE f.FIELD_NAME = 'Customer since' AND v.FIELD_VALUE IS NOT NULL");
    FCustomer->Save(0);
    EXPECT_EQ(Scalar(stored).ToInt(), 0);   // today is only shown

    // Three days back differs from today, so the default date on display cannot pass for the
    // stored one after the reload.
    const QDate chosen = QDate::currentDate().addDays(-3);
    since->setDate(chosen);
    FCustomer->Save(0);
    EXPECT_EQ(Scalar(stored).ToInt(), 1);
    LoadCustomer();
    auto* again = qobject_cast<lw::ui::DateEdit*>(FPanel->Fields().Items()[size_t(Index("Customer since"))].Control->Editor());
    EXPECT_EQ(again->date(), chosen);
}

}  // namespace
