#pragma once

// The account register page: every line of one account (and its sub-accounts) with a
// running balance, and the account's opening and ending balance.

#include "platform/core/Currency.h"
#include "platform/db/RecordSet.h"

#include <QString>
#include <QWidget>

class QLabel;
class TEZComboBoxEx;
namespace lw::ui {
class DataGrid;
}

// A balance as the page shows it: to cents, halves to the even cent.
QString RegisterBalanceText(Currency balance);

class TfrmAccountInformation : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AccountNo READ AccountNo WRITE SetAccountNo)
    Q_PROPERTY(int AccountID READ AccountID WRITE SetAccountID)
public:
    explicit TfrmAccountInformation(QWidget* owner = nullptr);
    ~TfrmAccountInformation() override;

    const QString& AccountNo() const { return FAccountNo; }
    void SetAccountNo(const QString& text) { FAccountNo = text; }
    int AccountID() const { return FAccountID; }
    void SetAccountID(int id) { FAccountID = id; }

    // Reads the account's register and balances; errors reach the caller, the rows stay.
    void LoadRegister(const Variant& accountId);

    TEZComboBoxEx* Accounts() const { return cbAccount; }
    lw::ui::DataGrid* Grid() const { return grdAccountInformation; }
    lw::db::RecordSet* Register() const { return FRegister.get(); }
    QString OpeningText() const;
    QString EndingText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Setup();
    void AccountChanged();

    TEZComboBoxEx* cbAccount;
    QLabel* lblOpeningBalanceValue;
    QLabel* lblEndingBalanceValue;
    lw::ui::DataGrid* grdAccountInformation;
    lw::db::RecordSetPtr FRegister;
    QString FAccountNo;
    int FAccountID = -1;
    bool FSetUp = false;
    bool FInSetup = false;
};
