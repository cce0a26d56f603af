// The company editor and its logo editor, through the manager on the demo database.
#include "MasterDataFixture.h"

#include "masterdata/company/frmCompany.h"
#include "masterdata/company/frmImageEditor.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/settings/EzRegistry.h"
#include "shell/manage/Manage.h"
#include "support/db/TestDatabase.h"
#include "support/core/Assertions.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>

namespace {

using lw::test::Boxes;

// Drives the company editor and the logo editor as a user would and then reads the demo database
// and the server registry to see what was stored. The tests that open the company editor go
// through Edit, which queues a script for the dialog, has the manager open the editor and hands
// back the id it reports. A script types and clicks while the dialog is open and has to close it,
// with OK or Cancel, for Edit to return. Failure tests compare a digest taken before the click
// with one taken after it. Company settings live under this key, one subkey per company name, so a
// rename has to move them.
const QString Companies = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\");

class CompanyEditorTest : public MasterDataTest {
protected:
    // Finds a state's row id by its code, because the state combos are set by id and ids may
    // differ between databases.
    Variant State(const char* code)
    {
        return Scalar(QStringLiteral("SELECT ID FROM DE_LOCATIONS WHERE LOCATION_CODE = :C"), {QString::fromLatin1(code)});
    }
    // Fills in enough for a new company to pass the checks. The countries are left alone since the
    // editor preselects them, and e-mail may stay empty. The two states differ, so a mix-up of the
    // billing and shipping addresses would show.
    void FillNew(QDialog& dialog, const QString& name)
    {
        Type(dialog, "edtName", name);
        Type(dialog, "edtBillAddress", QStringLiteral("1 River Rd"));
        Type(dialog, "edtBillCity", QStringLiteral("Bend"));
        SetComboValue(Control<TEZComboBoxEx>(dialog, "cbBillState"), State("OR"));
        SetComboValue(Control<TEZComboBoxEx>(dialog, "cbShipState"), State("WA"));
    }
    // Runs the company editor as the manager opens it (row id Null: a new company).
    Variant Edit(const Variant& id, Script script)
    {
        // Stays empty for a new company, so the manager gets a null row and opens the editor in
        // its add mode.
        std::unique_ptr<TEzAggregableObject> row;
        if (!id.IsEmptyOrNull()) {
            row = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDECompany"));
            row->SetObjectID(id);
        }
        // Has to be queued before EditObject, which opens the dialog and comes back after it has
        // closed.
        lw::test::Dialogs().Queue(std::move(script));
        Variant result;
        Manage().EditObject(QStringLiteral("CDECompany"), row.get(), result);
        return result;
    }
    // Takes a path relative to the companies key, starting with the company's name, for example
    // "Harbor Lane Bend\Generators\Customer Code".
    bool KeyExists(const QString& path)
    {
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        return registry.KeyExists(Companies + path);
    }
};

TEST_F(CompanyEditorTest, ANewCompanySavesWithItsAddressesRootItemsAndSettings)
{
    const Variant id = Edit(Variant::Null(), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add Company");
        EXPECT_EQ(Control<QComboBox>(dialog, "cbBillCountry")->currentText(), "United States");
        EXPECT_EQ(Control<QComboBox>(dialog, "cbShipCountry")->currentText(), "United States");
        // The blanks around the name are deliberate: the stored name, the root items and the
        // registry keys below are all expected without them.
        FillNew(dialog, QStringLiteral(" Harbor Lane Bend "));
        Click(dialog, "btnOK");
    });
    // Stops here if no id came back, as the queries below bind it.
    ASSERT_FALSE(id.IsEmptyOrNull());
    EXPECT_TRUE(Boxes().Shown().empty());
    // Inner joins are used on purpose: if either address or its state were missing, no row would
    // come back and the comparison would fail.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT c.NAME || '|' || c.STATUS || '|' || b.ADDRESS_LINE || '|' || b.CITY || '|' || bl.LOCATION_CODE"
                                    " || '|' || sl.LOCATION_CODE FROM COMPANY c JOIN DE_ADDRESSES b ON b.ID = c.BILL_ADDRESS_ID"
                                    " JOIN DE_LOCATIONS bl ON bl.ID = b.LOCATION_ID JOIN DE_ADDRESSES s ON s.ID = c.SHIP_ADDRESS_ID"
                                    " JOIN DE_LOCATIONS sl ON sl.ID = s.LOCATION_ID WHERE c.ID = :Id"),
                     {id})
                  .ToString(),
              "Harbor Lane Bend|1|1 River Rd|Bend|OR|WA");
    // Ordering by id also fixes the order of creation: the branch inventory item comes first with
    // flag 1, the approved inventory item second with flag 0.
    EXPECT_EQ(Joined(QStringLiteral("SELECT i.NUMBER || '/' || i.DESCRIPTION || '/' || b.IS_BRANCH_INV || '/' || i.CLASS_NAME"
                                    " FROM DE_BRANCH_ITEMS b JOIN DE_ITEMS i ON i.ID = b.ITEM_ID WHERE b.COMPANY_ID = :Id ORDER BY b.ID"),
                     {id}, QStringLiteral(";")),
              "BI:Harbor Lane Bend/Branch Inventory for: Harbor Lane Bend/1/CDEBranchItem;"
              "AI:Harbor Lane Bend/Approved Inventory for: Harbor Lane Bend/0/CDEBranchItem");
    EXPECT_TRUE(KeyExists(QStringLiteral("Harbor Lane Bend\\Generators\\Customer Code")));
    EXPECT_TRUE(KeyExists(QStringLiteral("Harbor Lane Bend\\DefaultAccount\\Accounts Receivable")));
    // Compares two counts instead of a fixed number, so the check holds however many logo reports
    // the demo data has. A new company gets one shown entry for each of them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_COMPANY_LOGOS WHERE COMPANY_ID = :Id AND IS_SHOWED = 1"), {id}),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM RPT_DEFINITIONS WHERE IS_LOGOTYPE = 1")));
}

// The new company's settings fail the first time they are made.
class FailingCompanySaveTest : public CompanyEditorTest {
protected:
    // Set in the constructor because googletest calls SetUp after construction, so the hook is in
    // place by then.
    FailingCompanySaveTest()
    {
        FExtraProcedures = [](lw::db::ProcCatalog& catalog) {
            // The 1 names the first call, so the first OK fails and the second goes through with
            // the same dialog and values.
            lw::test::FailAtCall(catalog, QStringLiteral("de_company_generate_defaults"), 1);
        };
    }
};

TEST_F(FailingCompanySaveTest, AFailureInTheSaveLeavesEverythingAsItWasAndTheDialogOpen)
{
    QString before;
    const Variant id = Edit(Variant::Null(), [&](QDialog& dialog) {
        // Taken inside the script, just before the form is filled, so the comparison covers what
        // the failed save did.
        before = Digest();
        FillNew(dialog, QStringLiteral("Harbor Lane Bend"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "de_company_generate_defaults: failed on purpose");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);   // still open
        // The settings are made as part of the save, so their failure has to undo the company,
        // address and item rows as well.
        EXPECT_EQ(Digest(), before);
        // The retry saves once: one company and one pair of root items.
        Click(dialog, "btnOK");
    });
    ASSERT_FALSE(id.IsEmptyOrNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE NAME = 'Harbor Lane Bend'")).ToInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_BRANCH_ITEMS WHERE COMPANY_ID = :Id"), {id}).ToInt(), 2);
}

TEST_F(CompanyEditorTest, ARenameMovesTheSettingsSoNumberingStillWorks)
{
    // Row 1 is the demo company whose name, settings and customer numbers the checks below rely
    // on.
    Edit(1, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Company");
        EXPECT_EQ(Text(dialog, "edtName"), "Harbor Lane Consulting");
        // The combo's text begins with the state code, so two characters are enough to identify
        // the choice.
        EXPECT_EQ(Control<TEZComboBoxEx>(dialog, "cbBillState")->currentText().left(2), "OR");
        Type(dialog, "edtName", QStringLiteral("Harbor Lane Partners"));
        Click(dialog, "btnOK");
    });
    EXPECT_TRUE(Boxes().Shown().empty());
    // The old key must be gone, which tells a move from a copy.
    EXPECT_FALSE(KeyExists(QStringLiteral("Harbor Lane Consulting")));
    EXPECT_TRUE(KeyExists(QStringLiteral("Harbor Lane Partners\\Generators\\Customer Code")));
    EXPECT_TRUE(KeyExists(QStringLiteral("Harbor Lane Partners\\DefaultAccount\\Accounts Receivable")));
    int number = 0;
    QString text;
    // Numbering finds its generator through the company's name. Had the settings stayed under the
    // old name, the count could not go on at 10, written as "C-0010".
    Manage().NextNumber(QStringLiteral("CDECustomer"), number, text);
    EXPECT_EQ(number, 10);
    EXPECT_EQ(text, "C-0010");
}

TEST_F(CompanyEditorTest, ARenameOntoAnExistingKeyChangesNothingAndSaysWhy)
{
    {
        // The inner block ends this registry object before the digest is taken, and the new key
        // thus belongs to the state the failed rename must keep.
        TEzRegistry registry(Manage().DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        ASSERT_TRUE(registry.OpenKey(Companies + QStringLiteral("Old Harbor"), true));
    }
    const QString before = Digest();
    Edit(1, [&](QDialog& dialog) {
        Type(dialog, "edtName", QStringLiteral("Old Harbor"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "A registry key named 'Old Harbor' already exists there.");
        EXPECT_EQ(Digest(), before);
        // The refused rename leaves the dialog open, so the script has to cancel it for Edit to
        // return.
        Click(dialog, "btnCancel");
    });
    // The name in the table and the settings key must agree, so a refused move has to keep the old
    // name too.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = 1")).ToString(), "Harbor Lane Consulting");
    EXPECT_TRUE(KeyExists(QStringLiteral("Harbor Lane Consulting\\Generators\\Customer Code")));
}

TEST_F(CompanyEditorTest, ACompanyRefusesItselfOrOneBelowItAsParentAndChecksItsValues)
{
    Edit(1, [&](QDialog& dialog) {
        auto* parent = Control<TEZComboBoxEx>(dialog, "cbParent");
        // 1 is the company being edited and 2 is one below it; taking either as parent would close
        // a loop in the company tree.
        for (int chosen : {1, 2}) {
            // The refusal comes as soon as the value is set, without OK, and empties the combo
            // again.
            SetComboValue(parent, chosen);
            EXPECT_EQ(Boxes().Last().Text, "You cannot choose this Company");
            EXPECT_TRUE(GetComboValue(parent).IsEmptyOrNull());
        }
        Type(dialog, "edtName", QStringLiteral("  "));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "Company name can't be blank!");
        // Another demo company already has this name. The dialog is still open after the blank
        // name was refused, so the same script can go on.
        Type(dialog, "edtName", QStringLiteral("Harbor Lane Seattle"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Boxes().Last().Text, "Company name must be unique");
        Click(dialog, "btnCancel");
    });
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT PARENT_COMPANY_ID FROM COMPANY WHERE ID = 1")).IsNull());
}

TEST_F(CompanyEditorTest, AMissingLogoEntryIsAddedOncePerReport)
{
    // Two of the new reports carry a logo and one does not; 'Plain List' must not get an entry.
    Exec(QStringLiteral("INSERT INTO RPT_DEFINITIONS (NAME, CAPTION, IS_LOGOTYPE) VALUES ('Invoice Form', 'Invoice', 1),"
                        " ('Statement Form', 'Statement', 1), ('Plain List', 'Plain', 0)"));
    // Counted after the insert, so it covers the demo reports and the two new ones.
    const int reports = Scalar(QStringLiteral("SELECT COUNT(*) FROM RPT_DEFINITIONS WHERE IS_LOGOTYPE = 1")).ToInt();
    // One report's entry is there (not shown), the other's is missing.
    Exec(QStringLiteral("DELETE FROM DE_COMPANY_LOGOS WHERE COMPANY_ID = 1"));
    Exec(QStringLiteral("INSERT INTO DE_COMPANY_LOGOS (COMPANY_ID, REPORT_ID, IS_SHOWED) SELECT 1, ID, 0 FROM RPT_DEFINITIONS"
                        " WHERE NAME = 'Invoice Form'"));
    // The second run finds nothing missing and must add nothing; a save that added entries blindly
    // would double them here.
    for (int run = 0; run < 2; ++run)
        Edit(1, [&](QDialog& dialog) { Click(dialog, "btnOK"); });
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_COMPANY_LOGOS WHERE COMPANY_ID = 1")).ToInt(), reports);
    // Every missing entry is added shown; the one that was there stays hidden.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_COMPANY_LOGOS WHERE COMPANY_ID = 1 AND IS_SHOWED = 1")).ToInt(), reports - 1);
}

TEST_F(CompanyEditorTest, TheLogoEditorFitsReadsByExtensionAndCancelKeepsTheLogo)
{
    QTemporaryDir dir;
    // Twice as wide as the 205 by 65 logo area, so it is halved: 410 becomes 205 and 65 becomes
    // 32.5, rounded to 33.
    QImage wide(410, 65, QImage::Format_RGB32);
    wide.fill(Qt::darkBlue);
    // The upper-case extension shows that the choice of reader ignores case.
    const QString jpeg = dir.filePath(QStringLiteral("LOGO.JPG"));
    ASSERT_TRUE(wide.save(jpeg, "JPEG"));
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QString bitmap = dir.filePath(QStringLiteral("small.bmp"));
    ASSERT_TRUE(small.save(bitmap, "BMP"));

    TfrmImageEditor editor(nullptr);
    editor.LoadFile(jpeg);
    EXPECT_EQ(editor.Picture().size(), QSize(205, 33));
    editor.LoadFile(bitmap);
    EXPECT_EQ(editor.Picture().size(), QSize(100, 50));
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    // This is a valid picture, so the refusal comes from the extension and not from the contents.
    // The picture loaded before must stay.
    ASSERT_TRUE(small.save(png, "PNG"));
    EXPECT_EQ(lw::test::RaisedText([&] { editor.LoadFile(png); }), "Unknown picture file extension (.png)");
    EXPECT_EQ(editor.Picture().size(), QSize(100, 50));
    editor.LoadFile(dir.filePath(QStringLiteral("icon.ico")));   // recognised, reads nothing
    EXPECT_EQ(editor.Picture().size(), QSize(100, 50));

    // In the company editor: Cancel in the logo editor keeps the company's logo.
    Edit(1, [&](QDialog& dialog) {
        auto& company = static_cast<TfrmCompany&>(dialog);
        const QImage before = company.Logo();
        EXPECT_EQ(before.size(), QSize(205, 65));
        // Queued from within the outer script, since the click on the logo button opens the second
        // dialog and returns after it has closed.
        lw::test::Dialogs().Queue([&](QDialog& logo) {
            static_cast<TfrmImageEditor&>(logo).LoadFile(jpeg);
            logo.reject();
        });
        Click(dialog, "btnLogo");
        // QImage compares contents, so this would notice a changed picture even if its size were
        // the same.
        EXPECT_EQ(company.Logo(), before);
        Click(dialog, "btnCancel");
    });
}

}  // namespace
