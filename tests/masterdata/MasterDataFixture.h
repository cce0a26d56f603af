#pragma once

#include "platform/core/Variant.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TManage;
class TfrmMain;
class TfrmObjectListsContent;
namespace lw::db {
class Connection;
class ProcCatalog;
}  // namespace lw::db
namespace lw::test {
class DemoCopy;
}

// The demo database (a copy of one made per suite), the real manager logged in as
// the demo user and the main window; editors open through the window registry and
// run under the scripted modal runner.
class MasterDataTest : public ::testing::Test {
public:
    MasterDataTest();
    ~MasterDataTest() override;

protected:
    using Script = std::function<void(QDialog&)>;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    TManage& Manage() { return *FManage; }
    TfrmMain* Main() { return FMain.get(); }
    // The messages of the exceptions that reached the application's handler.
    const QStringList& Errors() const { return FErrors; }

    // Opens the editor registered under the window name for the stored object of the
    // class (id Null: a new one), runs the script in it; answers the editor's result.
    Variant Open(const char* window, const char* className, const Variant& id, Script script);

    // SQL on the database, as its owner.
    lw::db::Connection& Owner();
    int64_t Exec(const QString& sql, const QVector<Variant>& values = {});
    Variant Scalar(const QString& sql, const QVector<Variant>& values = {});
    // The first column of every row, joined in the statement's order.
    QString Joined(const QString& sql, const QVector<Variant>& values = {}, const QString& separator = QStringLiteral(","));
    // Makes every insert into (or update of) the table fail in the database.
    void FailWrites(const char* table);
    // Takes the failure of `event` ("INSERT" or "UPDATE") on the table back.
    void AllowWrites(const char* table, const char* event);

    // Every table's rows, for comparing before and after an action.
    QString Digest();
    // The books still agree: lw::test::BooksAgree on the database.
    bool BooksAgree();
    // Empty when the inventory asset carries the inventory journal's cost (lw::test::StockOffTheBooks).
    QString StockOffTheBooks();
    // Procedures the program's connection gets besides the schema's, set before SetUp.
    std::function<void(lw::db::ProcCatalog&)> FExtraProcedures;
    // The login the manager logs in with, set before SetUp (empty: the demo's administrator).
    QString FLoginName;

    // Controls of a dialog by name.
    template <class T>
    static T* Control(QDialog& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void Type(QDialog& dialog, const char* edit, const QString& text);
    static QString Text(QDialog& dialog, const char* edit);
    static void Check(QDialog& dialog, const char* box, bool checked);
    static void Click(QDialog& dialog, const char* button);
    // The name of the control holding the focus.
    static QString Focused(QDialog& dialog);
    // A demo customer keeps no tax jurisdiction: the first is chosen so the editor saves.
    static void ChooseJurisdiction(QDialog& customer);
    // The list page of the address with the row showing that text selected.
    TfrmObjectListsContent* OpenList(const QString& url, const QString& row);

private:
    std::unique_ptr<lw::test::DemoCopy> FCopy;
    std::unique_ptr<lw::db::Connection> FOwner;   // closed before the copy goes
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;
    QStringList FErrors;
};
