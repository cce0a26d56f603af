#pragma once

#include "shell/manage/Manage.h"
#include "shell/main/frmMain.h"

#include "controls/manager/ManagedWindows.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "platform/core/DateTime.h"
#include "platform/ui/app/ShellOpen.h"
#include "support/db/TestDatabase.h"
#include "support/ui/ScopedWindowFactory.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

// What a scripted window of the record kind was made with.
struct TOpenedWindow {
    QString ClassName{};
    QWidget* Owner = nullptr;
    QString ArgClassName{};
    Variant ID{};
    QString CheckType{};      // the borrowed check's OperationType ("" without a check)
    QString CheckID{};
    int Mode = 0;
    bool ViewOnly = false;
    bool HasDestroyer = false;
    QString List1{};
    QString List2{};
    lw::TDateTime Date = 0;
};

// A modal window of the record kind that records what it was made with and answers the
// manager's questions as the test set them.
class TScriptedDialog : public QDialog,
                        public IMakeDepositsWindow,
                        public IApplyCustomerAgingsWindow,
                        public ISourceDocumentsDialog {
    Q_OBJECT
public:
    explicit TScriptedDialog(QWidget* owner) : QDialog(owner) {}
    bool ResultFlag() const override { return DepositsFlag; }
    void LoadInterests() override { Loaded = true; }
    bool HasUnappliedInterest() override { return Loaded && Unapplied; }
    std::unique_ptr<TEzAggregableObject> TakeDocument() override { return std::move(Document); }

    static inline bool DepositsFlag = false;
    static inline bool Unapplied = true;
    bool Loaded = false;
    std::unique_ptr<TEzAggregableObject> Document;
};

// The ledger and the check register as the manager drives them: every call in order.
class TScriptedRegister : public QWidget, public ILedgerWindow, public ICheckRegisterWindow {
    Q_OBJECT
public:
    explicit TScriptedRegister(QWidget* owner) : QWidget(owner) {}
    QStringList Calls;

    void ShowFirstPage() override { Calls << "ShowFirstPage"; }
    void ResetFilter() override { Calls << "ResetFilter"; }
    void SetDateFrom(const Variant& v) override { Record("DateFrom", v); }
    void SetDateTo(const Variant& v) override { Record("DateTo", v); }
    void SetAccountID(const Variant& v) override { Record("AccountID", v); }
    void SetCheckNumber(const Variant& v) override { Record("CheckNumber", v); }
    void SetReferenceNumber(const Variant& v) override { Record("ReferenceNumber", v); }
    void SetPersonType(const Variant& v) override { Record("PersonType", v); }
    void SetPersonID(const Variant& v) override { Record("PersonID", v); }
    void SetEntryNo(const Variant& v) override { Record("EntryNo", v); }
    void SetEntryFilter(bool on) override { Calls << QStringLiteral("EntryFilter %1").arg(on); }
    void SetDebit(const Variant& v) override { Record("Debit", v); }
    void SetCredit(const Variant& v) override { Record("Credit", v); }
    void SetSource(const Variant& v) override { Record("Source", v); }
    void LoadLedger() override { Calls << "LoadLedger"; }
    void SetEffectiveAccountID(const Variant& v) override { Record("EffectiveAccountID", v); }
    void SetDeposit(const Variant& v) override { Record("Deposit", v); }
    void SetPayment(const Variant& v) override { Record("Payment", v); }
    void SetSourceType(const Variant& v) override { Record("SourceType", v); }
    void LoadRegister() override { Calls << "LoadRegister"; }

private:
    void Record(const char* name, const Variant& value);
};

// The demo database, the real manager logged in as the demo user, the main window and
// scripted windows under the names the manager opens. Web addresses are recorded, the
// time is fixed, and exceptions that reach the application's handler are kept.
class ManageTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TManage& Manage() { return *FManage; }
    TfrmMain* Main() { return FMain.get(); }

    // Registers scripted record-kind dialogs under the names (recorded in Opened()).
    void ScriptForms(const QStringList& classNames);
    // Registers the scripted register window under the name.
    void ScriptRegister(const QString& className);
    // Registers a document-window stand-in (recorded in Documents()).
    void ScriptDocuments();

    // A business object of the class with that id, owned by the test.
    std::unique_ptr<TEzAggregableObject> Object(const QString& className, const Variant& id);

    struct TDocumentOpened {
        QString ClassName;
        Variant ID;
        Variant BranchID;
        const TEzAggregableObject* Object = nullptr;
    };

    std::vector<TOpenedWindow> FOpened;
    std::vector<TDocumentOpened> FDocuments;
    QList<QPointer<QWidget>> FMade;
    QStringList FErrors;
    QList<QUrl> FShellOpened;
    lw::TDateTime FNow = 0;
    std::vector<std::unique_ptr<lw::test::ScopedFormFactory>> FForms;
    std::vector<std::unique_ptr<lw::test::ScopedWindowFactory>> FWindows;
    std::unique_ptr<lw::test::ScopedDocumentFactory> FDocumentFactory;
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;

private:
    lw::ui::ShellOpen::Opener FPreviousOpener;
};
