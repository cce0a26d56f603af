// The advanced search window through the manager, on the demo database and its class
// package "Ledgerwick".
#include "MasterDataFixture.h"

#include "masterdata/lists/frmAdvancedSearch.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyValue.h"
#include "platform/registry/Registry.h"
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "support/core/TestDoubles.h"

#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using lw::test::Boxes;

// Opens the search window through the manager and compares what its combos hold with direct
// queries on the class tables. Show does the opening and looks the window up again among the main
// form's MDI children, so both tests work on the real child window. Items and UserFields bring the
// two sides into the same form, a list of strings. The second test changes the package setting and
// the class rows before it calls Show, because the class list is checked as it stands once the
// window is open.
class AdvancedSearchTest : public MasterDataTest {
protected:
    TfrmAdvancedSearch* Show()
    {
        Manage().ShowAdvancedSearch();
        return qobject_cast<TfrmAdvancedSearch*>(Main()->FindMDIChild(QStringLiteral("frmAdvancedSearch")));
    }
    static QStringList Items(TEZComboBoxEx* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // Scalar yields one value, so the names are fetched one query at a time by OFFSET. The ORDER
    // BY keeps the offsets stable between queries; without it a name could come twice and another
    // be missed. The final sort puts the list in QStringList order, whatever collation the
    // database uses.
    QStringList UserFields(const char* className)
    {
        QStringList names;
        const int count = Scalar(QStringLiteral("SELECT COUNT(*) FROM V_AE_BS_CLASS_FIELDS f JOIN AE_BS_CLASSES c ON c.ID = f.CLASS_ID"
                                                " WHERE c.NAME = :Name AND f.SYSTEM = 0"),
                                 {QString::fromLatin1(className)})
                              .ToInt();
        for (int i = 0; i < count; ++i)
            names << Scalar(QStringLiteral("SELECT f.NAME FROM V_AE_BS_CLASS_FIELDS f JOIN AE_BS_CLASSES c ON c.ID = f.CLASS_ID"
                                           " WHERE c.NAME = :Name AND f.SYSTEM = 0 ORDER BY f.NAME LIMIT 1 OFFSET %1")
                                .arg(i),
                            {QString::fromLatin1(className)})
                         .ToString();
        names.sort();
        return names;
    }
    Variant ClassID(const char* name)
    {
        return Scalar(QStringLiteral("SELECT ID FROM AE_BS_CLASSES WHERE NAME = :Name"), {QString::fromLatin1(name)});
    }
};

TEST_F(AdvancedSearchTest, TheWindowOffersThePackagesClassesAndTheChosenClassesOwnFields)
{
    // Counted before the first Show, so that two calls must add exactly one subwindow.
    const qsizetype children = Main()->MdiArea()->subWindowList().size();
    TfrmAdvancedSearch* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Advanced Search");
    EXPECT_EQ(Show(), window);   // a second call fronts the first
    EXPECT_EQ(Main()->MdiArea()->subWindowList().size(), children + 1);

    EXPECT_EQ(window->cbObjectList->count(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_BS_CLASSES c JOIN AE_BS_PACKAGES p ON p.ID = c.PACKAGE_ID"
                                    " WHERE p.NAME = 'Ledgerwick'"))
                  .ToInt());
    EXPECT_TRUE(Items(window->cbObjectList).contains("Customer"));
    EXPECT_EQ(window->cbCondition->currentText(), "Contains");
    EXPECT_EQ(window->cbCondition->count(), 9);

    for (const char* className : {"CDECustomer", "CAEAccount"}) {
        SetComboValue(window->cbObjectList, ClassID(className));
        QStringList shown = Items(window->cbFieldList);
        EXPECT_EQ(window->cbFieldList->currentIndex(), 0) << className;
        // Sorted like UserFields, so the comparison is about which fields are offered and not
        // about their order in the combo.
        shown.sort();
        EXPECT_EQ(shown, UserFields(className)) << className;
    }

    // Find with no criterion entered must add no criterion, list no result and raise no message.
    window->bntFind->click();
    EXPECT_EQ(window->lbCrireria->count(), 0);
    EXPECT_EQ(window->lvList->topLevelItemCount(), 0);
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_TRUE(Boxes().Shown().empty());
    window->parentWidget()->close();
}

TEST_F(AdvancedSearchTest, ThePackageNameFromTheInstallKeyReachesTheFilterWithItsQuotesDoubled)
{
    // Inner quotes are doubled and the whole is then quoted, so a value ending in a quote ends in
    // three: two for the escaped one and one that closes the literal.
    EXPECT_EQ(TfrmAdvancedSearch::PackageFilter(QStringLiteral("Bob's 'best'")), "Name='Bob''s ''best'''");
    Exec(QStringLiteral("INSERT INTO AE_BS_PACKAGES (NAME) VALUES ('Bob''s')"));
    Exec(QStringLiteral("UPDATE AE_BS_CLASSES SET PACKAGE_ID = (SELECT ID FROM AE_BS_PACKAGES WHERE NAME = 'Bob''s') WHERE NAME = 'CDEVendor'"));
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey(TManage::InstallKey, false));
    machine.WriteString(QStringLiteral("SearchPackage"), QStringLiteral("Bob's"));
    TfrmAdvancedSearch* window = Show();
    // Removed before the assertion, because a failing ASSERT leaves the test at once and the
    // setting would stay behind.
    machine.DeleteValue(QStringLiteral("SearchPackage"));
    ASSERT_NE(window, nullptr);
    // CDEVendor is the one class moved to the new package, so its caption stands alone.
    EXPECT_EQ(Items(window->cbObjectList), QStringList{"Vendor"});
    window->parentWidget()->close();
}

}  // namespace
