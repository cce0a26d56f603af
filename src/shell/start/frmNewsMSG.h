#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// One news message's text, opened from the news window's list.
class TfrmNewsMSG : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewsMSG(QWidget* parent = nullptr);

    QPlainTextEdit* memNewsMSG;
    QPushButton* Button1;
};
