#pragma once

#include <QComboBox>
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// A combo box that runs a handler before it drops down.
class TDropDownCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;
};

// "Ledgerwick Login": server, user name, password and database.
class TfrmEmployeeLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEmployeeLogin(QWidget* owner = nullptr);

    TDropDownCombo* cbServer;
    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    TDropDownCombo* cbDb;
    QPushButton* bOk;
    QPushButton* bCancel;

    void cbServerDropDown();
    void cbDbDropDown();
};
