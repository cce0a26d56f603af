#include "TransactionsFixture.h"

#include "shell/manage/Manage.h"
#include "shell/start/StartUp.h"

#include "controls/manager/IReportManager.h"
#include "controls/manager/ReportItem.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEPerson.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Command.h"
#include "platform/db/ProcContext.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/db/TestDatabase.h"
#include "support/shell/DemoSession.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMainWindow>
#include <QMap>

using lw::db::ProcContext;

namespace {

lw::test::DemoCopies gDemo{QStringLiteral("payreview"), QStringLiteral("PayReviewDemo"), QStringLiteral("pay-review-pw"),
                           QStringLiteral("PayReview")};
// Global because the catalog that writes here is built once and outlives the single fixtures.
// SetUp and Start empty both tables, so nothing carries over between tests.
QHash<QString, int> gCalls;
QHash<QString, QVector<Variant>> gFirstArgs;

// The procedures the tests count or make fail.
const QVector<const char*> Watched = {"ae_operation_filter", "ae_adjustment_filter", "ae_statement_of_account_for_vendor",
                                      "ae_statement_of_account", "ae_adjustment_unapply", "ae_br_reverse_entry",
                                      "ae_br_apply_AR_aging_simplified", "ae_ar_aging_interests", "ae_operation_adjustments_list",
                                      "ae_br_receive_payments", "ae_check_deposit", "ae_br_clear_check", "ae_check_registry_filter",
                                      "ae_br_undeposit_check", "ae_br_undeposit_entry",
                                      "ae_adjustment_add", "ae_br_post_entries", "ae_br_operation_post", "ae_br_vendor_bills_unpayed",
                                      "ae_chart_of_accounts_account_info", "ae_br_bill_detail", "ae_br_write_check_ep_detail",
                                      "ae_check_register_update", "ae_printed_check_item_add"};

std::shared_ptr<lw::db::ProcCatalog> TestCatalog()
{
    // Built on first use and then shared. The wrapper captures nothing and works on globals and
    // the static hook, which is why one catalog can serve test after test.
    static const auto catalog = lw::test::WatchedCatalog(Watched, [](const lw::db::ProcDef& real, ProcContext& ctx) {
        const QString& name = real.Name;
        // Counted before the hook is asked, so the first call is number 1 and a call made to fail
        // still counts.
        const int call = ++gCalls[name];
        // value(0) yields a default Variant when a procedure has no arguments, so this list stays
        // as long as the call count.
        gFirstArgs[name].append(ctx.Args().value(0));
        // Decided ahead of the real procedure, so the failing call itself writes nothing. Whatever
        // earlier calls wrote is left for the code under test to roll back.
        if (TransactionsTest::FailHook && TransactionsTest::FailHook(name, call))
            ctx.Raise(name + QStringLiteral(": failed on purpose"));
        real.Run(ctx);
    });
    return catalog;
}

}  // namespace

class TTestReports : public IReportManager {
public:
    void ShowReport(const QString& packageName, const QString& reportName, TObserverPtr&,
                    std::shared_ptr<IReportParameters> parameters, bool keepFiller, QWidget*) override
    {
        // Parameters of another type become null in the cast; ShownReports then gives an empty
        // object id for that report.
        Shown.append({packageName, reportName, std::dynamic_pointer_cast<TReportParameters>(parameters), keepFiller});
    }
    bool PrintReport(const QString&, const QString&) override { return false; }
    // Prints nothing: records the values the filler sets on the parameters it asks for.
    bool PrintWithFiller(const QString& package, const QString& report, TParameterFiller filler) override
    {
        // The factory lives only for this call, so the values are copied out of it into the record
        // below after the filler has run.
        TRecordingFactory factory(report);
        if (filler)
            filler(factory, nullptr);
        TransactionsTest::TPrintedReport printed{package, report, {}};
        for (auto it = factory.Params.begin(); it != factory.Params.end(); ++it)
            printed.Values.insert(it.key(), it.value()->Value);
        Printed.append(printed);
        return PrintAnswer;
    }
    class TRecordingFactory : public IReportFactory {
    public:
        explicit TRecordingFactory(const QString& report) : FReport(report) {}
        TReportParam* FindParamByName(const QString& name) const override
        {
            // Creates a parameter the first time its name is asked for and returns the same one
            // afterwards. The map holds shared pointers, so the raw pointer handed out stays valid
            // while more names are added. Params is mutable because the interface makes this
            // method const.
            auto& param = Params[name];
            if (!param) {
                param = std::make_shared<TReportParam>();
                param->Name = name;
            }
            return param.get();
        }
        const QString& ReportName() const override { return FReport; }
        mutable QMap<QString, std::shared_ptr<TReportParam>> Params;

    private:
        QString FReport;
    };
    QVector<TransactionsTest::TPrintedReport> Printed;
    bool PrintAnswer = true;
    struct TShown {
        QString Package, Report;
        TReportParametersPtr Parameters;
        bool KeepFiller;
    };
    QVector<TShown> Shown;
};

class TTestManage : public TManage {
public:
    TTestManage() { Reports = std::make_unique<TTestReports>(); }
    void OpenOperationSource(const Variant& operationId, bool inLedger) override { Sources.append({operationId, inLedger}); }
    // The recorder stays alive after the switch to real reports. What it noted before can still be
    // read, but later requests go past it.
    IReportManager* ReportManager() const override { return RealReports ? TManage::ReportManager() : Reports.get(); }

    QVector<std::pair<Variant, bool>> Sources;
    bool RealReports = false;
    std::unique_ptr<TTestReports> Reports;
};

// Constructor and destructor are defined here because FManage points to TTestManage, which the
// header only declares; unique_ptr needs the complete type to delete it.
TransactionsTest::TransactionsTest() = default;
TransactionsTest::~TransactionsTest() = default;

void TransactionsTest::SetUp()
{
    // The hook is static and would outlive its test, so it is cleared before the database is
    // opened.
    FailHook = {};
    gCalls.clear();
    gFirstArgs.clear();
    OpenDemoCopy(gDemo, TestCatalog());
}

void TransactionsTest::Start(const QString& login)
{
    // Replaces the manager of an earlier Start. A test may therefore log in again as someone else,
    // and starts with empty notes.
    FManage = std::make_unique<TTestManage>();
    // A fatal failure inside a called function does not stop its caller. This macro makes Start
    // return when the login fails.
    ASSERT_NO_FATAL_FAILURE(
        StartUnderStandIn(*FManage, [] { return lw::test::ProgramDriver(TestCatalog()); }, login, gDemo.LoginPassword()));
    gCalls.clear();
    gFirstArgs.clear();
}

void TransactionsTest::TearDown()
{
    // Cleared first so that closing the session cannot run into a failure the test had ordered.
    FailHook = {};
    EndSession([this] { FManage.reset(); });
}

int TransactionsTest::Calls(const QString& procedure) const
{
    // A name not called gives 0, and so does one missing from Watched. A procedure must be listed
    // there before a count of it means something.
    return gCalls.value(procedure);
}

QVector<Variant> TransactionsTest::FirstArguments(const QString& procedure) const
{
    return gFirstArgs.value(procedure);
}

const QVector<std::pair<Variant, bool>>& TransactionsTest::OpenedSources() const
{
    return FManage->Sources;
}

QStringList TransactionsTest::ShownReports() const
{
    QStringList shown;
    for (const TTestReports::TShown& report : FManage->Reports->Shown)
        shown << report.Package + QLatin1Char('|') + report.Report + QLatin1Char('|') +
                     (report.Parameters ? report.Parameters->GetObjectID().ToString() : QString());
    return shown;
}

const QVector<TransactionsTest::TPrintedReport>& TransactionsTest::PrintedReports() const
{
    return FManage->Reports->Printed;
}

void TransactionsTest::UseRealReports()
{
    // The real managers are created before the flag sends ReportManager to them.
    FManage->CreateReportManagers();
    FManage->RealReports = true;
}

void TransactionsTest::SetPrintAnswer(bool answer)
{
    FManage->Reports->PrintAnswer = answer;
}

void TransactionsTest::ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // TypeInCell finds the editor through the focus widget, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void TransactionsTest::TypeInCell(QTableView& grid, int row, const QString& title, const QString& text)
{
    QAbstractItemModel& model = *grid.model();
    // The column is found by its header title, so a test keeps working when columns move. Running
    // past the end means no such title and fails below.
    int column = 0;
    while (column < model.columnCount() && model.headerData(column, Qt::Horizontal).toString() != title)
        ++column;
    ASSERT_LT(column, model.columnCount()) << title.toStdString();
    const QModelIndex cell = model.index(row, column);
    // The mouse goes to the cell's rectangle in the viewport, so the cell has to be scrolled into
    // view first.
    grid.scrollTo(cell);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QWidget* editor = QApplication::focusWidget();
    // The focus may be somewhere else when no editor opened; without the ancestor check the keys
    // would go to another control.
    ASSERT_TRUE(editor && grid.isAncestorOf(editor)) << "no cell editor";
    // Selects the old content so that the typed text replaces it. No Enter follows, so the edit is
    // not yet committed.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
}

QWidget* TransactionsTest::MakeWidget(const QString& className)
{
    using lw::controls::WindowFactoryRegistry;
    // Pages are tried before forms, so a name registered as both gives the page. A name known to
    // neither gives null, and Make passes that null on.
    if (const auto page = WindowFactoryRegistry::Page(className))
        return page(nullptr);
    if (const auto form = WindowFactoryRegistry::Form(className)) {
        lw::controls::WindowArgs args;
        args.Owner = FMain.get();
        args.ID = 0;
        return form(std::move(args));
    }
    return nullptr;
}

Variant TransactionsTest::Account(const char* number)
{
    return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)});
}

int TransactionsTest::EntryOfCheck(const char* number)
{
    // The journal entry the check belongs to. CheckID gives the register's own row id for the same
    // number, and the two must not be mixed up.
    return Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {QString::fromLatin1(number)}).ToInt();
}

int TransactionsTest::CheckID(const char* number)
{
    return Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = :N"), {QString::fromLatin1(number)}).ToInt();
}

int TransactionsTest::VendorCheck(const char* number, const char* amount)
{
    TAECheck check(&Gateway());
    auto bank = std::make_unique<TAEAccount>(&Gateway());
    bank->SetObjectID(Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToString());
    check.SetBankAccount(std::move(bank));
    auto vendor = std::make_unique<TAEVendor>(&Gateway());
    vendor->SetObjectID(QString::number(Person("V-OFFICE")));
    check.SetOrigin(std::move(vendor));
    check.SetNumber(QString::fromLatin1(number));
    check.SetToPrint(1);
    // Dates carry the time as a fraction of a day; floor leaves the whole day.
    check.SetEntryDate(std::floor(lw::Today()));
    check.SetAmount(Currency::FromString(QString::fromLatin1(amount)));
    check.WriteCheck();
    // Read after WriteCheck, when the object carries the id of the stored check.
    return check.ObjectID().toInt();
}

QString TransactionsTest::LedgerDigest()
{
    return lw::test::Digest(*FOwner);
}

bool TransactionsTest::BooksAgree()
{
    // Every entry balanced, no negative line, and every line on a payable or receivable
    // account a person's, so each control account is the sum of its persons' balances.
    const int orphans = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                                              " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                                              " WHERE H.STATUS = 1 AND A.TYPE IN ('P', 'R')"
                                              " AND COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) IS NULL"))
                            .ToInt();
    const int negative = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE DEBIT < 0 OR CREDIT < 0")).ToInt();
    Variant check;
    Gateway().ExecProc(QStringLiteral("ae_balance_check"), QString(), {}, check);
    return orphans == 0 && negative == 0 && check.ToInt() == 0;
}

QString TransactionsTest::AllTablesDigest()
{
    QStringList lines;
    // Sorted rows make the digest independent of the order the database returns them in. The text
    // for null keeps a null apart from an empty string, and the table name keeps equal rows of two
    // tables apart.
    for (const QString& table : lw::test::TableNames(*FOwner))
        lines << table + QLatin1Char('\n') + lw::test::SortedRows(*FOwner, table, QStringLiteral("<null>")).join(QLatin1Char('\n'));
    return lines.join(QLatin1Char('\n'));
}
