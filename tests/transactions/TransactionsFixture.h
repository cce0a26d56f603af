#pragma once

// The demo database (a copy of one made per suite), the real manager logged in and a
// stand-in main window, for the transaction windows made through the registry.

#include "platform/core/Variant.h"
#include "platform/db/ProcCatalog.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include "support/shell/DemoSession.h"

#include <gtest/gtest.h>
#include <memory>

class QTableView;
class TManage;
class TAEDataProvider;
namespace lw::db {
class Connection;
}

// The manager as the tests see it: the calls a window makes to open other windows
// are recorded (sources) or run through the registry as the callers will (adjustments).
class TTestManage;

class TransactionsTest : public lw::test::DemoCopyTest {
public:
    // The n-th call (from 1) of the procedure, counted while set, answers as the hook says:
    // true raises, false runs the real procedure. Reset for every test.
    static inline std::function<bool(const QString& procedure, int call)> FailHook;

    struct TPrintedReport {
        QString Package, Report;
        QHash<QString, Variant> Values;
    };

    TransactionsTest();
    ~TransactionsTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in as the demo administrator, or as the login given.
    void Start(const QString& login = QString());
    // Calls of each procedure by name since the start.
    int Calls(const QString& procedure) const;
    // The first argument of each call, in order.
    QVector<Variant> FirstArguments(const QString& procedure) const;
    // Sources opened through the manager: (operation id, in ledger).
    const QVector<std::pair<Variant, bool>>& OpenedSources() const;
    // Reports asked of the manager: "package|report|object id".
    QStringList ShownReports() const;
    // Reports printed through the manager, with the values their fillers set.
    const QVector<TPrintedReport>& PrintedReports() const;
    // What the next prints answer (true at the start).
    void SetPrintAnswer(bool answer);
    // Prints through the program's own report manager and the report runtime from now on.
    void UseRealReports();

    // A window of that class through the registry (the caller owns it).
    template <class Window>
    std::unique_ptr<Window> Make(const QString& className)
    {
        return std::unique_ptr<Window>(qobject_cast<Window*>(MakeWidget(className)));
    }
    QWidget* MakeWidget(const QString& className);
    // Shows the window active, so that clicks move the focus as they do for the user.
    static void ShowActive(QWidget& window);
    // Types the text over the cell under that title in the row (from 0), as a double-click
    // and the keys do; the cell's editor stays open.
    static void TypeInCell(QTableView& grid, int row, const QString& title, const QString& text);

    // The account's id by its number.
    Variant Account(const char* number);
    int EntryOfCheck(const char* number);
    // The stored check's id by its number.
    int CheckID(const char* number);
    // A check to print to Northwest Office Supply from account 1010, dated today and paying
    // nothing, as the write check window writes it; answers its id.
    int VendorCheck(const char* number, const char* amount);
    // Every row of the ledger's tables, to compare before and after.
    QString LedgerDigest();
    // Every table's row count and rows: equal digests mean nothing changed.
    QString AllTablesDigest();
    // The ledger balance check answers 0 and no control-account line lacks its person.
    bool BooksAgree();

    std::unique_ptr<TTestManage> FManage;
};

// The transactions tests with the demo administrator logged in from the start.
class LoggedInTransactionsTest : public TransactionsTest {
protected:
    void SetUp() override
    {
        TransactionsTest::SetUp();
        Start();
    }
};
