#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Stack Information": an empty read-only memo and OK.
class TfEZERStackInformation : public QDialog {
    Q_OBJECT
public:
    explicit TfEZERStackInformation(QWidget* parent = nullptr);

    QPlainTextEdit* mStack;
    QPushButton* btnOk;
};
