#pragma once

// The check register's tests: a copy of the demo database, the real manager logged in
// (as the demo administrator or another login) and a stand-in main window. The calls of
// the register's procedures are counted, their flags recorded, and any of them can be
// made to fail at its n-th call.

#include "platform/core/Variant.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include "support/shell/DemoSession.h"

#include <gtest/gtest.h>
#include <memory>

class IReportParameters;
class TManage;
class TAEDataProvider;
class TCheckRegisterManage;
namespace lw::db {
class Connection;
}
namespace lw::db {
class ProcContext;
}

class CheckRegisterTest : public lw::test::DemoCopyTest {
public:
    // The n-th call (from 1) of a watched procedure raises when the hook says so.
    static inline std::function<bool(const QString& procedure, int call)> FailHook;
    // Answers the call itself (true) instead of the real procedure.
    static inline std::function<bool(const QString& procedure, lw::db::ProcContext& ctx)> ReplaceHook;

    CheckRegisterTest();
    ~CheckRegisterTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in as the demo administrator, or as the login given (the demo password).
    void Start(const QString& login = QString());
    // The company's books keep fiscal years: the active year bounds the dates.
    void UseFiscalYears();
    // Frees the manager (and its log-in).
    void LogOff();
    QWidget* Main() const { return FMain.get(); }
    int Calls(const QString& procedure) const;
    // The show_* parameters sent with 1 in the last call of "ae_check_registry_filter".
    QStringList LastFlags() const;
    // The parameters the last call of the procedure received non-null.
    QStringList LastSent(const QString& procedure) const;
    // Their values by name (without "@").
    QHash<QString, Variant> LastValues(const QString& procedure) const;
    // Reports go to the program's report manager instead of being recorded.
    void UseRealReports();
    // What the manager was asked: sources opened, checks edited, reports shown.
    QVector<int> OpenedSources() const;
    QVector<int> EditedChecks() const;
    void SetEditAnswer(int answer);
    QStringList ShownReports() const;
    Variant ShownReportObject() const;
    std::shared_ptr<IReportParameters> ShownReportParameters() const;
    // The apply-agings calls: "invoices|customers|mm/dd/yyyy".
    QStringList AppliedAgings() const;

    int Account(const char* number);
    // Every table's rows, to compare before and after.
    QString Digest();
    // Every posted entry balances, the trial balance is zero, every receivable or payable line
    // is a person's (control accounts equal their persons' balances) and no line is negative.
    void ExpectLedgerSound();

    std::unique_ptr<TCheckRegisterManage> FManage;
};
