// The six list editors driven by their buttons against the demo database.
#include "MasterDataFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/core/EZDataProvider.h"
#include "shell/manage/Manage.h"
#include "support/core/TestDoubles.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using lw::test::Boxes;

// One editor: its window, class, table and the values of a valid new object.
struct Editor {
    // Window is the name Open looks up in the registry, and Class is used when a stored object is
    // opened.
    const char* Window;
    const char* Class;
    // Put into the SQL text by the tests, since a table name cannot be bound as a parameter. It is
    // also the table whose writes are refused in the failure test.
    const char* Table;
    const char* NewCaption;
    const char* EditCaption;
    // The object name of the active box differs between editors: cbxActive or StatusCheckBox.
    const char* ActiveBox;
    // The first pair matters most: its text is looked up in ValueColumn after a save, and its edit
    // is the one that TakenValue is typed into.
    QVector<std::pair<const char*, const char*>> Values;   // edit, text
    const char* ValueColumn;                                // holds the first value
    // False for countries and states, where the tests skip the check of COMPANY_ID.
    bool WritesCompany;
    const char* TakenValue;                                 // another row has it (case and blanks aside)
    const char* TakenMessage;
};

// The failure test picks entries 0, 2 and 5 by position, so a new editor belongs at the end. A
// taken value such as \" canada\" differs from the stored name in case and blanks, so a plain
// comparison would miss it.
const Editor Editors[] = {
    {"TfrmCountry", "CDECountry", "DE_COUNTRIES", "Add Country", "Edit Country", "cbxActive",
     {{"edtCountry", "Mexico"}}, "NAME", false, " canada", "Entered country name already exists!"},
    {"TfrmUOM", "CDEUom", "DE_UOMS", "Add unit of measure", "Edit unit of measure", "cbxActive",
     {{"edtCode", "KG"}, {"edtName", "Kilogram"}}, "CODE", true, "ea ", "This name already exists!"},
    {"TfrmCustomerClass", "CDECustomerClass", "DE_CUSTOMER_CLASSES", "New Customer Class", "Edit Customer Class",
     "StatusCheckBox", {{"CodeEdit", "GOV"}, {"DescriptionEdit", "Government"}}, "CODE", true, "ret",
     "Cannot Save.The \"Code\" is already exists.\r\nPlease specify a new \"Code\""},
    {"TfrmSalesTaxCode", "CDETaxCode", "DE_TAX_CODES", "New Sales Tax Code", "Edit Sales Tax Code", "StatusCheckBox",
     {{"CodeEdit", "VAT"}, {"DescriptionEdit", "Value added tax"}}, "CODE", true, "Tax",
     "Cannot Save.The \"Sales Tax Code\" is already exists.\r\nPlease specify a new \"Sales Tax Code\""},
    {"TfrmLocation", "CDELocation", "DE_LOCATIONS", "Add State/Province", "Edit State/Province", "cbxActive",
     {{"edtLocationCode", "AB"}, {"edtLocationName", "Alberta"}}, "LOCATION_CODE", false, "bc",
     "You \"State/Province Code\" must be unique."},
    {"TfrmShipVia", "CDEShipVia", "DE_SHIP_VIA", "New Ship Via", "Edit Ship Via", "cbxActive",
     {{"edtShippingCode", "AIR"}, {"edtShippingMethod", "Air freight"}}, "CODE", true, "gr",
     "You \"Shipping Code\" must be unique."},
};

class SimpleEditorsTest : public MasterDataTest {
protected:
    // Types the editor's valid values (a state goes to Canada).
    static void Fill(QDialog& dialog, const Editor& editor)
    {
        // Typed in the order given, which leaves the focus in the last edit and not in the first.
        for (const auto& [edit, text] : editor.Values)
            Type(dialog, edit, QString::fromLatin1(text));
        // Searched without Control because just the state editor has this combo, and its absence
        // in the others is no failure.
        if (auto* country = dialog.findChild<TEZComboBoxEx*>(QStringLiteral("cbCountry")))
            SetComboValue(country, 2);
    }
    int Rows(const Editor& editor) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(editor.Table))).ToInt(); }
};

TEST_F(SimpleEditorsTest, ANewObjectIsSavedWithItsValuesAndItsIdIsHandedBack)
{
    // The editors run one after the other on the same database copy, so rows saved by an earlier
    // pass are there in the later ones.
    for (const Editor& editor : Editors) {
        SCOPED_TRACE(editor.Window);
        // The caption and the box are copied out by the script, since the dialog cannot be asked
        // once Open has returned.
        QString caption;
        bool active = false;
        const Variant id = Open(editor.Window, editor.Class, Variant::Null(), [&](QDialog& dialog) {
            caption = dialog.windowTitle();
            active = Control<QCheckBox>(dialog, editor.ActiveBox)->isChecked();
            Fill(dialog, editor);
            Click(dialog, "btnOK");
        });
        EXPECT_EQ(caption, QString::fromLatin1(editor.NewCaption));
        EXPECT_TRUE(active);
        // The test stops here without a key, because the queries below look the new row up by it.
        ASSERT_FALSE(id.IsEmptyOrNull());
        const QString where = QStringLiteral(" FROM %1 WHERE ID = :Id").arg(QLatin1String(editor.Table));
        // The key handed back must lead to the row with the typed text, for example GOV in CODE
        // for the customer class.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT %1").arg(QLatin1String(editor.ValueColumn)) + where, {id}).ToString(),
                  QString::fromLatin1(editor.Values[0].second));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT STATUS") + where, {id}).ToInt(), 1);
        if (editor.WritesCompany) {
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COMPANY_ID") + where, {id}).ToInt(), 1);
        }
    }
    // The script chose no unit type, so 1 is the one the editor had preselected. The country below
    // was chosen by Fill, as value 2.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UOM_TYPE_ID FROM DE_UOMS WHERE CODE = 'KG'")).ToInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNTRY_ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'AB'")).ToInt(), 2);
    // Checked once after the loop: not one of the six saves may have shown a box.
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(SimpleEditorsTest, AStoredObjectOpensWithItsValuesAndSavesItsChanges)
{
    for (const Editor& editor : Editors) {
        SCOPED_TRACE(editor.Window);
        // The last row: deactivating the first country would hide the first state's country.
        const Variant id = Scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(QLatin1String(editor.Table)));
        QString caption, shown;
        Open(editor.Window, editor.Class, id, [&](QDialog& dialog) {
            caption = dialog.windowTitle();
            shown = Text(dialog, editor.Values[0].first);
            // Unticking the active box is the single change made, so STATUS has to go to 0 while
            // the other values stay as they were.
            Check(dialog, editor.ActiveBox, false);
            Click(dialog, "btnOK");
        });
        EXPECT_EQ(caption, QString::fromLatin1(editor.EditCaption));
        const QString where = QStringLiteral(" FROM %1 WHERE ID = :Id").arg(QLatin1String(editor.Table));
        // The text was not typed over, so the stored value read after the save must equal what the
        // editor showed when it opened.
        EXPECT_EQ(shown, Scalar(QStringLiteral("SELECT %1").arg(QLatin1String(editor.ValueColumn)) + where, {id}).ToString());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT STATUS") + where, {id}).ToInt(), 0);
    }
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(SimpleEditorsTest, EachEmptyValueIsRefusedWithItsMessageAtItsEdit)
{
    // PickCountry is needed for the state editor, which asks for the country before it looks at
    // code and name. Focus names the control that must hold the focus after the refusal.
    struct Case {
        const char* Window;
        const char* Class;
        QVector<std::pair<const char*, const char*>> Values;
        bool PickCountry;
        const char* Message;
        const char* Focus;
    };
    // Blank-only texts are tried where the editor trims before its check; ship-via cases use empty
    // texts because blanks pass there. An empty unit name sends the focus to edtCode, not to
    // edtName.
    const Case cases[] = {
        {"TfrmCountry", "CDECountry", {{"edtCountry", "  "}}, false, "You must specify a country name or press Cancel", "edtCountry"},
        {"TfrmUOM", "CDEUom", {{"edtCode", " "}, {"edtName", "Kilogram"}}, false, "Unit code can not be blank!", "edtCode"},
        {"TfrmUOM", "CDEUom", {{"edtCode", "KG"}, {"edtName", ""}}, false, "Unit name can not be blank!", "edtCode"},
        {"TfrmCustomerClass", "CDECustomerClass", {{"CodeEdit", "  "}, {"DescriptionEdit", "x"}}, false,
         "Cannot Save.The \"Code\" cannot be blank.\r\n Please specify a \"Code\"", "CodeEdit"},
        {"TfrmCustomerClass", "CDECustomerClass", {{"CodeEdit", "X"}, {"DescriptionEdit", " "}}, false,
         "Cannot Save.The \"Description\" cannot be blank.\r\n Please specify a \"Description\"", "DescriptionEdit"},
        {"TfrmSalesTaxCode", "CDETaxCode", {{"CodeEdit", ""}, {"DescriptionEdit", "x"}}, false,
         "Cannot Save.The \"Sales Tax Code\" cannot be blank.\r\n Please specify a \"Sales Tax Code\"", "CodeEdit"},
        {"TfrmSalesTaxCode", "CDETaxCode", {{"CodeEdit", "X"}, {"DescriptionEdit", ""}}, false,
         "Cannot Save.The \"Description\" cannot be blank.\r\n Please specify a \"Description\"", "DescriptionEdit"},
        {"TfrmLocation", "CDELocation", {{"edtLocationCode", "AB"}, {"edtLocationName", "Alberta"}}, false,
         "You should select \"Country\".", "cbCountry"},
        {"TfrmLocation", "CDELocation", {{"edtLocationCode", ""}, {"edtLocationName", "Alberta"}}, true,
         "You should fill \"State/Province Code\".", "edtLocationCode"},
        {"TfrmLocation", "CDELocation", {{"edtLocationCode", "AB"}, {"edtLocationName", ""}}, true,
         "You should fill \"State/Province Name\".", "edtLocationName"},
        {"TfrmShipVia", "CDEShipVia", {{"edtShippingCode", ""}, {"edtShippingMethod", "Air"}}, false,
         "You should fill \"Shipping Code\".", "edtShippingCode"},
        {"TfrmShipVia", "CDEShipVia", {{"edtShippingCode", "AIR"}, {"edtShippingMethod", ""}}, false,
         "You should fill \"Shipping Method\".", "edtShippingMethod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        // The counter runs on through the test, so each case compares with its value before the
        // dialog opened.
        const int beeps = lw::test::Beeps();
        QString focus;
        const Variant id = Open(c.Window, c.Class, Variant::Null(), [&](QDialog& dialog) {
            for (const auto& [edit, text] : c.Values)
                Type(dialog, edit, QString::fromLatin1(text));
            if (c.PickCountry)
                SetComboValue(Control<TEZComboBoxEx>(dialog, "cbCountry"), 1);
            Click(dialog, "btnOK");
            // Read between the refusal and Cancel, since pressing another button and closing the
            // dialog would lose the state to be checked.
            focus = Focused(dialog);
            Click(dialog, "btnCancel");
        });
        EXPECT_TRUE(id.IsNull());
        EXPECT_EQ(Boxes().Last().Title, "Warning");
        EXPECT_EQ(Boxes().Last().Text, QString::fromLatin1(c.Message));
        EXPECT_EQ(focus, QString::fromLatin1(c.Focus));
        // The click style with a modal-result reset beeps before its box.
        const bool beeps_ = QLatin1String(c.Window) == QLatin1String("TfrmLocation") || QLatin1String(c.Window) == QLatin1String("TfrmShipVia");
        EXPECT_EQ(lw::test::Beeps() - beeps, beeps_ ? 1 : 0);
    }
    // Two of the refused states were typed with this name, one without a country and one without a
    // code; neither may have left a row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_LOCATIONS WHERE NAME = 'Alberta'")).ToInt(), 0);
}

TEST_F(SimpleEditorsTest, AValueAnotherRowHasIsRefusedAndCancelWritesNothing)
{
    for (const Editor& editor : Editors) {
        SCOPED_TRACE(editor.Window);
        const int before = Rows(editor);
        const Variant id = Open(editor.Window, editor.Class, Variant::Null(), [&](QDialog& dialog) {
            Fill(dialog, editor);
            // Typed over the valid first value, so the rest of the object is in order and the
            // duplicate is the sole reason for a refusal.
            Type(dialog, editor.Values[0].first, QString::fromLatin1(editor.TakenValue));
            Click(dialog, "btnOK");
            // The refusal must leave the dialog open, or the Cancel that follows would not be what
            // closes it.
            EXPECT_TRUE(dialog.isVisible());
            Click(dialog, "btnCancel");
        });
        EXPECT_TRUE(id.IsNull());
        EXPECT_EQ(Boxes().Last().Text, QString::fromLatin1(editor.TakenMessage));
        // The count covers both steps: neither the refused OK nor the Cancel may have written a
        // row.
        EXPECT_EQ(Rows(editor), before);
    }
}

TEST_F(SimpleEditorsTest, BlankOnlyCodesPassWhereTextsAreSavedAsTyped)
{
    const Variant id = Open("TfrmShipVia", "CDEShipVia", Variant::Null(), [&](QDialog& dialog) {
        Type(dialog, "edtShippingCode", QStringLiteral("  "));
        Type(dialog, "edtShippingMethod", QStringLiteral(" Barge "));
        Click(dialog, "btnOK");
    });
    // The two blanks typed as the code count as filled in and are stored unchanged, as are the
    // blanks around Barge. The bar in the query makes them visible in the comparison.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CODE || '|' || DESCRIPTION FROM DE_SHIP_VIA WHERE ID = :Id"), {id}).ToString(), "  | Barge ");
    // A unit's texts are saved trimmed.
    const Variant unit = Open("TfrmUOM", "CDEUom", Variant::Null(), [&](QDialog& dialog) {
        Type(dialog, "edtCode", QStringLiteral(" KG "));
        Type(dialog, "edtName", QStringLiteral(" Kilogram"));
        Click(dialog, "btnOK");
    });
    // The same kind of input in the unit editor: \" KG \" is stored as KG and \" Kilogram\" as
    // Kilogram.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CODE || '|' || NAME FROM DE_UOMS WHERE ID = :Id"), {unit}).ToString(), "KG|Kilogram");
}

TEST_F(SimpleEditorsTest, ADatabaseErrorRollsBackAndKeepsTheDialogOpenInEveryCloseStyle)
{
    struct Case {
        // Refers to an entry of the Editors table, which outlives the cases.
        const Editor& Which;
        const char* Title;   // the box shown; none: the application's handler got the error
    };
    // Three ways of reporting the same failure: the country editor shows an Error box, the
    // customer class editor a Warning box, and the ship-via editor lets the exception go to the
    // application's handler.
    const Case cases[] = {{Editors[0], "Error"}, {Editors[2], "Warning"}, {Editors[5], nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Which.Window);
        // The refusal is not lifted again in this test. Each case has its own table, so it does
        // not disturb the next one.
        FailWrites(c.Which.Table);
        const int before = Rows(c.Which);
        // Taken before the dialog opens, so the check at the end can ask for exactly one new
        // error.
        const int errors = Errors().size();
        QString kept;
        bool open = false;
        const Variant id = Open(c.Which.Window, c.Which.Class, Variant::Null(), [&](QDialog& dialog) {
            Fill(dialog, c.Which);
            Click(dialog, "btnOK");
            // Read into locals right after the failed save, because Cancel closes the dialog
            // before the checks below run.
            open = dialog.isVisible();
            kept = Text(dialog, c.Which.Values[0].first);
            // The dialog stays open for another try, so a transaction left running here would
            // reach into that next save.
            EXPECT_FALSE(Manage().DataProvider()->InTransaction());
            Click(dialog, "btnCancel");
        });
        EXPECT_TRUE(open);
        EXPECT_TRUE(id.IsNull());
        // The user's input must survive the failure, for example Mexico still standing in the
        // country edit.
        EXPECT_EQ(kept, QString::fromLatin1(c.Which.Values[0].second));
        EXPECT_EQ(Rows(c.Which), before);
        if (c.Title) {
            EXPECT_EQ(Boxes().Last().Title, QString::fromLatin1(c.Title));
            EXPECT_TRUE(Boxes().Last().Text.contains(QLatin1String("The test refuses the write.")));
        } else {
            // Stops the test when no error arrived, since last() needs a list that is not empty.
            ASSERT_EQ(Errors().size(), errors + 1);
            EXPECT_TRUE(Errors().last().contains(QLatin1String("The test refuses the write.")));
        }
    }
}

TEST_F(SimpleEditorsTest, ARetryAfterAFailedSaveInsertsOnce)
{
    FailWrites("DE_COUNTRIES");
    const Variant id = Open("TfrmCountry", "CDECountry", Variant::Null(), [&](QDialog& dialog) {
        Type(dialog, "edtCountry", QStringLiteral("Mexico"));
        Click(dialog, "btnOK");
        // The failed save puts the focus back into the name, selected.
        EXPECT_EQ(Focused(dialog), "edtCountry");
        // With the old text selected, the next key typed would replace it.
        EXPECT_EQ(Control<QLineEdit>(dialog, "edtCountry")->selectedText(), "Mexico");
        // Lifted while the dialog is still open. Updates stay refused, so the second OK can
        // succeed only as an insert, as for an object that was not stored yet.
        AllowWrites("DE_COUNTRIES", "INSERT");
        Click(dialog, "btnOK");
    });
    ASSERT_FALSE(id.IsEmptyOrNull());
    // Exactly one row: the failed attempt must have left nothing behind, and the retry must not
    // insert twice.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_COUNTRIES WHERE NAME = 'Mexico'")).ToInt(), 1);
}

TEST_F(SimpleEditorsTest, AStateOfADeactivatedCountryShowsNoCountryUntilOneIsChosen)
{
    // Done before the editor opens, so that the country is already inactive when the combo is
    // filled.
    Exec(QStringLiteral("UPDATE DE_COUNTRIES SET STATUS = 0 WHERE ID = 2"));
    const Variant quebec = Scalar(QStringLiteral("SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = 'QC'"));
    Open("TfrmLocation", "CDELocation", quebec, [&](QDialog& dialog) {
        auto* country = Control<TEZComboBoxEx>(dialog, "cbCountry");
        // The state still refers to country 2, but an inactive country is not offered, so the
        // combo has no value to show.
        EXPECT_TRUE(GetComboValue(country).IsNull());
        // Saving without a choice is refused, so the state cannot silently lose its country.
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "You should select \"Country\".");
        SetComboValue(country, 1);
        Click(dialog, "btnOK");
    });
    // The country chosen in the second try, value 1, has replaced the deactivated one in the
    // stored row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNTRY_ID FROM DE_LOCATIONS WHERE ID = :Id"), {quebec}).ToInt(), 1);
}

TEST_F(SimpleEditorsTest, ATaxableCodeStoresTrueAndItsEditIsLogged)
{
    // The log may already hold entries, so one more than this count is expected after the save.
    const int entries = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_EVENT_LOG")).ToInt();
    const Variant id = Open("TfrmSalesTaxCode", "CDETaxCode", Variant::Null(), [&](QDialog& dialog) {
        Type(dialog, "CodeEdit", QStringLiteral("VAT"));
        Type(dialog, "DescriptionEdit", QStringLiteral("Value added"));
        Check(dialog, "IsTaxableCheckBox", true);
        // The history button must be usable even though the code has not been saved yet.
        EXPECT_TRUE(Control<QWidget>(dialog, "EditHistoryButton")->isEnabled());
        Click(dialog, "btnOK");
    });
    // Compared as a Variant with true and not by its text or number, so the stored value must read
    // back as equal to a boolean.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IS_TAXABLE FROM DE_TAX_CODES WHERE ID = :Id"), {id}), Variant(true));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_EVENT_LOG")).ToInt(), entries + 1);
}

TEST_F(SimpleEditorsTest, ANewUnitPreselectsTheFirstType)
{
    Open("TfrmUOM", "CDEUom", Variant::Null(), [&](QDialog& dialog) {
        // Read before anything is typed, so the value 1 comes from the editor itself. A user who
        // leaves the type alone saves the unit with it.
        EXPECT_EQ(GetComboValue(Control<TEZComboBoxEx>(dialog, "cbType")).ToInt(), 1);
        Click(dialog, "btnCancel");
    });
}

}  // namespace
