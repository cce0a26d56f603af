#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Confirm": the user agrees to send information that may be confidential.
class TfConfirmation : public QDialog {
    Q_OBJECT
public:
    explicit TfConfirmation(QWidget* parent = nullptr);

    QCheckBox* cbIncludeDBInfo;
    QCheckBox* cbSendScreenshots;
    QCheckBox* cbDontAsk;
    QPushButton* btnSend;
    QPushButton* btnCancel;
};
