#pragma once

#include "masterdata/people/PersonEditor.h"

class QLabel;
class QPushButton;

// The employee editor ("CDEEmployee") with the employee's login: only administrators
// open it. A new employee takes its login's user id as its key. Another user's login
// changes at once ("UpdateUser"); the user's own is kept for log off. Passwords stay
// in the password edits and the pending change only.
class TfrmEmployee : public TPersonEditor {
    Q_OBJECT
public:
    TfrmEmployee(QWidget* owner, TEzAggregableObject* row);

    // The employee 1, or a member of "Accounting Admins" (read on a copy of its row).
    static bool IsAdmin(TEzAggregableObject* employee);

    void btnAddLoginClick();
    void accept() override;
    // A login added here is dropped again.
    void reject() override;
    // The editor describes no object to the error reporter.
    QString GetDBInfo() override { return QString(); }

    QCheckBox* cbxAdmin = nullptr;
    TEZComboBoxEx* cbCompany = nullptr;
    TEZComboBoxEx* cbLogin = nullptr;
    QPushButton* btnAddLogin = nullptr;
    QLineEdit* edtPasswd = nullptr;
    QLineEdit* edtPasswd2 = nullptr;
    QLineEdit* edtOldPasswd = nullptr;

protected:
    void CheckFields() override;
    void WriteProperties() override;
    void WriteKind() override {}
    void Store() override;

private:
    void LoadEmployee();
    void ReloadLogins();
    // Selects the login of that user name (trimmed, without regard to case).
    void SelectLoginByUserName(const QString& userName);
    bool IsOwnEmployee() const;
    void EMailButtonClick();

    QLabel* FLoginLabel = nullptr;
    QLabel* FOldPasswdLabel = nullptr;
    std::unique_ptr<TEzAggregableObjectCollection> FCompanies;
    std::unique_ptr<TEzAggregableObjectCollection> FLogins;
    bool FLoginAdded = false;
    Variant FAddedUserID;
    bool FPasswordModified = false;
    QString FUserName;
    Variant FChosenCompany;
    // The user id a new employee's save took as its key (Null: none yet).
    Variant FBoundUserID;
};
