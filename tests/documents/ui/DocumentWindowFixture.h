#pragma once

#include "documents/window/frmDocumentForm.h"

#include "platform/core/Variant.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TManage;
class TfrmMain;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
namespace lw::db {
class Connection;
}
namespace lw::test {
class DemoCopy;
}

// The demo database (a copy of one made per suite), the real manager logged in
// as the demo user, the stand-in main window and the program folder of the demo
// data files. Start() logs in; what must be in the database before (a method
// pointed elsewhere) comes first.
class DocumentWindowTest : public ::testing::Test {
public:
    // Raised by "ae_rg_RegIncrementValue" while set.
    static inline bool FailIncrement = false;

    DocumentWindowTest();
    ~DocumentWindowTest() override;

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    void Start();
    // Start, with the document validators out of the way.
    void StartWithoutValidators();
    TManage& Manage() { return *FManage; }
    TfrmMain* Main() { return FMain.get(); }
    int Refreshes() const { return FRefreshes; }
    // The messages of the exceptions that reached the application's handler.
    const QStringList& Errors() const { return FErrors; }

    // A new document of the class, or the stored one of that header id, through the registry.
    TfrmDocumentForm* OpenNew(const QString& className);
    TfrmDocumentForm* OpenStored(const QString& className, const Variant& id);
    // Runs the window's action; the window may be gone afterwards.
    static void Trigger(QPointer<TfrmDocumentForm> window, const char* action);
    static bool Enabled(TfrmDocumentForm* window, const char* action);
    // Frees the windows that closed themselves.
    static void RunDeletes();

    // SQL on the database, as its owner.
    int64_t Exec(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});
    // The header id of the demo document of that number.
    Variant HeaderOf(const char* table, const char* number);
    // A stored open invoice of the customer with two lines (2 x 10.00 and 1 x 5.00, tax code 2),
    // total 25.00; answers its header id. A given id keys the header with it.
    Variant StoredInvoice(const char* customerCode, const Variant& id = Variant::Null());
    // The company's generator of the class.
    void SetGenerator(const QString& className, const QString& mask, int value);
    Variant GeneratorValue(const QString& className);
    // Live journal entries whose debits and credits differ.
    int UnbalancedEntries();

    // The document's own copy and its common record in the window.
    static TEzAggregableObject* Edited(TfrmDocumentForm* window);
    static TEzAggregableObject* Common(TfrmDocumentForm* window);
    // Fills a new invoice in the window: customer, addresses, terms and the lines
    // (quantity, price in whole units, tax code 2), shown in the controls.
    void FillInvoice(TfrmDocumentForm* window, const char* customerCode, const QVector<std::pair<int, int>>& lines);
    // A new invoice numbered from INV-007, filled for C-CEDAR with one line of 1 x 5.00.
    QPointer<TfrmDocumentForm> NewCedarInvoice();
    // Approves the window's document and checks the refusal: the box with that text, the
    // window kept and its document still current.
    static void ExpectApprovalRefused(QPointer<TfrmDocumentForm> window, const QString& text);

    std::unique_ptr<lw::test::DemoCopy> FCopy;
    std::unique_ptr<lw::db::Connection> FOwner;   // closed before the copy goes
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;
    int FRefreshes = 0;
    QStringList FErrors;
};
