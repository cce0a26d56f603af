// The manager's EditObject reaches every editor of this library, with its owner, and
// hands back what the editor answered.
#include "MasterDataFixture.h"

#include "shell/manage/Manage.h"
#include "shell/main/frmMain.h"
#include "support/ui/WidgetTestDoubles.h"

namespace {

TEST_F(MasterDataTest, EditObjectOpensTheEditorOfEachClassWithItsOwner)
{
    // OwnedByMain tells which parent the dialog must have: the main window when true, none when
    // false.
    struct Case {
        const char* Class;
        const char* Editor;
        bool OwnedByMain;
    };
    const Case cases[] = {
        {"CDECountry", "TfrmCountry", false},         {"CDEUom", "TfrmUOM", false},
        {"CDECustomerClass", "TfrmCustomerClass", false}, {"CDETaxCode", "TfrmSalesTaxCode", false},
        {"CDELocation", "TfrmLocation", true},        {"CDEShipVia", "TfrmShipVia", true},
        {"CDETerms", "TfrmTerms", true},              {"CDETaxJurisdiction", "TfrmTaxJuris", true},
        {"CAEAccount", "TfrmAccount", false},         {"CAEAccountInfo", "TfrmAccount", false},
    };
    for (const Case& c : cases) {
        // A marker that is neither null nor the main window, so the owner check fails for both
        // kinds of case if the script did not run. It is compared and not dereferenced.
        QWidget* owner = reinterpret_cast<QWidget*>(1);
        // Queued before EditObject is called, because that call does not return until the dialog
        // is closed.
        lw::test::Dialogs().Queue([&](QDialog& dialog) {
            owner = dialog.parentWidget();
            dialog.reject();
        });
        // Starts at 7 so that a Null afterwards proves that EditObject wrote the answer of the
        // rejected dialog.
        Variant result = 7;
        Manage().EditObject(QString::fromLatin1(c.Class), nullptr, result);
        EXPECT_TRUE(result.IsNull()) << c.Class;
        // An assertion that stops the test, since back() on an empty list is undefined.
        ASSERT_FALSE(lw::test::Dialogs().Shown().empty());
        EXPECT_EQ(lw::test::Dialogs().Shown().back().ClassName, QString::fromLatin1(c.Editor)) << c.Class;
        EXPECT_EQ(owner, c.OwnedByMain ? static_cast<QWidget*>(Main()) : nullptr) << c.Class;
    }
    // A saved object's id comes back.
    lw::test::Dialogs().Queue([](QDialog& dialog) {
        Type(dialog, "edtShippingCode", QStringLiteral("SEA"));
        Type(dialog, "edtShippingMethod", QStringLiteral("Sea freight"));
        Click(dialog, "btnOK");
    });
    Variant result;
    Manage().EditObject(QStringLiteral("CDEShipVia"), nullptr, result);
    // The row is looked up by its code, so the returned id must be the key of the row just
    // inserted.
    EXPECT_EQ(result, Scalar(QStringLiteral("SELECT ID FROM DE_SHIP_VIA WHERE CODE = 'SEA'")));
}

}  // namespace
