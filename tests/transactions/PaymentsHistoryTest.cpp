// The payments and charges history pages on the demo database, driven by their controls.
#include "TransactionsFixture.h"

#include "transactions/frmCustomerPaymentsAdjustments.h"
#include "transactions/frmPaymentChargesAdjustments.h"
#include "transactions/RefreshInspector.h"

#include "controls/EZComboBoxEx.h"
#include "engine/AEAdjustmentRegistry.h"
#include "engine/AEOperationRegistry.h"
#include "engine/AEStatementOfAccountRegistry.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FooterBar.h"
#include "platform/ui/OwnerDataView.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAction>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

namespace {

using Window = TfrmPaymentChargesAdjustments;

// Vendor and Customer ask the registry for two class names but hold the result as one C++ type, so
// a single set of helpers serves both pages. The helpers reach controls by object name, which
// makes those names part of what the tests rely on.
class PaymentsHistoryTest : public TransactionsTest {
protected:
    std::unique_ptr<Window> Vendor()
    {
        auto window = Make<Window>(QStringLiteral("TfrmPaymentChargesAdjustments"));
        window->show();
        return window;
    }
    std::unique_ptr<Window> Customer()
    {
        auto window = Make<Window>(QStringLiteral("TfrmCustomerPaymentsAdjustments"));
        window->show();
        return window;
    }
    template <class T>
    static T* Find(Window& window, const char* name)
    {
        // findChild matches both type and object name through the whole child tree, so a renamed
        // control or a changed widget class is reported here under the name asked for.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void Click(Window& window, const char* button) { Find<QPushButton>(window, button)->click(); }
    static void Refresh(Window& window) { Click(window, "btnRefresh"); }
    static int Rows(Window& window, const char* list) { return Find<lw::ui::OwnerDataView>(window, list)->model()->rowCount(); }
    static QString Cell(Window& window, const char* list, int row, int column)
    {
        // Reads the display role, thus the text the user sees after formatting and not the stored
        // value behind it.
        auto* view = Find<lw::ui::OwnerDataView>(window, list);
        return view->model()->index(row, column).data().toString();
    }
    // The row of the list whose column shows the text; -1 when none does.
    static int RowOf(Window& window, const char* list, int column, const QString& text)
    {
        // The first match from the top wins when several rows show the same text, so the answer
        // depends on the current sort order.
        for (int i = 0; i < Rows(window, list); ++i)
            if (Cell(window, list, i, column) == text)
                return i;
        return -1;
    }
    static void Select(Window& window, const char* list, int row) { Find<lw::ui::OwnerDataView>(window, list)->SelectRow(row); }
    static void ShowPage(Window& window, int page) { Find<QTabWidget>(window, "pgPages")->setCurrentIndex(page); }
    static bool Enabled(Window& window, const char* button) { return Find<QPushButton>(window, button)->isEnabled(); }
    static void From(Window& window, lw::TDateTime date) { Find<lw::ui::DateEdit>(window, "dtpFrom")->SetValue(date); }
};

TEST_F(PaymentsHistoryTest, ListsStayEmptyUntilRefreshedAndThenShowTheDemo)
{
    Start();
    auto window = Vendor();
    // The date is set before the lists are checked, so the test also shows that changing the range
    // does not load anything by itself.
    From(*window, lw::Today() - 90);
    for (const char* list : {"lvPayments", "lvPaymentsAdjustments", "lvCharges", "lvChargesAdjustments", "lvConsolidated"})
        EXPECT_EQ(Rows(*window, list), 0) << list;
    // Empty lists could also come from a query that found nothing. The count of zero shows the
    // procedure was not called since Start emptied the counters.
    EXPECT_EQ(Calls(QStringLiteral("ae_operation_filter")), 0);
    Refresh(*window);
    // Checked ahead of the rows so that a failed refresh reports its own message next to the
    // missing rows.
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(Rows(*window, "lvPayments"), 0);
}

}  // namespace
