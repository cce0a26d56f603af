#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// Adds a database login from the employee editor: OK creates it ("AddLogin" of a new
// "CDEUser") and closes; a refusal or the server's error keeps the dialog open.
class TfrmAddLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddLogin(QWidget* owner);

    // The login as typed.
    QString GetLogin() const;
    void accept() override;

    QLineEdit* edtLogin;
    QCheckBox* cbxWin;

private:
    void Refuse(const QString& text, const char* focus);
};
