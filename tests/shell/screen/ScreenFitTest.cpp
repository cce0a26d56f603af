// Every window the manager opens, on the demo database and a 1024x768 screen (the
// program's environment names that offscreen screen): a dialog lies on the screen and
// every window's buttons do, so the mouse reaches OK and Cancel however tall its content is.
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/frmNavigator.h"

#include "controls/manager/ManagedWindows.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/ui/app/ModalRunner.h"
#include "support/db/TestDatabase.h"
#include "support/shell/DemoSession.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <gtest/gtest.h>

using lw::controls::WindowArgs;
using lw::controls::WindowFactoryRegistry;

namespace {

// Buttons inside a scrolled content scroll with it; the window's own must show.
bool InScrolledContent(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return true;
    return false;
}

// "<window>: <button>" for each visible button of the window not wholly inside the area (global).
QStringList ButtonsOutside(const QString& name, QWidget& window, const QRect& area)
{
    QStringList outside;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&window) || InScrolledContent(button, &window))
            continue;
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!area.contains(global))
            outside << QStringLiteral("%1: \"%2\" at %3,%4 %5x%6")
                           .arg(name, button->text())
                           .arg(global.x())
                           .arg(global.y())
                           .arg(global.width())
                           .arg(global.height());
    }
    return outside;
}

class ScreenFitTest : public lw::test::DemoSessionTest {
protected:
    ScreenFitTest() : DemoSessionTest(QStringLiteral("screenfit"), QStringLiteral("screen-fit-pw")) {}

    void SetUp() override
    {
        DemoSessionTest::SetUp();
        FScreen = QGuiApplication::primaryScreen()->availableGeometry();
        FMain->setGeometry(FScreen);
        Settle();
        // Every modal window: shown as the user sees it, measured, closed.
        FPreviousRunner = lw::ui::ModalRunner::SetRunner([this](QDialog& dialog) {
            dialog.show();
            Settle();
            const QString name = FOpening + QLatin1Char(' ') + dialog.metaObject()->className();
            if (!FScreen.contains(dialog.geometry()))
                FOutside << QStringLiteral("%1: the window at %2,%3 %4x%5")
                                .arg(name)
                                .arg(dialog.x())
                                .arg(dialog.y())
                                .arg(dialog.width())
                                .arg(dialog.height());
            FOutside << ButtonsOutside(name, dialog, FScreen);
            ++FMeasured;
            dialog.hide();
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        lw::ui::ModalRunner::SetRunner(std::move(FPreviousRunner));
        DemoSessionTest::TearDown();
    }

    // A window that stays open: as a child of the main area, measured inside the area shown.
    void MeasureChild(const QString& name, QWidget* window)
    {
        ASSERT_NE(window, nullptr) << name.toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            lw::ui::ModalRunner::Exec(*dialog);
            delete dialog;
            return;
        }
        QMdiSubWindow* child = FMain->MdiArea()->addSubWindow(window);
        child->show();
        Settle();
        QWidget* viewport = FMain->MdiArea()->viewport();
        const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        FOutside << ButtonsOutside(name, *window, area);
        ++FMeasured;
        delete child;
        Settle();
    }

    Variant Id(const char* sql) { return lw::test::Scalar(*FOwner, QString::fromLatin1(sql)); }

    QRect FScreen;
    QString FOpening;
    QStringList FOutside;
    int FMeasured = 0;
    lw::ui::ModalRunner::Runner FPreviousRunner;
};

TEST_F(ScreenFitTest, EveryWindowFitsA1024x768ScreenWithItsButtonsOnIt)
{
    ASSERT_EQ(FScreen.size(), QSize(1024, 768)) << "the test program's environment names the screen";
    const auto openModal = [&](const QString& name, TEzAggregableObject* row, int mode, const QString& label) {
        FOpening = label;
        try {
            WindowFactoryRegistry::Modal(name)(nullptr, row, mode);
        } catch (const std::exception& e) {
            ADD_FAILURE() << label.toStdString() << ": " << e.what();
        }
    };
    // The dependencies window shows the scan of an item many rows depend on.
    std::unique_ptr<TEzAggregableObject> paper = TEzAggregableObject::Create(FManage->DataProvider(), QStringLiteral("CDEItem"));
    paper->SetObjectID(Id("SELECT ID FROM DE_ITEMS WHERE NUMBER = 'PAPER-A4'"));
    const std::unique_ptr<IObjectDestroyer> scan =
        WindowFactoryRegistry::Destroyer(QStringLiteral("TObjectDestroyer"))(paper.get(), false, QStringLiteral("Item"));
    // Windows opened from an argument record: what each needs of the demo.
    const auto args = [&](const QString& name) {
        WindowArgs a;
        a.Owner = FMain.get();
        if (name == QLatin1String("TfrmSourceDocuments"))
            a.ClassName = QStringLiteral("CDEInvoice");
        else if (name == QLatin1String("TfrmBillEdit"))
            a.ID = Id("SELECT MIN(ID) FROM AE_BILLS");
        else if (name == QLatin1String("TfrmShowAdjustments"))
            a.ID = Id("SELECT MIN(ID) FROM AE_GJ_HEADERS");
        else if (name == QLatin1String("TfrmObjectDelete"))
            a.Destroyer = scan.get();
        return a;
    };
    // Not a window (the deletion machinery), or opened only over the invoices and customers
    // a payment's window hands it (its own tests show it).
    const QStringList notOpenedAlone = {QStringLiteral("TObjectDestroyer"), QStringLiteral("TfrmApplyCustomerAgings")};

    // The windows the menus open by their factory alone, outside the window list.
    const QStringList openedByTheMenus = {QStringLiteral("TfrmFiscalPeriod"), QStringLiteral("TfrmBackup")};

    QStringList unopened;
    for (const QString& name : TManage::WindowNames() + openedByTheMenus) {
        if (notOpenedAlone.contains(name))
            continue;
        const int before = FMeasured;
        if (WindowFactoryRegistry::Modal(name)) {
            // A new object; the item editor also in each of its lists and on each kind of demo item.
            openModal(name, nullptr, 0, name);
            if (name == QLatin1String("TfrmItem")) {
                for (int mode : {1, 2})
                    openModal(name, nullptr, mode, name + QStringLiteral(" mode ") + QString::number(mode));
                const QString ids = lw::test::Joined(*FOwner, QStringLiteral("SELECT MIN(ID) FROM DE_ITEMS"
                                                                  " WHERE CLASS_NAME <> 'CDEBranchItem' GROUP BY CLASS_NAME ORDER BY 1"));
                for (const QString& id : ids.split(QLatin1Char(','))) {
                    std::unique_ptr<TEzAggregableObject> item = TEzAggregableObject::Create(FManage->DataProvider(), QStringLiteral("CDEItem"));
                    item->SetObjectID(Variant(id.toInt()));
                    openModal(name, item.get(), 1, name + QStringLiteral(" item ") + id);
                }
            }
        } else if (const auto window = WindowFactoryRegistry::Window(name)) {
            MeasureChild(name, window(FMain.get()));
        } else if (const auto form = WindowFactoryRegistry::Form(name)) {
            FOpening = name;
            MeasureChild(name, form(args(name)));
        } else if (const auto document = WindowFactoryRegistry::Document(name)) {
            FOpening = name;
            QPointer<QWidget> window = document(QStringLiteral("CDEInvoice"), nullptr);
            ASSERT_FALSE(window.isNull());
            Settle();
            FOutside << ButtonsOutside(name, *window, FScreen);
            ++FMeasured;
            window->close();
            delete window.data();
        }
        if (FMeasured == before)
            unopened << name;
        Settle();
    }
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(FOutside.isEmpty()) << FOutside.join(QLatin1Char('\n')).toStdString();
}

// A navigator window opens wholly inside the main window's client area: cascaded when nothing
// is stored, else where it was stored, moved in and shrunk as far as the area asks.
TEST_F(ScreenFitTest, ANavigatorWindowOpensInsideTheMainWindowsClientArea)
{
    ASSERT_EQ(FMain->size(), QSize(1024, 768));
    QMdiArea* area = FMain->MdiArea();
    const QRect room(QPoint(0, 0), area->viewport()->size());
    const auto outside = [&] {
        QStringList found;
        for (QMdiSubWindow* window : area->subWindowList())
            if (window->isVisible() && !room.contains(window->geometry()))
                found << QStringLiteral("%1,%2 %3x%4").arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height());
        return found.join(QStringLiteral("; ")).toStdString();
    };
    QSet<QPoint> corners;
    for (int i = 0; i < 3; ++i) {
        TfrmNavigator* window = FManage->NewNavigatorWindow();
        ASSERT_NE(window, nullptr);
        Settle();
        corners.insert(window->SubWindow()->pos());
    }
    EXPECT_EQ(outside(), "") << "in " << room.width() << "x" << room.height();
    EXPECT_EQ(corners.size(), 3) << "cascaded, not stacked";

    // A stored state reaching past the area's edges: the window that stored it closed,
    // the next one placed as near as the area lets it.
    const auto openStored = [&](const QRect& geometry) {
        TfrmNavigator* stored = FManage->NewNavigatorWindow();
        stored->SubWindow()->setGeometry(geometry);
        FManage->SaveFormState(stored);
        delete stored->SubWindow();
        Settle();
        TfrmNavigator* window = FManage->NewNavigatorWindow();
        Settle();
        return window->SubWindow()->geometry();
    };
    EXPECT_EQ(openStored(QRect(room.width() - 300, room.height() - 200, 700, 400)),
              QRect(room.width() - 700, room.height() - 400, 700, 400));
    EXPECT_EQ(openStored(QRect(-50, 20, room.width() + 100, 300)), QRect(0, 20, room.width(), 300));
    EXPECT_EQ(openStored(room.adjusted(-10, -10, 10, 10)), room);
    EXPECT_EQ(outside(), "");
}

// With nothing stored the main window takes most of the screen, and no more.
TEST_F(ScreenFitTest, TheMainWindowsFirstStartFitsTheScreen)
{
    TfrmMain first(FManage.get());
    EXPECT_TRUE(FScreen.contains(first.geometry())) << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
    EXPECT_GE(first.width() * 10, FScreen.width() * 8);
    EXPECT_GE(first.height() * 10, FScreen.height() * 8);
}

}  // namespace
