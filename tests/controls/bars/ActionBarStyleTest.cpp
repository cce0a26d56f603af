/*
 * Checks what the bar style paints by grabbing widgets into images and comparing single pixels
 * with the palette's colours, and checks the picture lists and icons that the bars draw from. The
 * style tests start from a StyledHost, which registers the style, fills three bars through one
 * action manager and shows the window. The picture tests need no window: they compare cache keys
 * where an icon must be shared, and pixels where only the look must agree.
 */
#include "controls/bars/ActionBarEx.h"
#include "controls/bars/ImageFactory.h"
#include "controls/bars/ImageLists.h"
#include "controls/bars/XPMenuItemEx.h"
#include "platform/ui/actions/ActionBarStyles.h"
#include "platform/ui/actions/ActionManager.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QStyleFactory>
#include <memory>

#include <gtest/gtest.h>

using lw::ui::Action;
using lw::ui::ActionBar;
using lw::ui::ActionBarItem;

namespace {

// Face and Highlight differ by 50, 70 and 85 in red, green and blue, far more than Compare allows,
// so a pixel from the wrong end of a gradient can't pass.
const QColor Face(200, 180, 150);        // the palette's Button
const QColor Highlight(250, 250, 235);   // the palette's Light

// "#rrggbb" when within a few steps of the expected colour, else both.
std::string Compare(const QColor& actual, const QColor& expected)
{
    // Counted per channel and inclusive: against Face a red of 206 passes and 207 fails. The
    // outermost pixels of a gradient may lie slightly inside its end colours, so equality would be
    // too strict.
    const int tolerance = 6;
    const bool near = std::abs(actual.red() - expected.red()) <= tolerance
                      && std::abs(actual.green() - expected.green()) <= tolerance
                      && std::abs(actual.blue() - expected.blue()) <= tolerance;
    // A match returns the expected name itself, which makes EXPECT_COLOR hold; a mismatch returns
    // a longer text that can't equal a colour name and puts both colours in the failure message.
    return near ? expected.name().toStdString()
                : actual.name().toStdString() + " (expected " + expected.name().toStdString() + ")";
}

// A macro keeps a failure at the test's own line and lets a caller stream more text after it. It
// evaluates expected twice, so pass nothing with side effects.
#define EXPECT_COLOR(actual, expected) EXPECT_EQ(Compare(actual, expected), (expected).name().toStdString())

// A window with an action manager in the program's style: a tool bar of a normal, a
// disabled, a checked and a hot button, a second tool bar, and a main menu bar whose
// File menu has a plain command.
struct StyledHost {
    StyledHost()
    {
        // Find at the end of this constructor looks the style up by name, so the registration has
        // to come first.
        RegisterActionBarStyles();
        QPalette palette = Window.palette();
        palette.setColor(QPalette::Button, Face);
        palette.setColor(QPalette::Light, Highlight);
        Window.setPalette(palette);
        Window.resize(640, 300);
        Window.addToolBar(Standard);
        Window.addToolBar(View);
        Window.setMenuBar(MenuBar);
        Manager->SetImages(imNavigator());
        for (const char* name : {"aNormal", "aDisabled", "aChecked", "aHot", "aPlain"}) {
            Action* action = Manager->AddAction(QString::fromLatin1(name), QString::fromLatin1(name).mid(1));
            action->SetImageIndex(14);
        }
        Manager->FindAction(QStringLiteral("aDisabled"))->SetEnabled(false);
        Manager->FindAction(QStringLiteral("aChecked"))->SetChecked(true);
        // Index -1 replaces the 14 set above, so that no picture covers the image column whose
        // pixels the menu test samples.
        Manager->FindAction(QStringLiteral("aPlain"))->SetImageIndex(-1);
        // Standard must be the first bar added, because Button searches only the front bar;
        // aNormal goes to View as well and thus has items on two bars.
        ActionBar* standard = Manager->AddBar(Standard);
        for (Action* action : Manager->Actions())
            standard->AddItem(action);
        Manager->AddBar(View)->AddItem(Manager->FindAction(QStringLiteral("aNormal")));
        ActionBarItem* file = Manager->AddBar(MenuBar)->AddItem();
        file->SetCaption(QStringLiteral("&File"));
        Plain = file->AddItem(Manager->FindAction(QStringLiteral("aPlain")));
        File = file;
        Manager->SetStyle(lw::ui::ActionBarStyles::Find(QStringLiteral("Ledgerwick Style")));
        Window.show();
    }
    // Goes from action to item to the item's QAction, for which the tool bar made a widget. The
    // answer is null when no item on the bar has the action or its widget is no QToolButton.
    QToolButton* Button(const char* name) const
    {
        const Action* action = Manager->FindAction(QString::fromLatin1(name));
        for (const auto& item : Manager->ActionBars().front()->Items()) {
            if (item->GetAction() == action)
                return qobject_cast<QToolButton*>(Standard->widgetForAction(item->Control()));
        }
        return nullptr;
    }

    // Declared first because the objects below are made with its address. It takes the three bars
    // as its children and deletes them, so the host needs no destructor.
    QMainWindow Window;
    lw::ui::ActionManager* Manager = new lw::ui::ActionManager(&Window);
    TActionToolBarEx* Standard = new TActionToolBarEx(&Window);
    TActionToolBarEx* View = new TActionToolBarEx(&Window);
    TActionMainMenuBarEx* MenuBar = new TActionMainMenuBarEx(&Window);
    ActionBarItem* File = nullptr;
    ActionBarItem* Plain = nullptr;
};

// The top and bottom colours of a button's left edge, below its frame line.
std::pair<QColor, QColor> Ends(QWidget* widget)
{
    // grab renders the widget on the spot. For an image 22 pixels high the samples are (1, 0) and
    // (1, 21), close to the left edge and so away from the button's middle.
    const QImage image = widget->grab().toImage();
    return {image.pixelColor(1, 0), image.pixelColor(1, image.height() - 1)};
}

}  // namespace

TEST(ActionBarStyle, TheStyleIsFoundByItsName)
{
    RegisterActionBarStyles();
    RegisterActionBarStyles();   // once only
    QStyle* style = lw::ui::ActionBarStyles::Find(QStringLiteral("Ledgerwick Style"));
    ASSERT_NE(style, nullptr);
    EXPECT_NE(qobject_cast<TXPStyleActionBarsEx*>(style), nullptr);
    EXPECT_EQ(lw::ui::ActionBarStyles::Names().count(QStringLiteral("Ledgerwick Style")), 1);
}

TEST(ActionBarStyle, BarsRunFromButtonFaceToButtonHighlightAcross)
{
    StyledHost host;
    for (QWidget* bar : std::initializer_list<QWidget*>{host.Standard, host.MenuBar}) {
        const QImage image = bar->grab().toImage();
        const int middle = image.height() / 2;
        EXPECT_COLOR(image.pixelColor(0, middle), Face) << bar->metaObject()->className();
        EXPECT_COLOR(image.pixelColor(image.width() - 1, middle), Highlight) << bar->metaObject()->className();
    }
    // The colours are read at each paint.
    QPalette palette = host.Window.palette();
    // A style that had kept the colours of its first paint would still show Face at the left.
    // Light is unchanged, so the right end needs no second look.
    palette.setColor(QPalette::Button, Qt::darkGreen);
    host.Window.setPalette(palette);
    const QImage image = host.Standard->grab().toImage();
    EXPECT_COLOR(image.pixelColor(0, image.height() / 2), QColor(Qt::darkGreen));
}

TEST(ActionBarStyle, ButtonsShowTheirStateInVerticalGradients)
{
    StyledHost host;
    const QColor selected = TXPStyleActionBarsEx::SelectedColor;
    struct Case {
        const char* Action;
        QColor Top, Bottom;
    };
    // Only the checked button has Highlight at the bottom; the other three have it at the top and
    // differ in where they end.
    const Case cases[] = {
        {"aNormal", Highlight, Face},
        {"aDisabled", Highlight, Face},   // drawn like a normal one, never selected
        {"aChecked", selected, Highlight},
        {"aHot", Highlight, selected},
    };
    // Qt sets this flag while the pointer is over a widget; setting it by hand makes the button
    // hot wherever the real mouse is.
    host.Button("aHot")->setAttribute(Qt::WA_UnderMouse);
    for (const Case& c : cases) {
        QToolButton* button = host.Button(c.Action);
        ASSERT_NE(button, nullptr) << c.Action;
        const auto [top, bottom] = Ends(button);
        EXPECT_COLOR(top, c.Top) << c.Action;
        EXPECT_COLOR(bottom, c.Bottom) << c.Action;
    }
}

TEST(ActionBarStyle, AMenuItemsImageColumnIsAGradientUpTo25)
{
    StyledHost host;
    QMenu* menu = host.File->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->style(), lw::ui::ActionBarStyles::Find(QStringLiteral("Ledgerwick Style")));
    menu->setPalette(host.Window.palette());   // a pop-up has the application's palette
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    const QRect item = menu->actionGeometry(host.Plain->Control());
    const int middle = item.center().y();
    QImage image = menu->grab().toImage();
    EXPECT_COLOR(image.pixelColor(item.left(), middle), Highlight);
    EXPECT_COLOR(image.pixelColor(item.left() + 24, middle), Face);
    // Compare answers the plain name of Face only on a match, so this requires pixel 25 to be off
    // by more than 6 in some channel: the column covers offsets 0 to 24.
    EXPECT_NE(Compare(image.pixelColor(item.left() + 25, middle), Face), Face.name().toStdString());

    menu->setActiveAction(host.Plain->Control());   // selected: down to the selected colour, framed
    image = menu->grab().toImage();
    EXPECT_COLOR(image.pixelColor(item.left(), middle), TXPStyleActionBarsEx::BtnFrameColor);
    EXPECT_COLOR(image.pixelColor(item.right() - 40, item.bottom() - 1), TXPStyleActionBarsEx::SelectedColor);
}

TEST(ImageTable, NamesAnswerTheirPictureIndexes)
{
    const QList<QIcon> images = imNavigator();
    TImageFactory& factory = TImageFactory::Instance();
    factory.FillImageList(&images);
    EXPECT_EQ(factory.ImageList(), &images);
    // The spelling counts: IMG_ID_HELP answers 38 but img_id_help 0, as the empty name does.
    // Several names may share a picture, such as 94 for CDEBill and IMG_ID_BILL.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"img_id_help", 0}, {"CDEPerson", 0}, {"IMG_ID_HELP", 38}, {"CDEInvoice", 59},
        {"IMG_ID_GENERICWINDOW", 64}, {"IMG_ID_DOC", 64}, {"IMG_ID_GENERICFOLDER", 62}, {"IMG_ID_FOLDER", 62},
        {"CDEBill", 94}, {"IMG_ID_JOURNAL_ENTRY", 82}, {"IMG_ID_BILL", 94},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(factory.GetImageIndex(QString::fromLatin1(name)), index) << name;
}

TEST(ImageTable, ADeferredIconIsMadeOnceWhenFirstDrawn)
{
    int made = 0;
    const QIcon icon = DeferredIcon([&made] {
        ++made;
        return imlSort().at(0);
    });
    const QIcon copy = icon;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(copy.pixmap(12, 12).toImage(), imlSort().at(0).pixmap(12, 12).toImage());
    EXPECT_FALSE(icon.isNull());
    // The copy was drawn and the original asked, yet the function ran once: both share the picture
    // made.
    EXPECT_EQ(made, 1);
}

// A button sizing itself asks every icon whether it is null: a file's icon answers as its
// file read would, before and after it is drawn.
TEST(ImageTable, AFileIconIsNullOnlyWhenItsFileIsMissing)
{
    const QIcon present = DeferredFileIcon(QStringLiteral(":/ledgerwick/navigator/00.png"));
    const QIcon missing = DeferredFileIcon(QStringLiteral(":/ledgerwick/navigator/none.png"));
    EXPECT_FALSE(present.isNull());
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(missing.pixmap(16, 16).isNull());
    EXPECT_EQ(present.pixmap(16, 16).toImage(), QIcon(QStringLiteral(":/ledgerwick/navigator/00.png")).pixmap(16, 16).toImage());
    EXPECT_FALSE(present.isNull());
}

// A style's standard picture is made once per style and goes with the style.
TEST(ImageTable, AStandardPictureIsMadeOncePerStyle)
{
    auto first = std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
    // Two objects of the same style class show that pictures are kept per object and not per style
    // name.
    auto second = std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(first && second);
    const QIcon reset = SharedStandardIcon(first.get(), QStyle::SP_DialogResetButton);
    EXPECT_FALSE(reset.isNull());
    EXPECT_EQ(SharedStandardIcon(first.get(), QStyle::SP_DialogResetButton).cacheKey(), reset.cacheKey());
    EXPECT_NE(SharedStandardIcon(first.get(), QStyle::SP_ArrowDown).cacheKey(), reset.cacheKey());
    EXPECT_NE(SharedStandardIcon(second.get(), QStyle::SP_DialogResetButton).cacheKey(), reset.cacheKey());
    EXPECT_EQ(reset.pixmap(16, 16).toImage(), first->standardIcon(QStyle::SP_DialogResetButton).pixmap(16, 16).toImage());
    first.reset();
    EXPECT_FALSE(reset.pixmap(16, 16).isNull());
    EXPECT_TRUE(SharedStandardIcon(nullptr, QStyle::SP_DialogResetButton).isNull());
}

// The navigator pictures are one set for the application: a second main window (a log-off
// and log-on) draws the pictures the first one read.
TEST(ImageTable, TheNavigatorPicturesAreOneSetForTheApplication)
{
    const QList<QIcon> first = imNavigator();
    const QList<QIcon> second = imNavigator();
    ASSERT_EQ(first.size(), second.size());
    for (qsizetype index = 0; index < first.size(); ++index)
        EXPECT_EQ(first.at(index).cacheKey(), second.at(index).cacheKey()) << index;
}

TEST(ImageTable, TheImageListsHoldEveryPicture)
{
    const QList<QIcon> navigator = imNavigator();
    // The indexes run from 0 to 94, so the highest one in the name table above, 94, is the last
    // picture.
    ASSERT_EQ(navigator.size(), 95);
    for (qsizetype index = 0; index < navigator.size(); ++index) {
        const QImage image = navigator.at(index).pixmap(16, 16).toImage();
        EXPECT_FALSE(image.isNull()) << index;
        EXPECT_EQ(image.size(), QSize(16, 16)) << index;
    }
    const QList<QIcon> sort = imlSort();
    ASSERT_EQ(sort.size(), 2);
    const QImage ascending = sort.at(0).pixmap(12, 12).toImage();
    const QImage descending = sort.at(1).pixmap(12, 12).toImage();
    ASSERT_EQ(ascending.size(), QSize(12, 12));
    // Ascending points up: its top row is narrower than its base.
    EXPECT_EQ(ascending.pixelColor(6, 3).alpha() > 0 && ascending.pixelColor(2, 3).alpha() == 0, true);
    EXPECT_EQ(descending.pixelColor(2, 3).alpha() > 0, true);
    // Mirroring brings row 8 of the 12 to row 3, so this checks that the ascending arrow is wide
    // near its base.
    EXPECT_EQ(ascending.mirrored(false, true).pixelColor(2, 3).alpha() > 0, true);
}
