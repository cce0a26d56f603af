/*
 * Checks that navigating translates the controls a page has just created: the main window's
 * localizer is switched to German, a recording page adds an English label while it opens, and the
 * label must read "Kunden" once Navigate returns.
 */
#include "NavigatorFixture.h"

#include "controls/localizer/LocalizerManager.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const QString Customers = QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst");

TEST_F(NavigatorTest, ANavigationTranslatesTheNewPage)
{
    QFile dictionary(QStringLiteral(LW_DATA_DIR "/Languages/Deutsch.xml"));
    ASSERT_TRUE(dictionary.open(QIODevice::ReadOnly));
    FProgramDir->WriteFile(QStringLiteral("Languages/Deutsch.xml"), dictionary.readAll());
    TEzLocalizerManager* manager = FMain->EzLocalizerManager();
    manager->LoadLanguageFile(FProgramDir->FilePath(QStringLiteral("Languages/Deutsch.xml")));
    manager->SetLanguage(QStringLiteral("Deutsch"));

    TfrmNavigator* window = NewWindow();
    FMain->MdiArea()->setActiveSubWindow(window->SubWindow());
    Process();
    // The window must have exactly one localizer as a direct child before the navigation.
    ASSERT_EQ(window->findChildren<TEzLocalizer*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);

    QLabel* pageLabel = nullptr;
    // The label is created during the opening, so a translation made earlier could not reach it.
    // The panel given as parent owns it.
    HandlerLog().OnOpen = [&pageLabel](TContentHandler& handler) {
        pageLabel = new QLabel(QStringLiteral("Customers"), handler.ContentPane()->ClientPanel());
    };
    window->Navigator()->Navigate(Customers);
    ASSERT_TRUE(pageLabel);
    EXPECT_EQ(pageLabel->text(), QStringLiteral("Kunden"));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
