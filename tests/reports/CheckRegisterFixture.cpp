/*
 * Runs the check register on a copy of the demo database while recording what it asks of the
 * procedures and of the manager. Each watched call goes through a wrapper that notes its count and
 * parameters in file-level hashes, then lets a hook fail or answer it, or runs the real procedure.
 * The manager is a subclass that records requests for sources, checks and reports. SetUp opens the
 * copy, Start then creates the manager and logs in, and the accessors that read the manager need
 * Start to have run.
 */
#include "CheckRegisterFixture.h"

#include "shell/manage/Manage.h"
#include "shell/start/StartUp.h"

#include "controls/manager/IReportManager.h"
#include "controls/manager/ReportParameters.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/DateTime.h"
#include "platform/db/ProcContext.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/db/TestDatabase.h"
#include "support/shell/DemoSession.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMainWindow>

using lw::db::ProcContext;

namespace {

lw::test::DemoCopies gDemo{QStringLiteral("checkregister"), QStringLiteral("CheckRegisterDemo"), QStringLiteral("check-register-pw"),
                           QStringLiteral("CheckRegister")};
// Kept at file level because the catalog is built once and its callback outlives each fixture
// object; SetUp empties all three hashes for the next test.
QHash<QString, int> gCalls;
QHash<QString, QStringList> gLastSent;
QHash<QString, QHash<QString, Variant>> gLastValues;

// Only these names reach the recording callback. Calls() answers 0 for another procedure even if
// it ran, so add a name here before testing its calls.
const QVector<const char*> Watched = {"ae_check_registry_filter", "ae_check_registry_with_balance", "ae_br_check_void", "ae_br_undeposit",
                                      "de_report_ar_aging_summary", "de_report_ap_aging_summary", "ae_mtl_filter",
                                      "de_report_master_transaction_ledger", "ae_br_void_entry", "ae_br_reverse_entry"};

std::shared_ptr<lw::db::ProcCatalog> TestCatalog()
{
    static const auto catalog = lw::test::WatchedCatalog(Watched, [](const lw::db::ProcDef& real, ProcContext& ctx) {
        const QString& name = real.Name;
        // A new name starts at 0, so the first call is number 1, the number FailHook receives.
        // Failed and replaced calls are counted too.
        const int call = ++gCalls[name];
        QStringList sent;
        QHash<QString, Variant> values;
        for (const lw::db::ParamDef& param : real.Params) {
            // Drops the leading "@" of the parameter name, so "@show_group" is recorded as
            // "show_group".
            const QString bare = param.Name.mid(1);
            if (!ctx.IsNull(bare)) {
                sent << bare;
                values.insert(bare, ctx.Param(bare));
            }
        }
        // Recorded before the hooks are asked, so a test can still inspect the parameters of a
        // call that it made fail or answered itself.
        gLastSent[name] = sent;
        gLastValues[name] = values;
        // The fail hook is asked before the replace hook. An unset hook tests false and is
        // skipped; calling it would throw std::bad_function_call.
        if (CheckRegisterTest::FailHook && CheckRegisterTest::FailHook(name, call))
            ctx.Raise(name + QStringLiteral(": failed on purpose"));
        if (CheckRegisterTest::ReplaceHook && CheckRegisterTest::ReplaceHook(name, ctx))
            return;
        real.Run(ctx);
    });
    return catalog;
}

}  // namespace

class TRecordedReports : public IReportManager {
public:
    void ShowReport(const QString& packageName, const QString& reportName, TObserverPtr&, std::shared_ptr<IReportParameters> parameters,
                    bool keepFiller, QWidget* owner) override
    {
        // For example, report "de_deposit_detail" of package "Banking" with keepFiller set and no
        // owner is noted as "Banking/de_deposit_detail keep".
        Shown << packageName + QLatin1Char('/') + reportName + (keepFiller ? QStringLiteral(" keep") : QString())
                     + (owner ? QStringLiteral(" owned") : QString());
        // Set to null when no parameters come, so the object of an earlier report does not linger.
        Object = parameters ? parameters->GetObjectID() : Variant::Null();
        Parameters = parameters;
    }
    bool PrintReport(const QString&, const QString&) override { return false; }
    bool PrintWithFiller(const QString&, const QString&, TParameterFiller) override { return false; }
    QStringList Shown;
    Variant Object = Variant::Null();
    std::shared_ptr<IReportParameters> Parameters;
};

class TCheckRegisterManage : public TManage {
public:
    void OpenOperationSource(const Variant& operationId, bool) override { Sources << operationId.ToInt(); }
    int ShowWriteCheckByNumber(int checkId) override
    {
        // Answers with the value preset through SetEditAnswer(), so a test decides the outcome
        // before the register asks.
        Edited << checkId;
        return EditAnswer;
    }
    IReportManager* ReportManager() const override
    {
        // The method is const but has to return a pointer to non-const. The cast is valid because
        // Start() creates the manager as a non-const object.
        return RealReports ? TManage::ReportManager() : const_cast<TRecordedReports*>(&Reports);
    }
    bool ShowApplyCustomerAgings(const QString& invoices, const QString& customers, lw::TDateTime date) override
    {
        // Noted and then carried out by the base class, unlike the two recording overrides above.
        // Passing all three texts to one arg() call keeps a "%1" inside a value from being
        // replaced in turn.
        AppliedAgings << QStringLiteral("%1|%2|%3").arg(invoices, customers, lw::FormatMDY(date));
        return TManage::ShowApplyCustomerAgings(invoices, customers, date);
    }

    QVector<int> Sources, Edited;
    QStringList AppliedAgings;
    bool RealReports = false;   // the program's report manager instead of the recorder
    int EditAnswer = 2;
    TRecordedReports Reports;
};

// Defined here and not in the header, where TCheckRegisterManage is only declared: destroying the
// unique_ptr needs the complete class.
CheckRegisterTest::CheckRegisterTest() = default;
CheckRegisterTest::~CheckRegisterTest() = default;

void CheckRegisterTest::SetUp()
{
    // The hooks are static and would otherwise carry over from the previous test.
    FailHook = {};
    ReplaceHook = {};
    gCalls.clear();
    gLastSent.clear();
    gLastValues.clear();
    OpenDemoCopy(gDemo, TestCatalog());
}

void CheckRegisterTest::Start(const QString& login)
{
    FManage = std::make_unique<TCheckRegisterManage>();
    // A fatal failure inside the login ends Start() here as well.
    ASSERT_NO_FATAL_FAILURE(
        StartUnderStandIn(*FManage, [] { return lw::test::ProgramDriver(TestCatalog()); }, login, gDemo.LoginPassword()));
    // Forgets the calls made while logging in, so the test's own first call of a procedure is
    // number 1.
    gCalls.clear();
    gLastSent.clear();
}

void CheckRegisterTest::UseFiscalYears()
{
    TEzRegistry registry(FManage->DataProvider());
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    // The company's name is part of the key, so it is read from the database and the setting lands
    // under company 1. Needs Start() first, as the registry works through the manager's data
    // provider.
    const QString company = Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = 1")).ToString();
    registry.OpenKey(TManage::InstallKey + QStringLiteral("\\Settings\\Companies\\") + company + QStringLiteral("\\Fiscal Years"), true);
    registry.WriteValue(QStringLiteral("Used in system"), true);
}

void CheckRegisterTest::LogOff()
{
    FManage.reset();
}

void CheckRegisterTest::TearDown()
{
    // Dropped before the session ends, so calls made while closing are neither failed nor
    // replaced.
    FailHook = {};
    ReplaceHook = {};
    EndSession([this] { FManage.reset(); });
}

int CheckRegisterTest::Calls(const QString& procedure) const
{
    return gCalls.value(procedure);
}

QStringList CheckRegisterTest::LastFlags() const
{
    QStringList flags;
    // "show_group" shares the prefix but is left out of the flags. A procedure not called yet
    // gives an empty list.
    for (const QString& name : gLastSent.value(QStringLiteral("ae_check_registry_filter")))
        if (name.startsWith(QLatin1String("show_")) && name != QLatin1String("show_group"))
            flags << name;
    return flags;
}

QStringList CheckRegisterTest::LastSent(const QString& procedure) const
{
    return gLastSent.value(procedure);
}

QHash<QString, Variant> CheckRegisterTest::LastValues(const QString& procedure) const
{
    return gLastValues.value(procedure);
}

void CheckRegisterTest::UseRealReports()
{
    FManage->RealReports = true;
    FManage->CreateReportManagers();
}

QVector<int> CheckRegisterTest::OpenedSources() const
{
    return FManage->Sources;
}

QVector<int> CheckRegisterTest::EditedChecks() const
{
    return FManage->Edited;
}

void CheckRegisterTest::SetEditAnswer(int answer)
{
    FManage->EditAnswer = answer;
}

QStringList CheckRegisterTest::ShownReports() const
{
    return FManage->Reports.Shown;
}

Variant CheckRegisterTest::ShownReportObject() const
{
    return FManage->Reports.Object;
}

std::shared_ptr<IReportParameters> CheckRegisterTest::ShownReportParameters() const
{
    return FManage->Reports.Parameters;
}

QStringList CheckRegisterTest::AppliedAgings() const
{
    return FManage->AppliedAgings;
}

int CheckRegisterTest::Account(const char* number)
{
    return Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = :A"), {QString::fromLatin1(number)}).ToInt();
}

QString CheckRegisterTest::Digest()
{
    QStringList lines;
    // One line per table, its name and the SHA-1 of its rows. The rows are sorted so their stored
    // order does not matter, and the differing line of two digests names the table that changed.
    for (const QString& table : lw::test::TableNames(*FOwner)) {
        const QStringList rows = lw::test::SortedRows(*FOwner, table, std::nullopt);
        lines << table + QLatin1Char(' ')
                     + QString::fromLatin1(QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex());
    }
    return lines.join(QLatin1Char('\n'));
}

void CheckRegisterTest::ExpectLedgerSound()
{
    // Counts the posted entries whose sides differ: a debit of 100 against credits of 60 and 40 is
    // not counted, against 60 alone it is. A missing amount counts as 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT h.ID FROM AE_GJ_HEADERS h JOIN AE_GJ_LINES l ON l.OPERATION_ID = h.ID"
                                    " WHERE h.POSTED_DATE IS NOT NULL AND h.STATUS = 1 GROUP BY h.ID"
                                    " HAVING SUM(COALESCE(l.DEBIT, 0)) <> SUM(COALESCE(l.CREDIT, 0))) u"))
                  .ToInt(),
              0)
        << "a posted entry does not balance";
    // Has no condition on POSTED_DATE, so it takes in unposted entries of status 1 as well. The
    // outer COALESCE gives 0 when there are no lines at all.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(l.DEBIT, 0)) - SUM(COALESCE(l.CREDIT, 0)), 0)"
                                    " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID WHERE h.STATUS = 1"))
                  .ToCurrency(),
              Currency())
        << "the trial balance of the live entries is not zero";
    // Every receivable or payable line a person's, so each control account is the sum of its
    // persons' balances; no line moves a negative amount.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                                    " JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1"
                                    " AND a.TYPE IN ('P', 'R') AND COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID) IS NULL"))
                  .ToInt(),
              0)
        << "a receivable or payable line has no person";
    // Looks at the lines of every entry, whatever its status. A null amount is not less than 0 and
    // passes.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_GJ_LINES WHERE DEBIT < 0 OR CREDIT < 0")).ToInt(), 0) << "a negative line";
}
