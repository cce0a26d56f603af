/*
 * Shows one line edit with OK and Cancel; the dialog result tells the choice, and the typed name
 * stays readable through LanguageName().
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for a language name.
class TEzLocalizerLanguageForm : public QDialog {
    Q_OBJECT
public:
    explicit TEzLocalizerLanguageForm(QWidget* parent = nullptr);

    QLineEdit* Edit1() const { return FEdit1; }
    QString LanguageName() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* FEdit1;
    QPushButton* FbtnOk;
    QPushButton* FbtnCancel;
};
